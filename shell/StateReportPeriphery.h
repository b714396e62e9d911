#pragma once
// The part of the scripted-run report about the main window's periphery: the toolbar,
// the window frames, the look and auto-save settings, and the modal window in front
// (where its controls are and what its labels say). With MALTWRIGHT_URL_FILE set, pages
// handed to the browser are written to that file, one a line, instead of being opened.
#include <QString>

class frmMain;

QString PeripheryReport(frmMain *main);
void InstallUrlRecorder();
