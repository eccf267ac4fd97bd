// SPDX-License-Identifier: GPL-3.0-or-later
#include "Startup.h"

#include "About.h"
#include "Aide.h"
#include "Application.h"
#include "DisplayPlatform.h"
#include "Handler.h"
#include "Hints.h"
#include "Look.h"
#include "Main.h"
#include "VersionTexts.h"

#include <cstdio>
#include <exception>

void startUp(platform::TApplication& application) {
    platform::applyLook();
    application.AfterFirstPaint([&application] { platform::loadQtFrenchTexts(application); });
    platform::installHints(application);
    application.setTitle(version::applicationTitle());
    application.CreateForm(FormPrincipal);
    application.CreateForm(FormAide);
    application.CreateForm(FormAbout);
}

int runProgram(int& argc, char** argv,
               const std::function<void(platform::TApplication&)>& startUp) {
    try {
        platform::choosePlatform();
        platform::TApplication application(argc, argv);
        // The first show of the main window, in Run, is part of start-up: a failure there is
        // shown like one in the windows' creation. No failure leaves the loop itself, whose
        // handlers each stop their own.
        try {
            startUp(application);
            return application.Run();
        } catch (...) {
            platform::handleFailure();
            return 1;
        }
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "velandor: %s\n", failure.what());
    } catch (...) {
        std::fprintf(stderr, "velandor: start-up failed\n");
    }
    return 1;
}
