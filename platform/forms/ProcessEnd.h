// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace forms {

// Threads that may outlive the windows: a search of the directory field's list waits on the
// outside world, and a share gone away holds its thread in the kernel, on a FUSE mount for good
// (not even a kill frees it). Such a thread must not run under the static destructors of the
// program and its libraries, and the program must not wait for it: a program that started one
// ends without them.
void threadsMayOutliveTheWindows();

// The end of the program, once its windows are gone: `status`, returned for main to return,
// where no such thread was ever started; else standard output and error are flushed and the
// process ends here with `status`, running nothing more.
int endOfProgram(int status);

} // namespace forms
