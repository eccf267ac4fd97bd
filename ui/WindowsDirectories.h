// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QLineEdit;

// The directory field offers, in a drop-down list, the Windows directories where games read the
// settings file: on Linux that of each Wine prefix, named after its manager and game; on Windows
// the Windows directory and the one otvdm gives 16-bit games. Those that hold the settings file
// the file-name field names come first. The list is read at each opening.
void offerWindowsDirectories(QLineEdit& directoryField, const QLineEdit& fileNameField);
