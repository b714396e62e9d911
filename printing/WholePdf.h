#pragma once
// Whether a PDF file that Qt's PDF engine wrote holds every byte the engine meant to write.
// The engine does not report a write that failed (a disk that filled up): it drops the
// bytes and goes on counting them. The file's last line points at its cross-reference
// table by that count, so in a whole file the table stands just there, and the table's
// rows and the trailer fill the file from there to its end.
#include <QString>

// True when the file at path is whole.
bool WholePdf(const QString &path);
