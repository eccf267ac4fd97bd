// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <QApplication>
#include <QString>

class QWidget;

namespace forms {

// The application object: owns the windows, knows the main one, and holds the title, which is
// the text of the program's taskbar button and differs from the windows' captions.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    void setTitle(const QString& title);
    QString title() const { return title_; }

    // Creates a window; its constructor (and so its creation event) runs inside this call. The
    // first window created becomes the main window, whose closing ends the program.
    template <class Form> void CreateForm(Form*& reference) {
        reference = new Form;
        adopt(reference);
    }

    QWidget* mainForm() const { return mainForm_; }

    // Shows the main window and processes events until the end request.
    int Run();
    // Runs `work` once a window of the program has first painted (at once if one has), for what
    // start-up does not need before the program shows.
    void AfterFirstPaint(std::function<void()> work);
    // Posts the end request; it takes effect when the event loop reads it, also during start-up.
    void Terminate();

    // The default handling of a failure that escapes an event handler (see Handler.h): a box
    // with the stop icon, the title as caption and the failure's message; the program goes on.
    void ShowException(const QString& message);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    void adopt(QWidget* form);

    QString title_;
    QWidget* mainForm_ = nullptr;
    QList<QWidget*> forms_;
    bool endRequested_ = false;
    bool painted_ = false;
    QList<std::function<void()>> afterFirstPaint_;
};

// The program's one application object, like the global Application of the form library.
extern TApplication* Application;

} // namespace forms
