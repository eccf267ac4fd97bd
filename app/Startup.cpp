// SPDX-License-Identifier: GPL-3.0-or-later
#include "Startup.h"

#include "About.h"
#include "Aide.h"
#include "Application.h"
#include "DisplayPlatform.h"
#include "GameMode.h"
#include "GamepadControl.h"
#include "Handler.h"
#include "Hints.h"
#include "Look.h"
#include "Main.h"
#include "VersionTexts.h"

#include <cstdio>
#include <exception>

void prepareDisplay() {
    desktop::choosePlatform();
    desktop::scaleForGameMode(QSize(kMainDesignWidth, kMainDesignHeight));
}

void startUp(forms::TApplication& application) {
    forms::applyLook();
    application.AfterFirstPaint([&application] { forms::loadQtFrenchTexts(application); });
    forms::installHints(application);
    application.setTitle(version::applicationTitle());
    application.CreateForm(FormPrincipal);
    application.CreateForm(FormAide);
    application.CreateForm(FormAbout);
    forms::driveWithGamepad(application);
}

int runProgram(int& argc, char** argv, const std::function<void(forms::TApplication&)>& startUp) {
    try {
        prepareDisplay();
        forms::TApplication application(argc, argv);
        // The first show of the main window, in Run, is part of start-up: a failure there is
        // shown like one in the windows' creation. No failure leaves the loop itself, whose
        // handlers each stop their own.
        try {
            startUp(application);
            return application.Run();
        } catch (...) {
            forms::handleFailure();
            return 1;
        }
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "velandor: %s\n", failure.what());
    } catch (...) {
        std::fprintf(stderr, "velandor: start-up failed\n");
    }
    return 1;
}
