// SPDX-License-Identifier: GPL-3.0-or-later
#include "EventEdge.h"

#include <cstdio>
#include <exception>

namespace desktop {
namespace {

void writeToStandardError() noexcept {
    try {
        throw;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
    } catch (...) {
        std::fprintf(stderr, "failure\n");
    }
}

FailureHandling handlingSet = &writeToStandardError;

} // namespace

void setFailureHandling(FailureHandling handling) noexcept {
    handlingSet = handling != nullptr ? handling : &writeToStandardError;
}

void handleFailureAtEdge() noexcept {
    handlingSet();
}

} // namespace desktop
