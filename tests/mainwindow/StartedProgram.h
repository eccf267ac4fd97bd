#pragma once

#include "Application.h"
#include "Main.h"
#include "ScreenResolution.h"
#include "Startup.h"

#include <QAbstractButton>
#include <QTest>

// A test's main: the program's own start-up (look, hints, title, the three windows) on a screen
// of ordinary resolution, then the test object instead of the message loop.
#define VELANDOR_TEST_MAIN(TestObject)                                                             \
    int main(int argc, char** argv) {                                                              \
        platform::TApplication application(argc, argv);                                            \
        platform::overrideScreenLogicalDpiX(96);                                                   \
        startUp(application);                                                                      \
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
