// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The measured program: starts it as it starts for the user, and reports `measure` of its main
// window (Measurement.h).
int runChild(int argc, char** argv, const char* measure);
