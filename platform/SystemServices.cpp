#include "platform/SystemServices.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QProcess>
#include <QStandardPaths>
#include <cstdlib>
#include <optional>

namespace {
template <typename F> F swapHandler(F &slot, F next)
{
    F old = std::move(slot);
    slot = std::move(next);
    return old;
}

std::function<void()> g_beep;
OpenUrlHandler g_openUrl;
std::function<void(int)> g_endProcess;
std::function<QDateTime()> g_clock;
std::function<QString(const FileDialogRequest &)> g_fileDialog;
std::function<int(QDialog &)> g_modal;
} // namespace

void Beep()
{
    if (g_beep)
        g_beep();
    else
        QApplication::beep();
}
std::function<void()> SetBeepHandler(std::function<void()> h)
{
    return swapHandler(g_beep, std::move(h));
}

namespace {

// The desktop's launcher's own verdict that it could not open a URL, by its exit code:
// 2, no such file, and 5, the file cannot be read (both before it starts any program);
// 3, no program it knows took the URL. Other failing codes are not its verdict on the URL:
// 4 passes on that a program it ran failed, which for a browser run in the foreground is
// the browser's exit long after it showed the page; a launcher that hands its process
// over to the browser ends with the browser's own code; and its syntax error (1) never
// follows the one URL it is given.
std::optional<UrlOpenFailure> FailureOfLauncherExit(int code)
{
    switch (code) {
    case 2:
        return UrlOpenFailure::NotFound;
    case 3:
        return UrlOpenFailure::NoProgram;
    case 5:
        return UrlOpenFailure::Failed;
    default:
        return std::nullopt;
    }
}

// Runs the launcher as a child that is not waited for: it may stay as long as the browser it
// started, and only its end tells whether a program took the URL over.
bool Launch(const QString &launcher, const QUrl &url, const UrlFailed &failedLater)
{
    auto *process = new QProcess(QCoreApplication::instance());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process,
                     [process, failedLater](int code, QProcess::ExitStatus status) {
                         // Launchers still running when the program ends are ended with it.
                         if (QCoreApplication::closingDown())
                             return;
                         process->deleteLater();
                         if (status != QProcess::NormalExit || !failedLater)
                             return;
                         if (const std::optional<UrlOpenFailure> failure = FailureOfLauncherExit(code))
                             failedLater(*failure);
                     });
    process->start(launcher, {url.toString(QUrl::FullyEncoded)});
    if (process->waitForStarted())
        return true;
    delete process;
    return false;
}

} // namespace

bool OpenUrl(const QUrl &url, const UrlFailed &failedLater)
{
    if (g_openUrl)
        return g_openUrl(url, failedLater);
    // Without the desktop's launcher the platform finds its own way, which tells only
    // whether it could start one.
    const QString launcher = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    return launcher.isEmpty() ? QDesktopServices::openUrl(url) : Launch(launcher, url, failedLater);
}
OpenUrlHandler SetOpenUrlHandler(OpenUrlHandler h)
{
    return swapHandler(g_openUrl, std::move(h));
}

void EndProcess(int code)
{
    if (g_endProcess) {
        g_endProcess(code);
        return;
    }
    std::exit(code);
}
std::function<void(int)> SetEndProcessHandler(std::function<void(int)> h)
{
    return swapHandler(g_endProcess, std::move(h));
}

QDateTime Now()
{
    return g_clock ? g_clock() : QDateTime::currentDateTime();
}
std::function<QDateTime()> SetClock(std::function<QDateTime()> c)
{
    return swapHandler(g_clock, std::move(c));
}

QString GetFileName(const FileDialogRequest &r, QWidget *parent)
{
    if (g_fileDialog)
        return g_fileDialog(r);
    return r.save ? QFileDialog::getSaveFileName(parent, r.caption, r.directory, r.filter, nullptr,
                                                 r.confirmOverwrite ? QFileDialog::Options()
                                                                    : QFileDialog::DontConfirmOverwrite)
                  : QFileDialog::getOpenFileName(parent, r.caption, r.directory, r.filter);
}
std::function<QString(const FileDialogRequest &)>
SetFileDialogHandler(std::function<QString(const FileDialogRequest &)> h)
{
    return swapHandler(g_fileDialog, std::move(h));
}

int RunModal(QDialog &dialog)
{
    return g_modal ? g_modal(dialog) : dialog.exec();
}
std::function<int(QDialog &)> SetModalHandler(std::function<int(QDialog &)> h)
{
    return swapHandler(g_modal, std::move(h));
}
