#pragma once
// The user's umask, read without changing it. The system keeps no call that only reads it:
// umask() sets it too, and a file another thread makes between that call and the one that
// puts it back would get the mode of the mask set in between. So it is read from the
// system's report of the process (/proc/self/status, "Umask:"), and where that is not to be
// had (no /proc mounted) from the mode a new file of mode 0666 gets.
#include <sys/types.h>

mode_t UserUmask();

// Where the system's report is read (for tests that take it away); the real one by default.
void SetUmaskReportPath(const char *path);
