#pragma once
// SQLite says "disk I/O error" of a write that would grow a file past the process's file size
// limit (RLIMIT_FSIZE), and by the time it reports the failure the system's error of that
// write is gone: its rollback has made other calls since. The program's file layer for
// SQLite (SqliteFileLayer.h) has each file note such a write as it fails, so the failure
// can be told in the system's words, "File too large".

struct sqlite3_file;

// A file the platform's file layer has just opened notes, from now on, a write or truncation
// of this thread that fails past the size limit (EFBIG).
void NoteWritesPastSizeLimit(sqlite3_file *file);

// Whether a write or truncation of this thread failed past the size limit since the last
// call. The call takes the note away.
bool TakeWritePastSizeLimit();
