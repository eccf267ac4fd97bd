// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "About.h"
#include "Aide.h"
#include "Application.h"
#include "DisplayPlatform.h"
#include "Main.h"
#include "MessageDialog.h"
#include "ScreenResolution.h"
#include "Startup.h"

#include <QAbstractButton>
#include <QTest>

// A test's main: the program's own start-up (platform, look, hints, title, the three windows) on
// a screen of ordinary resolution, then the test object instead of the message loop.
#define VELANDOR_TEST_MAIN(TestObject)                                                             \
    int main(int argc, char** argv) {                                                              \
        prepareDisplay();                                                                          \
        forms::TApplication application(argc, argv);                                               \
        desktop::overrideScreenLogicalDpiX(96);                                                    \
        /* A box at start-up would wait for an answer: answer it, and fail. */                     \
        forms::MessageDialogSeam::setNextAnswer(forms::IdOk);                                      \
        startUp(application);                                                                      \
        if (!forms::MessageDialogSeam::shown().isEmpty())                                          \
            qFatal("a message box was shown at start-up on a 96 dpi screen");                      \
        forms::MessageDialogSeam::clear();                                                         \
        TestObject test;                                                                           \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

// The control of `form` with this object name; fails the test when there is none.
template <class Control = QWidget> Control* controlOf(QWidget* form, const QString& name) {
    auto* control = form->findChild<Control*>(name);
    if (!control)
        qFatal("no control %s", qPrintable(name));
    return control;
}

// The three windows by the names the tests' rows use: "main", "help" and "About".
inline forms::TForm* windowNamed(const QString& name) {
    if (name == QLatin1String("help"))
        return FormAide;
    if (name == QLatin1String("About"))
        return FormAbout;
    return FormPrincipal;
}

// A row for each window, by the names above.
inline void addWindowRows() {
    QTest::addColumn<QString>("window");
    QTest::newRow("main") << "main";
    QTest::newRow("help") << "help";
    QTest::newRow("About") << "About";
}

// What a centring check prints when it fails.
inline QString centringReport(const QRect& outer, const QPoint& screenCentre) {
    return QStringLiteral("frame (%1, %2) %3x%4 centred at (%5, %6), screen centre (%7, %8)")
        .arg(outer.x())
        .arg(outer.y())
        .arg(outer.width())
        .arg(outer.height())
        .arg(outer.center().x())
        .arg(outer.center().y())
        .arg(screenCentre.x())
        .arg(screenCentre.y());
}

// Whether a window's whole frame is centred on `centre`: within a pixel, for the halves of odd
// sizes.
inline bool centredOn(const QRect& outer, const QPoint& centre) {
    return qAbs(outer.center().x() - centre.x()) <= 1 && qAbs(outer.center().y() - centre.y()) <= 1;
}

// A row for each window, with whether it has an entry of its own in the taskbar: only the main
// window has one.
inline void addTaskbarListingRows() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("listed");
    QTest::newRow("main") << "main" << true;
    QTest::newRow("help") << "help" << false;
    QTest::newRow("About") << "About" << false;
}
