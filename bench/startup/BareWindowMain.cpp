// SPDX-License-Identifier: GPL-3.0-or-later
// The bare window as a program of its own, built like velandor.exe, for timing start-ups where
// the benchmark's driver cannot run (under Wine).
#include "BareWindow.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    BareWindow window;
    window.show();
    return application.exec();
}
