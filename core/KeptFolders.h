#pragma once
// The folders where the program's file choices start: the one a dialog of that kind last
// ended in, kept with the settings from one run to the next, else the user's own. Never
// the program's folder, which is the current one and no place for the brewer's files.
#include <QString>

// The folder kept under name (in "Settings") while it still is a folder; else the user's
// documents folder where there is one; else the home folder.
QString KeptFolder(const QString &name);
// Keeps the folder that file lies in under name. A convenience: a failure is no error.
void KeepFolderOf(const QString &name, const QString &file);
