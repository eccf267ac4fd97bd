// SPDX-License-Identifier: GPL-3.0-or-later
// Times TIniFile::WriteString on settings files of 10 KB, 1 MB and 10 MB with [setup] in the
// middle, beside the floor measured in the same run and the same directory: read the file,
// write a copy to a temporary file, fsync, rename it over the file, fsync the directory.
//
// usage: bench_writer [DIRECTORY [ROUNDS]]   (default: $TMPDIR or /tmp, 15 rounds)
// Prints the median wall time and CPU time (user + system) of each, and their ratios. Goals: wall
// time at most 1.25 x the floor, CPU time at most 2 x. A directory on tmpfs (/dev/shm) shows the
// CPU side, which a slow fsync hides.
#include "IniFile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::string settingsFile(std::size_t bytes) {
    std::string half;
    for (int i = 0; half.size() < bytes / 2; ++i)
        half += "cle" + std::to_string(i) + "=valeur de remplissage\r\n";
    return "[avant]\r\n" + half + "[setup]\r\nwm=134\r\ngrmode=1\r\ngrmf=4\r\n[apres]\r\n" + half;
}

void writeWhole(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<long>(bytes.size()));
}

void check(bool ok, const char* what) {
    if (!ok)
        throw std::runtime_error(what);
}

// The least any safe rewrite of the file costs.
void floorRewrite(const std::string& directory, const std::string& path) {
    const int in = open(path.c_str(), O_RDONLY);
    struct stat info {};
    check(in >= 0 && fstat(in, &info) == 0, "open");
    std::string content(static_cast<std::size_t>(info.st_size), '\0');
    check(read(in, content.data(), content.size()) == info.st_size && close(in) == 0, "read");
    std::string temporary = directory + "/.floor.XXXXXX";
    const int fd = mkstemp(temporary.data());
    check(fd >= 0, "mkstemp");
    check(write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size()),
          "write");
    check(fsync(fd) == 0 && close(fd) == 0, "fsync");
    check(rename(temporary.c_str(), path.c_str()) == 0, "rename");
    const int dir = open(directory.c_str(), O_RDONLY | O_DIRECTORY);
    check(dir >= 0 && fsync(dir) == 0 && close(dir) == 0, "fsync directory");
}

double milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// CPU time of the process so far, user and system, in milliseconds.
double cpuMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

struct Sample {
    std::vector<double> wall;
    std::vector<double> cpu;
};

template <class Operation> void measure(Sample& sample, Operation operation) {
    const double cpuBefore = cpuMilliseconds();
    const auto start = Clock::now();
    operation();
    sample.wall.push_back(milliseconds(Clock::now() - start));
    sample.cpu.push_back(cpuMilliseconds() - cpuBefore);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const char* tmp = std::getenv("TMPDIR");
    std::string base = argc > 1 ? argv[1] : (tmp != nullptr ? tmp : "/tmp");
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 15;
    std::string directory = base + "/bench_writer.XXXXXX";
    if (mkdtemp(directory.data()) == nullptr || rounds < 1) {
        std::fputs("usage: bench_writer [DIRECTORY [ROUNDS]]\n", stderr);
        return 2;
    }
    const std::string iniPath = directory + "/Quorbel.ini";
    const std::string floorPath = directory + "/floor.ini";

    std::printf("median of %d rounds, in %s\n", rounds, base.c_str());
    std::printf("%-7s %11s %11s %6s   %11s %11s %6s\n", "size", "wall: write", "floor", "ratio",
                "CPU: write", "floor", "ratio");
    for (const auto& [label, bytes] : {std::pair{"10 KB", 10u << 10}, std::pair{"1 MB", 1u << 20},
                                       std::pair{"10 MB", 10u << 20}}) {
        const std::string content = settingsFile(bytes);
        writeWhole(iniPath, content);
        writeWhole(floorPath, content);
        TIniFile ini(iniPath);
        Sample writer;
        Sample floor;
        for (int round = 0; round < rounds; ++round) { // interleaved, so both see the same disk
            measure(
                writer, [&] { ini.WriteString("setup", "grmf", round % 2 == 0 ? "67" : "4"); });
            measure(floor, [&] { floorRewrite(directory, floorPath); });
        }
        const double ww = median(writer.wall);
        const double fw = median(floor.wall);
        const double wc = median(writer.cpu);
        const double fc = median(floor.cpu);
        std::printf("%-7s %8.2f ms %8.2f ms %6.2f   %8.2f ms %8.2f ms %6.2f\n", label, ww, fw,
                    ww / fw, wc, fc, fc > 0 ? wc / fc : 0.0);
    }
    unlink(iniPath.c_str());
    unlink(floorPath.c_str());
    rmdir(directory.c_str());
    return 0;
}
