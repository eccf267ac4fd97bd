// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>

// The program's base exception class: every failure it expects (a settings file that cannot be
// written) is one of these, and the Configure action catches exactly this type.
class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
