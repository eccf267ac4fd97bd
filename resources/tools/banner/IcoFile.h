// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

// Writes a Windows icon file holding one 8-bit palette image (256 colours) with its
// transparency mask. Qt's own icon writer only writes 32-bit images.
bool writeIco(const QImage& indexed, const QString& path);
