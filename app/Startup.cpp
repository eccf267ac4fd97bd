// SPDX-License-Identifier: GPL-3.0-or-later
#include "Startup.h"

#include "About.h"
#include "Aide.h"
#include "Application.h"
#include "Hints.h"
#include "Look.h"
#include "Main.h"
#include "VersionTexts.h"

void startUp(platform::TApplication& application) {
    platform::applyLook(application);
    platform::installHints(application);
    application.setTitle(version::applicationTitle());
    application.CreateForm(FormPrincipal);
    application.CreateForm(FormAide);
    application.CreateForm(FormAbout);
}
