// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

// The maker's logo: a cut gem over a night-blue field, above three colour tiles.
inline constexpr int LogoWidth = 170;
inline constexpr int LogoHeight = 215;

// Draws the logo in full colour, opaque, LogoWidth x LogoHeight.
QImage drawLogo();
