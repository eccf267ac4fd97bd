// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up benchmark's yardstick: the bare window as a program of its own, built apart from
// Velandor and linked with Qt alone, so that every library the program maps beyond Qt shows in
// the comparison. The benchmark runs it as
//   velandor_bare_window --child MEASURE bare
// without arguments it only shows the window.
#include "BareWindow.h"
#include "Measurement.h"

#include <cstring>
#include <memory>
#include <QApplication>

int main(int argc, char** argv) {
    const bool measured = argc == 4 && std::strcmp(argv[1], "--child") == 0;
    int applicationArgc = 1;
    QApplication application(applicationArgc, argv);
    std::unique_ptr<Measurement> measurement;
    if (measured)
        measurement = std::make_unique<Measurement>(application, argv[2]);
    BareWindow window;
    if (measurement)
        measurement->watch(window);
    window.show();
    window.activateWindow(); // as the main window does when it shows
    return application.exec();
}
