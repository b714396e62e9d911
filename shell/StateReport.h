#pragma once
// For scripted runs: when the environment variable MALTWRIGHT_STATE_FILE names a file,
// the program rewrites it several times a second with what the main window shows (the
// open documents with their figures, the recent list, the active modal dialog), so a
// script driving the program from outside can check what happened. With
// MALTWRIGHT_REPORT_READY set it prints "ready" once the start-up is over and idle.
class frmMain;

void InstallStateReport(frmMain *main);

// The report's lines on a modal dialog: its title, whether it has the keyboard, its item views.
class QString;
class QWidget;
QString ModalDialogLines(QWidget *dialog);
