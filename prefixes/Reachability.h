// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace prefixes {

// Whether the places the search goes answer at all. A network share that no longer answers
// (a Steam library on a NAS, a prefix on a disk gone to sleep) blocks every look at it for
// minutes; the search looks at each such place once, on a thread of its own, and gives it up
// after `patience`. Whatever lies under a place that answered is taken to answer too, and
// whatever lies under one that did not is skipped without a look.
class Reachability {
public:
    // The look that may block; it answers nothing, it only has to come back.
    using Look = std::function<void(const std::string& path)>;

    explicit Reachability(std::chrono::milliseconds patience, Look look = statLook);

    // Whether `path` (absolute, without "." or ".." names) answered in time.
    bool answers(const std::string& path);

    static void statLook(const std::string& path);

private:
    bool answersInTime(const std::string& path) const;

    std::chrono::milliseconds patience_;
    Look look_;
    std::vector<std::string> answered_;
    std::vector<std::string> silent_;
};

} // namespace prefixes
