#pragma once
// SQLite's file layer as the program sets it up for the whole process: a copy of the
// platform's unix file layer, registered as SQLite's default, in which SQLite's temporary
// files write in pieces the platform takes (TemporaryFiles.h), every file notes a write past
// the process's file size limit (WritesPastSizeLimit.h), and a database named through
// a descriptor of its folder keeps that name (PathThroughFolder.h); and the platform's
// fcntl(), which every unix file layer of the process shares, takes the locks of a file
// held for this process alone as locks of its open file description (HeldFiles.h).

// Sets it up, once for the process; call before any other use of SQLite (Database does).
// SQLITE_OK, or SQLite's code of the step that failed, the same on every call.
int ConfigureSqliteFileLayer();
