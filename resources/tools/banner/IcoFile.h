// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QList>
#include <QString>

// Writes a Windows icon file holding every image given, each at most 256 px square: 8-bit
// palette images (256 colours) as bitmaps with their transparency mask, as the icon always was;
// true-colour images as 32-bit bitmaps with alpha, the 256-px one compressed as PNG (the form
// Windows Vista and later read for that size). Qt's own icon writer only writes 32-bit images.
bool writeIco(const QList<QImage>& images, const QString& path);
