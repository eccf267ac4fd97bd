// SPDX-License-Identifier: GPL-3.0-or-later
#include "Measurement.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int kSettleMs = 1000; // the first ticks bring the choices in line, then nothing moves
constexpr int kIdleMs = 10000;
constexpr int kPaintWindowMs = 5000;
constexpr int kWatchdogMs = 60000; // a window that never paints must not hang the driver

long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

// The whole process's: every thread's, those that ended included.
struct Usage {
    double cpuSeconds = 0;
    long contextSwitches = 0;
};

Usage usage() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return double(t.tv_sec) + double(t.tv_usec) / 1e6;
    };
    return {seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_nvcsw + usage.ru_nivcsw};
}

// A "Vm...:" line of /proc/self/status, in KiB: VmHWM is the peak resident size so far.
long statusKb(const char* field) {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return 0;
    char line[256];
    long value = 0;
    const std::size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status) != nullptr)
        if (std::strncmp(line, field, length) == 0 && line[length] == ':')
            value = std::strtol(line + length + 1, nullptr, 10);
    std::fclose(status);
    return value;
}

[[noreturn]] void finish() {
    std::fflush(stdout);
    _exit(0);
}

} // namespace

// Sees every event of the process: the window's first paint, and the paints inside it.
class Measurement::PaintWatch : public QObject {
public:
    PaintWatch() = default;
    const QWidget* window_ = nullptr;
    long long firstPaintNs = 0;
    long firstPaintPeakKb = 0; // the peak resident size up to the first paint
    bool counting = false;
    int paints = 0;
    std::function<void()> onFirstPaint;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() != QEvent::Paint || window_ == nullptr)
            return false;
        auto* widget = qobject_cast<QWidget*>(receiver);
        if (widget == nullptr || widget->window() != window_)
            return false;
        if (firstPaintNs == 0 && widget == window_) {
            firstPaintNs = monotonicNs();
            firstPaintPeakKb = statusKb("VmHWM");
            if (onFirstPaint)
                QTimer::singleShot(0, onFirstPaint);
        }
        if (counting) {
            ++paints;
            std::fprintf(stderr, "paint %s\n", qPrintable(widget->objectName()));
        }
        return false;
    }
};

Measurement::Measurement(QApplication& application, const char* measure)
    : watch_(std::make_unique<PaintWatch>()) {
    // The text cursor's blinking is not the ticks' doing: keep it out of the count.
    if (std::strcmp(measure, "paints") == 0)
        QApplication::setCursorFlashTime(0);
    QTimer::singleShot(kWatchdogMs, [] { _exit(3); });
    application.installEventFilter(watch_.get());

    PaintWatch& watch = *watch_;
    watch.onFirstPaint = [&watch, measure] {
        if (std::strcmp(measure, "startup") == 0) {
            std::printf("first-paint %lld\n", watch.firstPaintNs);
            std::printf("first-paint-peak-kb %ld\n", watch.firstPaintPeakKb);
            finish();
        }
        QTimer::singleShot(kSettleMs, [&watch, measure] {
            if (std::strcmp(measure, "idle") == 0) {
                std::printf("settled-rss-kb %ld\n", statusKb("VmRSS"));
                const Usage start = usage();
                const long long startNs = monotonicNs();
                QTimer::singleShot(kIdleMs, [start, startNs] {
                    const Usage end = usage();
                    const double seconds = double(monotonicNs() - startNs) / 1e9;
                    std::printf("cpu %.4f\n", end.cpuSeconds - start.cpuSeconds);
                    std::printf("wakeups-per-s %.2f\n",
                                double(end.contextSwitches - start.contextSwitches) / seconds);
                    finish();
                });
            } else {
                watch.counting = true;
                QTimer::singleShot(kPaintWindowMs, [&watch] {
                    std::printf("paints %d\n", watch.paints);
                    finish();
                });
            }
        });
    };
}

Measurement::~Measurement() = default;

void Measurement::watch(const QWidget& window) {
    watch_->window_ = &window;
}
