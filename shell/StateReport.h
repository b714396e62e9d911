#pragma once
// For scripted runs: when the environment variable MALTWRIGHT_STATE_FILE names a file,
// the program rewrites it whenever what it shows has changed and it waits for input, one
// "key=value" a line (replacing the file whole), so a script driving the program from
// outside can wait for what happened and find where to click:
//   started (1 once the splash has closed over an open database), drag (1 while a drag of
//   the library's views is under way, its drop included), clicks (the mouse clicks the
//   program has received: presses of a button on its windows), xPresses (the presses the
//   X server sent to its windows, counted before the toolkit takes them), doubleClicks (the
//   pairs of them the main window took for a double-click), modal (the modal
//   dialog's name), modalSerial (counts modal windows shown), active, popup (a pop-up's
//   name, or its class when it has none), busy (1 while the program is busy with input
//   held back, platform/BusyWait.h: waiting for another program, or in a transfer, whose
//   progress window is no modal dialog), progressShown (the progress windows of transfers
//   shown so far), popupKeys (1 once that pop-up has the keyboard
//   at the X server: its grab has taken effect; 0 before, and on other platforms), focus,
//   focusText, focusItem: where keys go
//   documents, mru<n>, undo (the caption of Edit > Undo while it is enabled), act.<menu item> 1 or 0
//   tb.<button>, tb.<button>.tag, at.tb<button>, tb.iconSize, tb.flat, autoSave,
//   autoSaveEvery, defaultBoilVol, defaultTotalVol, frameArea: the toolbar and settings;
//   frameBars: the scroll bars the frame area shows (none, across, down or both)
//   mainState: the main window's (normal, maximised or minimised)
//   doc<n>.title, .active, .changed, .frame, .state (normal, maximised or minimised),
//   .at.minimise, .at.restore, .at.maximise, .at.close, .at.titleText, .at.icon (the
//   frame's own buttons, title and icon, on the menu bar for the maximised frame in front),
//   .at.titleShows
//   (the part of its title no other window covers), .totalBg, and the controls of each
//   document
//   dlg.class, dlg.title, dlg.text (a message box's), dlg.active, dlg.window (its X
//   window), and the controls of the modal dialog
// The controls' keys are described in StateReportControls.h.
// With MALTWRIGHT_REPORT_READY set it prints "ready" once the start-up is over and idle;
// with MALTWRIGHT_URL_FILE set, pages handed to the browser are written to that file, one
// a line, instead of being opened; with MALTWRIGHT_WAIT_CLOCK naming a file as well as
// MALTWRIGHT_STATE_FILE, the waits for another program are timed by the milliseconds written
// in it (ScriptedWaitClock.h).
class frmMain;

void InstallStateReport(frmMain *main);
