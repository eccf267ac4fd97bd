// SPDX-License-Identifier: GPL-3.0-or-later
// The platform plugin chosen before the application object exists, unless the user chose one: on
// Linux X11 wherever an X server is reachable, on Windows Qt's own plugin with the font engine that
// can draw the design's bitmap face; and the user's own choice given back once Qt has read it, for
// the programs this one starts.
#include "DisplayPlatform.h"
#include "PlatformChoiceRows.h"
#include "QtEnvironment.h"

#include <QTest>

class TestDisplayPlatform : public QObject {
    Q_OBJECT

    static void setOrUnset(const char* name, const QByteArray& value, bool set) {
        if (set)
            qputenv(name, value);
        else
            qunsetenv(name);
    }

private slots:
    void choice_data() {
        QTest::addColumn<bool>("displaySet");
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<bool>("userChose");
        QTest::addColumn<QByteArray>("userPlatform");
        QTest::addColumn<QByteArray>("used");
        addPlatformChoiceRows();
    }
    void choice() {
        QFETCH(bool, displaySet);
        QFETCH(QByteArray, display);
        QFETCH(bool, userChose);
        QFETCH(QByteArray, userPlatform);
        QFETCH(QByteArray, used);
        setOrUnset("DISPLAY", display, displaySet);
        setOrUnset("QT_QPA_PLATFORM", userPlatform, userChose);

        desktop::choosePlatform();
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), used);
        QCOMPARE(qgetenv("DISPLAY"), display);

        // (Windows keeps no empty variable: a user's empty choice is no choice there.)
        desktop::restoreUserEnvironment();
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), userPlatform);
        if (!userChose)
            QVERIFY(!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"));
    }
};

QTEST_APPLESS_MAIN(TestDisplayPlatform)
#include "test_display_platform.moc"
