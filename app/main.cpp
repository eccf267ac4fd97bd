// SPDX-License-Identifier: GPL-3.0-or-later
#include "Application.h"
#include "DisplayPlatform.h"
#include "Startup.h"

int main(int argc, char** argv) {
    platform::choosePlatform();
    platform::TApplication application(argc, argv);
    startUp(application);
    return application.Run();
}
