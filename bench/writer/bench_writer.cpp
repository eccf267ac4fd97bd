// SPDX-License-Identifier: GPL-3.0-or-later
// Times TIniFile::WriteString on settings files of 10 KB, 1 MB and 10 MB with [setup] in the
// middle, beside the floor measured in the same run and the same directory: read the file,
// write a copy to a temporary file, fsync, rename it over the file, fsync the directory.
//
// usage: bench_writer [DIRECTORY [ROUNDS]]   (default: $TMPDIR or /tmp, 15 rounds)
// Prints the median time of each and their ratio; the goal is at most 1.5 at 1 MB and 10 MB.
#include "IniFile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::string settingsFile(std::size_t bytes) {
    std::string half;
    for (int i = 0; half.size() < bytes / 2; ++i) {
        half += "cle" + std::to_string(i) + "=valeur de remplissage\r\n";
    }
    return "[avant]\r\n" + half + "[setup]\r\nwm=134\r\ngrmode=1\r\ngrmf=4\r\n[apres]\r\n" + half;
}

void writeWhole(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<long>(bytes.size()));
}

void check(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(what);
    }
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

    std::printf("%-8s %12s %12s %8s   (median of %d rounds, in %s)\n", "size", "WriteString",
                "floor", "ratio", rounds, base.c_str());
    for (const auto& [label, bytes] : {std::pair{"10 KB", 10u << 10}, std::pair{"1 MB", 1u << 20},
                                       std::pair{"10 MB", 10u << 20}}) {
        const std::string content = settingsFile(bytes);
        writeWhole(iniPath, content);
        writeWhole(floorPath, content);
        TIniFile ini(iniPath);
        std::vector<double> writer;
        std::vector<double> floor;
        for (int round = 0; round < rounds; ++round) { // interleaved, so both see the same disk
            const auto start = Clock::now();
            ini.WriteString("setup", "grmf", round % 2 == 0 ? "67" : "4");
            const auto middle = Clock::now();
            floorRewrite(directory, floorPath);
            const auto end = Clock::now();
            writer.push_back(milliseconds(middle - start));
            floor.push_back(milliseconds(end - middle));
        }
        const double w = median(writer);
        const double f = median(floor);
        std::printf("%-8s %9.2f ms %9.2f ms %8.2f\n", label, w, f, w / f);
    }
    unlink(iniPath.c_str());
    unlink(floorPath.c_str());
    rmdir(directory.c_str());
    return 0;
}
