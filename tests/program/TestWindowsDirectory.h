// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Makes `prefix`/drive_c/windows the Windows directory that the program's directory field reaches,
// and returns the text for that field: the design's own "C:\Windows" where the program goes through
// a Wine prefix (the test's own), the directory's path on Windows, whose own C:\Windows a test must
// not touch. False through `ok` when it cannot be set up. One implementation a platform.
QString prepareWindowsDirectory(const QString& prefix, bool* ok);
