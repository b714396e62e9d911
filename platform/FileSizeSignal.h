#pragma once
// A write that would grow a file past the process's file size limit (RLIMIT_FSIZE, as
// `ulimit -f` sets it) sends SIGXFSZ, whose default ends the program, and every unsaved
// recipe with it. Caught instead, the write fails with EFBIG, which every writer tells the
// brewer as any other failed write: "File too large".

// Catches SIGXFSZ for the rest of the run with a handler that does nothing; call at the
// start. A caught signal, unlike an ignored one, is the default again in a program this
// one starts.
void CatchFileSizeSignal();
