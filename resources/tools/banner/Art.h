// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

class QPainter;

// The faces of the banner's lettering, from fonts-dejavu-core.
inline constexpr const char* kTitleFaceFile =
    "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";
inline constexpr const char* kLineFaceFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The main window's banner, 415 x 75: the program's title and its version (the project's, as
// CMake gives it) over a blue band.
QImage drawBanner();

// The program icon at `size` x `size`: a blue tile with a white V and three colour chips.
QImage drawIcon(int size);

// The same drawing on any painter, on a grid of 48 x 48 units, for a picture of `pixels` square
// (the smallest sizes simplify a detail that would blur).
void paintIcon(QPainter& painter, int pixels);
