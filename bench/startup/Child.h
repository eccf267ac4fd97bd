// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The measured process: starts either the program or a bare window, then reports on standard
// output, as "key value" lines:
//   startup  first-paint  the CLOCK_MONOTONIC time of the window's first paint, in ns
//   idle     cpu          CPU seconds used over 10 s of the shown, idle window
//   paints   paints       paint events in the window during 5 s of steady ticks
// `subject` is "velandor", "bare" (the bare window) or "bare-timer" (with a 1 ms timer).
int runChild(int argc, char** argv, const char* measure, const char* subject);
