// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up benchmark of the main window against a bare Qt window, a program built apart and linked
// with Qt alone (velandor_bare_window):
//   - process start to the first paint of the window, and the peak RSS up to that paint, against a
//     bare window with about thirty child widgets (median of RUNS alternating runs, as ratios);
//     what the program loads once it has painted (the large icon sizes) shows in the RSS of the
//     idle window, reported beside;
//   - CPU used and wake-ups (context switches of all threads) over 10 s of the idle, shown main
//     window against the bare window's, on the desktop and in Game Mode (the environment that
//     gamescope gives its programs, with no controller connected), median of 5 alternating runs;
//   - paint events in the main window during 5 s idle, the choices settled.
// Goals: start-up at most 1.10 x and peak RSS at most 1.05 x the bare window, idle CPU and
// wake-ups at most 1.2 x the bare window's, no repaint. Needs a display; from the build
// directory:
// usage: xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" bench/startup/velandor_startup_bench
// [RUNS]
#include "Child.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

const char* const kChildMarker = "VELANDOR_STARTUP_BENCH_CHILD";
constexpr int kIdleRuns = 5;

enum class Session { Desktop, GameMode };

// This process's environment, in Game Mode with what gamescope gives every program it runs, and
// on the desktop without it.
std::vector<std::string> environmentFor(Session session) {
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string entry = *variable;
        if (entry.rfind("GAMESCOPE_WAYLAND_DISPLAY=", 0) != 0 &&
            entry.rfind("XDG_CURRENT_DESKTOP=", 0) != 0)
            environment.push_back(entry);
    }
    if (session == Session::GameMode)
        environment.emplace_back("GAMESCOPE_WAYLAND_DISPLAY=gamescope-0");
    return environment;
}

struct Outcome {
    std::map<std::string, double> values; // the child's "key value" lines
    long long spawnedNs = 0;
};

long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

// Runs the program that shows `subject`, measuring `measure`: this one again for the program, the
// bare window's own for the others.
Outcome runChildProcess(const char* self, const char* measure, const char* subject,
                        Session session = Session::Desktop) {
    if (std::strcmp(subject, "velandor") != 0)
        self = BARE_WINDOW_PROGRAM;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::string child = "--child";
    char* argv[] = {const_cast<char*>(self), child.data(), const_cast<char*>(measure),
                    const_cast<char*>(subject), nullptr};

    std::vector<std::string> environment = environmentFor(session);
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    Outcome outcome;
    pid_t pid = 0;
    outcome.spawnedNs = monotonicNs();
    if (posix_spawn(&pid, self, &actions, nullptr, argv, envp.data()) != 0) {
        std::perror("posix_spawn");
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);

    std::string output;
    char buffer[256];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, std::size_t(n));
    close(pipeEnds[0]);

    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "the %s child of %s failed\n", measure, subject);
        std::exit(1);
    }
    char key[64];
    double value = 0;
    for (const char* line = output.c_str(); *line;) {
        if (std::sscanf(line, "%63s %lf", key, &value) == 2)
            outcome.values[key] = value;
        const char* next = std::strchr(line, '\n');
        line = next ? next + 1 : line + std::strlen(line);
    }
    return outcome;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

const char* verdict(bool met) {
    return met ? "goal met" : "GOAL MISSED";
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0) {
        if (argc != 4)
            return 2;
        if (std::strcmp(argv[3], "velandor") != 0)
            return 2;
        int childArgc = 1;
        return runChild(childArgc, argv, argv[2]);
    }
    // A child never measures in turn, whatever its arguments.
    if (std::getenv(kChildMarker) != nullptr)
        return 2;
    setenv(kChildMarker, "1", 1);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const char* self = "/proc/self/exe";
    char path[4096];
    const ssize_t length = readlink(self, path, sizeof path - 1);
    if (length <= 0)
        return 1;
    path[length] = '\0';

    std::map<std::string, std::vector<double>> startMs, rssMb;
    for (int run = 0; run < runs; ++run) {
        // Alternate, so that a busy moment of the machine hits both alike.
        for (const char* subject : {"velandor", "bare"}) {
            const Outcome outcome = runChildProcess(path, "startup", subject);
            startMs[subject].push_back(
                (outcome.values.at("first-paint") - double(outcome.spawnedNs)) / 1e6);
            rssMb[subject].push_back(outcome.values.at("first-paint-peak-kb") / 1024.0);
        }
    }
    const double startRatio = median(startMs["velandor"]) / median(startMs["bare"]);
    const double rssRatio = median(rssMb["velandor"]) / median(rssMb["bare"]);
    std::printf("start-up to first paint (median of %d): velandor %.1f ms, bare window %.1f ms, "
                "ratio %.2f (%s)\n",
                runs, median(startMs["velandor"]), median(startMs["bare"]), startRatio,
                verdict(startRatio <= 1.10));
    std::printf(
        "peak RSS up to the first paint (median of %d): velandor %.1f MiB, bare window %.1f MiB, "
        "ratio %.2f (%s)\n",
        runs, median(rssMb["velandor"]), median(rssMb["bare"]), rssRatio,
        verdict(rssRatio <= 1.05));

    // Idle runs are long and few: alternate them too, and take the median of each.
    for (const Session session : {Session::Desktop, Session::GameMode}) {
        const char* const where = session == Session::Desktop ? "desktop" : "Game Mode";
        std::map<std::string, std::vector<double>> idleCpu, wakeups, settledMb;
        for (int run = 0; run < kIdleRuns; ++run) {
            for (const char* subject : {"velandor", "bare"}) {
                const Outcome outcome = runChildProcess(path, "idle", subject, session);
                idleCpu[subject].push_back(outcome.values.at("cpu"));
                wakeups[subject].push_back(outcome.values.at("wakeups-per-s"));
                settledMb[subject].push_back(outcome.values.at("settled-rss-kb") / 1024.0);
            }
        }
        std::printf("%s: RSS once settled, 1 s after the first paint (median of %d): velandor "
                    "%.1f MiB, bare window %.1f MiB\n",
                    where, kIdleRuns, median(settledMb["velandor"]), median(settledMb["bare"]));
        const double cpuVelandor = median(idleCpu["velandor"]);
        const double cpuBare = median(idleCpu["bare"]);
        const double cpuRatio = cpuVelandor / cpuBare;
        std::printf("%s: idle CPU over 10 s (median of %d): velandor %.3f s, bare window %.3f s, "
                    "ratio %.2f (%s)\n",
                    where, kIdleRuns, cpuVelandor, cpuBare, cpuRatio, verdict(cpuRatio <= 1.2));
        const double wakeupsVelandor = median(wakeups["velandor"]);
        const double wakeupsBare = median(wakeups["bare"]);
        const double wakeupsRatio = wakeupsVelandor / wakeupsBare;
        std::printf("%s: idle wake-ups per second over 10 s (median of %d): velandor %.1f, bare "
                    "window %.1f, ratio %.2f (%s)\n",
                    where, kIdleRuns, wakeupsVelandor, wakeupsBare, wakeupsRatio,
                    verdict(wakeupsRatio <= 1.2));
    }

    const double paints = runChildProcess(path, "paints", "velandor").values.at("paints");
    std::printf("paint events in the main window during 5 s idle, the choices settled: %.0f (%s)\n",
                paints, verdict(paints == 0));
    return 0;
}
