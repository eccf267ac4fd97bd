// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the program's start-up on a screen of the given resolution, answering the first message
// box with the given answer ("fail": the box fails instead, and the next is answered OK), and
// reports on standard output what happened:
//   box <kind> <buttons> <caption>: <text>   for each box shown during start-up
//   windows <n>                   how many of the three windows exist after start-up
//   closing                       the main window's loop ran on its own for a while (its timer
//                                 ticked, then half a second passed) and it is closed here
//   ended                         the message loop returned
// usage: startup_probe DPI ANSWER   (DPI "screen": the screen's own resolution)
#include "About.h"
#include "Aide.h"
#include "Application.h"
#include "DisplayPlatform.h"
#include "Main.h"
#include "MessageDialog.h"
#include "ScreenResolution.h"
#include "Startup.h"

#include <cstdio>
#include <cstring>
#include <QTimer>

namespace {

// Long enough to be sure the loop ran on its own rather than ending on a posted request.
constexpr int kRunMsBeforeClosing = 500;
constexpr int kWatchdogMs = 20000;

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DPI ANSWER\n", argv[0]);
        return 2;
    }
    const bool ownScreen = std::strcmp(argv[1], "screen") == 0;
    const int dpi = std::atoi(argv[1]);
    const bool boxFails = std::strcmp(argv[2], "fail") == 0;
    const int answer = std::atoi(argv[2]);

    desktop::choosePlatform();
    forms::TApplication application(argc, argv);
    if (!ownScreen)
        desktop::overrideScreenLogicalDpiX(dpi);
    if (boxFails) {
        forms::MessageDialogSeam::setNextFailure(QStringLiteral("L'écran ne répond pas."));
        forms::MessageDialogSeam::setNextAnswer(forms::IdOk);
    } else {
        forms::MessageDialogSeam::setNextAnswer(answer);
    }
    startUp(application);

    for (const auto& box : forms::MessageDialogSeam::shown())
        std::printf("box %d %d %s: %s\n", int(box.kind), int(box.buttons),
                    qUtf8Printable(box.caption), qUtf8Printable(box.text));
    std::printf("windows %d\n", int(FormPrincipal != nullptr) + int(FormAide != nullptr) +
                                    int(FormAbout != nullptr));

    QTimer* timer = FormPrincipal->findChild<QTimer*>(QStringLiteral("Timer1"));
    QObject::connect(
        timer, &QTimer::timeout, FormPrincipal,
        [] {
            QTimer::singleShot(kRunMsBeforeClosing, FormPrincipal, [] {
                if (FormPrincipal->isVisible()) {
                    std::printf("closing\n");
                    FormPrincipal->Close();
                }
            });
        },
        Qt::SingleShotConnection);
    QTimer::singleShot(kWatchdogMs, [] {
        std::printf("watchdog\n");
        std::fflush(stdout);
        std::_Exit(3);
    });

    const int result = application.Run();
    std::printf("ended\n");
    return result;
}
