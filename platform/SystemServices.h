#pragma once
// Seams for the services the program takes from its surroundings: the beep,
// opening a URL, ending the process, the clock, file dialogs and modal dialogs.
// Each can be replaced (tests script them); an empty function restores the real one.
#include <QDateTime>
#include <QString>
#include <QUrl>
#include <functional>

class QDialog;
class QWidget;

void Beep();
std::function<void()> SetBeepHandler(std::function<void()> handler);

bool OpenUrl(const QUrl &url);
std::function<bool(const QUrl &)> SetOpenUrlHandler(std::function<bool(const QUrl &)> handler);

// Ends the program with the given exit code. A test handler may return instead.
void EndProcess(int code);
std::function<void(int)> SetEndProcessHandler(std::function<void(int)> handler);

// The local time used for time stamps.
QDateTime Now();
std::function<QDateTime()> SetClock(std::function<QDateTime()> clock);

struct FileDialogRequest {
    bool save = false;
    QString caption;
    QString directory;
    QString filter;
    // Save dialogs: the dialog itself asks before an existing file is chosen.
    bool confirmOverwrite = true;
};
// Returns the chosen path, or an empty text when cancelled.
QString GetFileName(const FileDialogRequest &request, QWidget *parent = nullptr);
std::function<QString(const FileDialogRequest &)>
SetFileDialogHandler(std::function<QString(const FileDialogRequest &)> handler);

// Shows a dialog modally and returns QDialog::Accepted or Rejected. A test handler
// receives the dialog, may fill it in or press its buttons, and returns the result.
int RunModal(QDialog &dialog);
std::function<int(QDialog &)> SetModalHandler(std::function<int(QDialog &)> handler);
