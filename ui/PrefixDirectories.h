// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QLineEdit;

// Where a machine has a Windows directory per Wine prefix (Linux), the directory field offers
// them in a drop-down list, each named after its manager and game; the list is read at each
// opening, for the settings file the file-name field names. Elsewhere nothing is added.
void offerPrefixDirectories(QLineEdit& directoryField, const QLineEdit& fileNameField);
