// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

class QApplication;
class QWidget;

// The measured process's side, the same in the program and in the bare window: reports on
// standard output, as "key value" lines, then ends the process:
//   startup  first-paint          the CLOCK_MONOTONIC time of the window's first paint, in ns
//            first-paint-peak-kb  the peak resident size up to that paint
//   idle     cpu                  CPU seconds used over 10 s of the shown, idle window
//            wakeups-per-s        context switches of all its threads per second over those
//                                 10 s: each one a time a thread went to sleep or was preempted
//            settled-rss-kb       the resident size once settled, 1 s after the first paint
//   paints   paints               paint events in the window during 5 s idle, the choices settled
// Made before the window, so that it sees the window's first paint; `measure` names the measure.
class Measurement {
public:
    Measurement(QApplication& application, const char* measure);
    ~Measurement();
    Measurement(const Measurement&) = delete;
    Measurement& operator=(const Measurement&) = delete;

    // The window to measure, before it shows.
    void watch(const QWidget& window);

private:
    class PaintWatch;
    std::unique_ptr<PaintWatch> watch_;
};
