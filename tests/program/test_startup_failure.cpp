// SPDX-License-Identifier: GPL-3.0-or-later
// A failure during start-up, or while the main window is first shown, before the message loop:
// the program cannot go on without its windows, so it shows the failure in the default stop box
// and ends with status 1 instead of aborting or running its loop.
#include "Application.h"
#include "MessageDialog.h"
#include "Startup.h"

#include <QTest>
#include <QTimer>
#include <QWidget>
#include <stdexcept>

namespace {

// A main window that cannot show.
class WindowFailingToShow : public QWidget {
protected:
    void showEvent(QShowEvent* /*event*/) override {
        throw std::runtime_error("Fenêtre impossible à afficher");
    }
};

} // namespace

using forms::MessageDialogSeam;

class TestStartupFailure : public QObject {
    Q_OBJECT

private slots:
    void init() { MessageDialogSeam::clear(); }

    void failureIsShownAndEndsTheProgram_data() {
        QTest::addColumn<bool>("titled");
        QTest::addColumn<bool>("whileShowing");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("message");
        const QString title = QStringLiteral("Velandor - Titre");
        QTest::newRow("start-up, before the title: the program's name")
            << false << false << QStringLiteral("test_startup_failure")
            << QStringLiteral("Fenêtre impossible à créer");
        QTest::newRow("start-up, after the title: the title")
            << true << false << title << QStringLiteral("Fenêtre impossible à créer");
        QTest::newRow("first show of the main window: the title")
            << true << true << title << QStringLiteral("Fenêtre impossible à afficher");
    }
    void failureIsShownAndEndsTheProgram() {
        QFETCH(bool, titled);
        QFETCH(bool, whileShowing);
        QFETCH(QString, caption);
        QFETCH(QString, message);
        MessageDialogSeam::setNextAnswer(forms::IdOk);
        int argc = 1;
        char name[] = "test_startup_failure";
        char* argv[] = {name, nullptr};
        bool reachedTheLoop = false;
        const int status = runProgram(argc, argv, [&](forms::TApplication& application) {
            if (titled)
                application.setTitle(QStringLiteral("Velandor - Titre"));
            // Runs only if the message loop runs, and then ends it rather than waiting forever.
            QTimer::singleShot(0, &application, [&] {
                reachedTheLoop = true;
                application.Terminate();
            });
            if (!whileShowing)
                throw std::runtime_error("Fenêtre impossible à créer");
            WindowFailingToShow* main = nullptr;
            application.CreateForm(main);
        });
        QVERIFY(!reachedTheLoop);
        QCOMPARE(status, 1);
        const QList<forms::ShownMessage> shown = MessageDialogSeam::shown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].caption, caption);
        QCOMPARE(shown[0].text, message);
        QCOMPARE(shown[0].kind, forms::MessageKind::Error);
        QCOMPARE(shown[0].buttons, forms::MessageButtons::Ok);
    }
};

QTEST_APPLESS_MAIN(TestStartupFailure)
#include "test_startup_failure.moc"
