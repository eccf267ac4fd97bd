// SPDX-License-Identifier: GPL-3.0-or-later
#include "Application.h"

#include "EventEdge.h"
#include "Form.h"
#include "GameMode.h"
#include "Handler.h"
#include "MessageDialog.h"
#include "Picture.h"
#include "QtEnvironment.h"

#include <limits>
#include <QDir>
#include <QEvent>
#include <QIcon>
#include <QTimer>
#include <utility>

namespace forms {

TApplication* Application = nullptr;

namespace {

QEvent::Type endRequestType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

// The program's icon in the sizes the resources hold, up to `largest` pixels, so that the title
// bar, the taskbar and the task switcher each get a sharp one at any display scale. A program
// without these resources (a test of this layer alone) keeps Qt's default icon.
QIcon programIcon(int largest) {
    QIcon icon;
    // Listed without a name filter, which Qt would compile into a regular expression.
    const QDir icons(QStringLiteral(":/icons"));
    const QString prefix = QStringLiteral("velandor-");
    const QString suffix = QStringLiteral(".png");
    for (const QString& name : icons.entryList(QDir::Files, QDir::Unsorted)) {
        if (!name.startsWith(prefix) || !name.endsWith(suffix))
            continue;
        const int size = QStringView(name).sliced(prefix.size()).chopped(suffix.size()).toInt();
        if (size > 0 && size <= largest)
            icon.addPixmap(resourcePicture(icons.filePath(name), "png"));
    }
    return icon;
}

// The sizes a window's first paint needs: its title bar and taskbar entry at up to 200 %. The
// larger ones (task switchers, higher scales) come right after the first paint.
constexpr int kLargestEarlyIconSize = 48;

} // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    Application = this;
    // Qt has read what the program set for it; the programs it starts get the user's settings.
    desktop::restoreUserEnvironment();
    // A failure in the desktop layer's event handling is shown as any other handler's.
    desktop::setFailureHandling(&handleFailure);
    // The program ends when its main window closes, not when its last window does.
    setQuitOnLastWindowClosed(false);
    setDesktopFileName(QStringLiteral("velandor"));
    setWindowIcon(programIcon(kLargestEarlyIconSize));
    AfterFirstPaint([this] { setWindowIcon(programIcon(std::numeric_limits<int>::max())); });
}

TApplication::~TApplication() {
    // The windows belong to the application object and go before it.
    const QList<QWidget*> forms = forms_;
    for (auto it = forms.rbegin(); it != forms.rend(); ++it)
        delete *it;
    if (Application == this)
        Application = nullptr;
}

void TApplication::setTitle(const QString& title) {
    title_ = title;
    // The title is the text of the program's taskbar entry; X11 keeps it apart from the
    // caption as the icon name (setApplicationDisplayName would be added to every caption).
    for (QWidget* form : std::as_const(forms_))
        form->setWindowIconText(title_);
}

void TApplication::adopt(QWidget* form) {
    forms_.append(form);
    if (mainForm_ == nullptr)
        mainForm_ = form;
    // The program has one taskbar entry, its main window's.
    else if (auto* secondary = qobject_cast<TForm*>(form); secondary != nullptr) {
        secondary->setListedInTaskbar(false);
        if (desktop::secondaryWindows() == desktop::SecondaryWindows::OverTheMainWindow)
            secondary->showOverMainWindow(*mainForm_);
    }
    form->setWindowIconText(title_);
    connect(form, &QObject::destroyed, this, [this, form] {
        runHandler([&] {
            forms_.removeAll(form);
            if (mainForm_ == form)
                mainForm_ = nullptr;
        });
    });
}

int TApplication::Run() {
    if (auto* form = qobject_cast<TForm*>(mainForm_); form != nullptr) {
        form->Show();
    } else if (mainForm_ != nullptr) {
        mainForm_->show();
        mainForm_->raise();
        mainForm_->activateWindow();
    }
    // An end request already read by a message box's loop during start-up still ends the
    // program here.
    if (std::exchange(endRequested_, false))
        return 0;
    const int code = exec();
    endRequested_ = false;
    return code;
}

void TApplication::AfterFirstPaint(std::function<void()> work) {
    if (painted_ && afterFirstPaint_.isEmpty())
        runHandler(work);
    else
        afterFirstPaint_.append(std::move(work));
}

void TApplication::Terminate() {
    postEvent(this, new QEvent(endRequestType()));
}

void TApplication::ShowException(const QString& message) {
    MessageBoxWithCaption(title_.isEmpty() ? applicationName() : title_, message,
                          MessageKind::Error, MessageButtons::Ok);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    if (event->type() == QEvent::Paint && !painted_ && receiver->isWidgetType() &&
        static_cast<QWidget*>(receiver)->isWindow()) {
        painted_ = true;
        QTimer::singleShot(0, this, [this] {
            for (const auto& work : std::exchange(afterFirstPaint_, {}))
                runHandler(work);
        });
    }
    if (receiver == this && event->type() == endRequestType()) {
        endRequested_ = true;
        exit(0);
        return true;
    }
    const bool handled = QApplication::notify(receiver, event);
    // Closing the main window ends the program, whatever other windows still show.
    if (event->type() == QEvent::Close && receiver == mainForm_ && event->isAccepted())
        Terminate();
    return handled;
}

} // namespace forms
