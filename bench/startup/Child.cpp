// SPDX-License-Identifier: GPL-3.0-or-later
#include "Child.h"

#include "Application.h"
#include "Main.h"
#include "Measurement.h"
#include "Startup.h"

int runChild(int argc, char** argv, const char* measure) {
    forms::TApplication application(argc, argv);
    Measurement measurement(application, measure);
    startUp(*forms::Application);
    measurement.watch(*FormPrincipal);
    return forms::Application->Run();
}
