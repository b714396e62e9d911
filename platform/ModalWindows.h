#pragma once
// How the program's modal windows are framed, and how they stay within the brewer's reach.
// MsgBox, RunModal and GetFileName (platform/MessageBox.h, platform/SystemServices.h) use
// both, so every box and dialog gets them.
class QDialog;

// Frames a dialog before it is shown: a title bar with the close button alone (where the
// dialog has one), never a minimise, maximise or help button, and a fixed size unless the
// dialog shows a size grip, as every dialog the brewer may resize does. A dialog fixes the
// size it would have shown with; one laid out by a layout keeps to what its contents need
// as they change. Windows that are no framed dialogs (a splash) are left as they are.
void FrameModalDialog(QDialog &dialog);

// From the first call on: while a modal window is up, a minimise of it or of any other of
// the program's windows is undone at once, and the modal window comes back in front. A
// window manager may draw a minimise button on a dialog whatever the dialog asks for, and
// minimise the dialog's owner with it (openbox does both), and without a panel nothing
// would bring either back while the program waits on the dialog. A minimise with no modal
// window up stands, and so does one of a recipe window inside the main window.
void KeepModalWindowsInReach();
