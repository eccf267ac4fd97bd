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
        desktop::choosePlatform();                                                                 \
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

// A row for each window, with whether it has an entry of its own in the taskbar: only the main
// window has one.
inline void addTaskbarListingRows() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("listed");
    QTest::newRow("main") << "main" << true;
    QTest::newRow("help") << "help" << false;
    QTest::newRow("About") << "About" << false;
}
