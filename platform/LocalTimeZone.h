#pragma once
// Local time conversions read the system's zone once for the whole run. Without TZ set,
// the C library looks at /etc/localtime again on every conversion (a file-system call
// each time): most of what reading the stored time stamps of a large import cost. Call
// first thing in main, before any thread starts; a TZ the user set is kept.
void ReadLocalTimeZoneOnce();
