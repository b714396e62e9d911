#pragma once
// Seams for the services the program takes from its surroundings: the beep,
// opening a URL, ending the process, the clocks, file dialogs and modal dialogs.
// Each can be replaced (tests script them); an empty function restores the real one.
#include <QDateTime>
#include <QString>
#include <QUrl>
#include <functional>

class QDialog;
class QWidget;

void Beep();
std::function<void()> SetBeepHandler(std::function<void()> handler);

// Why the program a URL was handed to could not open it, and how that launcher ended: its
// exit code, or the signal that stopped it (0 where none did).
enum class UrlOpenFailure { NoProgram, NotFound, Unreadable, Failed };
struct LauncherEnd {
    int ExitCode = 0;
    int Signal = 0;
};
using UrlFailed = std::function<void(UrlOpenFailure, const LauncherEnd &)>;
// How soon after its start a launcher's failing end is its verdict on the URL. The desktop's
// launcher decides within a second or two even on a loaded machine: it reads the desktop's
// settings and a few program entries, then hands the URL on or says it cannot. A browser it
// runs or becomes that fails within ten seconds (no display, a profile in use) has not shown
// the page, and the brewer is waiting for it; by then a working one has shown the page and
// the brewer is reading, so a failing end after that is the browser's own business.
inline constexpr qint64 kLauncherVerdictMs = 10000;
// Hands a URL to the desktop's launcher and does not wait for the program it starts. False
// when no launcher can be started; a launcher that ends with a failure (whatever its code)
// sooner than kLauncherVerdictMs after its start calls failedLater then, on the
// user-interface thread. A later end is that of a browser it ran, and is not heard of.
bool OpenUrl(const QUrl &url, const UrlFailed &failedLater = {});
using OpenUrlHandler = std::function<bool(const QUrl &, const UrlFailed &)>;
OpenUrlHandler SetOpenUrlHandler(OpenUrlHandler handler);

// Ends the program with the given exit code. A test handler may return instead.
void EndProcess(int code);
std::function<void(int)> SetEndProcessHandler(std::function<void(int)> handler);

// The local time used for time stamps.
QDateTime Now();
std::function<QDateTime()> SetClock(std::function<QDateTime()> clock);

// Milliseconds on a clock that only runs forward, from no fixed start: for how long
// something took, whatever is done to the local time.
qint64 SteadyMs();
std::function<qint64()> SetSteadyClock(std::function<qint64()> clock);

struct FileDialogRequest {
    bool save = false;
    QString caption;
    QString directory;
    QString filter;
    // Save dialogs: the dialog itself asks before an existing file is chosen.
    bool confirmOverwrite = true;
    // Save dialogs: where set, a file chosen (not a folder, which the dialog goes into) is
    // first handed to it, before any question whether to replace it; one it refuses (true,
    // having told the brewer why, over the dialog given) is not taken, and the dialog stays
    // open on it for another choice. The toolkit's own dialog is used then, wherever a
    // desktop's would ask its question first.
    std::function<bool(const QString &chosen, QWidget *dialog)> refuses;
};
// Returns the chosen path, or an empty text when cancelled.
QString GetFileName(const FileDialogRequest &request, QWidget *parent = nullptr);
std::function<QString(const FileDialogRequest &)>
SetFileDialogHandler(std::function<QString(const FileDialogRequest &)> handler);

// Shows a dialog modally and returns QDialog::Accepted or Rejected. A test handler
// receives the dialog, may fill it in or press its buttons, and returns the result.
int RunModal(QDialog &dialog);
std::function<int(QDialog &)> SetModalHandler(std::function<int(QDialog &)> handler);
