// SPDX-License-Identifier: GPL-3.0-or-later
#include "Picture.h"

#include <QImageReader>

namespace forms {

QPixmap resourcePicture(const QString& path, const char* format) {
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

} // namespace forms
