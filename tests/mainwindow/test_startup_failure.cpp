// SPDX-License-Identifier: GPL-3.0-or-later
// A failure during start-up, before the message loop: the program cannot go on without its
// windows, so it shows the failure in the default stop box and ends with status 1 instead of
// aborting.
#include "Application.h"
#include "MessageDialog.h"
#include "Startup.h"

#include <QTest>
#include <stdexcept>

using platform::MessageDialogSeam;

class TestStartupFailure : public QObject {
    Q_OBJECT

private slots:
    void init() { MessageDialogSeam::clear(); }

    void failureIsShownAndEndsTheProgram_data() {
        QTest::addColumn<bool>("titled");
        QTest::addColumn<QString>("caption");
        QTest::newRow("before the title: the program's name")
            << false << QStringLiteral("test_startup_failure");
        QTest::newRow("after the title: the title") << true << QStringLiteral("Velandor - Titre");
    }
    void failureIsShownAndEndsTheProgram() {
        QFETCH(bool, titled);
        QFETCH(QString, caption);
        MessageDialogSeam::setNextAnswer(platform::IdOk);
        int argc = 1;
        char name[] = "test_startup_failure";
        char* argv[] = {name, nullptr};
        bool reachedTheLoop = false;
        const int status = runProgram(argc, argv, [&](platform::TApplication& application) {
            if (titled)
                application.setTitle(QStringLiteral("Velandor - Titre"));
            throw std::runtime_error("Fenêtre impossible à créer");
            reachedTheLoop = true;
        });
        QCOMPARE(status, 1);
        QVERIFY(!reachedTheLoop);
        const QList<platform::ShownMessage> shown = MessageDialogSeam::shown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].caption, caption);
        QCOMPARE(shown[0].text, QStringLiteral("Fenêtre impossible à créer"));
        QCOMPARE(shown[0].kind, platform::MessageKind::Error);
        QCOMPARE(shown[0].buttons, platform::MessageButtons::Ok);
    }
};

QTEST_APPLESS_MAIN(TestStartupFailure)
#include "test_startup_failure.moc"
