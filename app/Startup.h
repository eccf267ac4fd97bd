// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace forms {
class TApplication;
}

// What the display needs before the application object exists: the platform plugin to ask Qt
// for, and in Game Mode the scale at which the main window fills the screen.
void prepareDisplay();

// Everything the program does between creating the application object and running its message
// loop: the look, the hints, the title, then the main, help and About windows in that order.
// The main window's creation runs the large-fonts check, which may post the end request.
void startUp(forms::TApplication& application);

// The program from start to end: the platform, the application object, `startUp`, then the
// first show of the main window and the message loop until the end request; returns the exit
// status. Without its windows the program cannot go on: a failure during start-up or the first
// show is shown in the default stop box (on standard error when it comes before the application
// object), and the program ends with status 1 without running the loop.
int runProgram(int& argc, char** argv,
               const std::function<void(forms::TApplication&)>& startUp = ::startUp);
