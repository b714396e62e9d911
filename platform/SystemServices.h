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

// Why the program a URL was handed to could not open it.
enum class UrlOpenFailure { NoProgram, NotFound, Failed };
using UrlFailed = std::function<void(UrlOpenFailure)>;
// Hands a URL to the desktop's launcher and does not wait for the program it starts. False
// when no launcher can be started; a launcher that ends saying it could not open the URL
// (no program for it, no such file) calls failedLater then, on the user-interface thread.
// The exit of a program it started, however it ends, is not such a verdict.
bool OpenUrl(const QUrl &url, const UrlFailed &failedLater = {});
using OpenUrlHandler = std::function<bool(const QUrl &, const UrlFailed &)>;
OpenUrlHandler SetOpenUrlHandler(OpenUrlHandler handler);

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
