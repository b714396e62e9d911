#include "platform/SystemServices.h"

#include "platform/BusyWait.h"
#include "platform/ModalWindows.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <chrono>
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
std::function<qint64()> g_steadyClock;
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

// The desktop's launcher's verdict on a URL, from how it ended and how long it ran. Its exit
// code alone does not tell its verdict from a browser's end: a browser it runs in the
// foreground passes its failure on as 4, or as 3 once every program it knows has failed, and
// one it has become ends with the browser's own code. So any failing end before kLauncherVerdictMs is
// its verdict, and none after: 2 no such file, 3 no program, 5 the file cannot be read, any
// other (4 when the program it handed the URL to said no at once, a launcher killed)
// without a reason.
std::optional<UrlOpenFailure> VerdictOfLauncherEnd(QProcess::ExitStatus status, int code, qint64 ranMs)
{
    if ((status == QProcess::NormalExit && code == 0) || ranMs >= kLauncherVerdictMs)
        return std::nullopt;
    if (status != QProcess::NormalExit)
        return UrlOpenFailure::Failed;
    switch (code) {
    case 2:
        return UrlOpenFailure::NotFound;
    case 3:
        return UrlOpenFailure::NoProgram;
    case 5:
        return UrlOpenFailure::Unreadable;
    default:
        return UrlOpenFailure::Failed;
    }
}

// Runs the launcher as a child that is not waited for: it may stay as long as the browser it
// started, and only its end tells whether a program took the URL over.
bool Launch(const QString &launcher, const QUrl &url, const UrlFailed &failedLater)
{
    auto *process = new QProcess(QCoreApplication::instance());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    const qint64 started = SteadyMs();
    QObject::connect(
        process, &QProcess::finished, process, [process, failedLater, started](int code, QProcess::ExitStatus status) {
            // Launchers still running when the program ends are ended with it.
            if (QCoreApplication::closingDown())
                return;
            process->deleteLater();
            if (!failedLater)
                return;
            // A launcher that did not exit was stopped: its code is the signal's number.
            if (const std::optional<UrlOpenFailure> failure = VerdictOfLauncherEnd(status, code, SteadyMs() - started))
                failedLater(*failure, status == QProcess::NormalExit ? LauncherEnd{code, 0} : LauncherEnd{0, code});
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

qint64 SteadyMs()
{
    if (g_steadyClock)
        return g_steadyClock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
std::function<qint64()> SetSteadyClock(std::function<qint64()> c)
{
    return swapHandler(g_steadyClock, std::move(c));
}

namespace {

// A save dialog whose choice the program looks at first (FileDialogRequest::refuses): the
// toolkit's accept() asks whether to replace an existing file, so the choice is looked at
// before it, and a refused one leaves the dialog as it is.
class CheckedSaveDialog : public QFileDialog
{
public:
    CheckedSaveDialog(QWidget *parent, const FileDialogRequest &r)
        : QFileDialog(parent, r.caption, r.directory, r.filter), m_refuses(r.refuses)
    {
        setAcceptMode(AcceptSave);
        setFileMode(AnyFile);
        setOption(DontUseNativeDialog);
        setOption(DontConfirmOverwrite, !r.confirmOverwrite);
    }
    void accept() override
    {
        const QString chosen = selectedFiles().value(0);
        // A folder is gone into, as the toolkit does.
        if (!chosen.isEmpty() && !QFileInfo(chosen).isDir() && m_refuses(chosen, this))
            return;
        QFileDialog::accept();
    }

private:
    std::function<bool(const QString &, QWidget *)> m_refuses;
};

} // namespace

QString GetFileName(const FileDialogRequest &r, QWidget *parent)
{
    if (g_fileDialog)
        return g_fileDialog(r);
    // The toolkit's file dialog is framed as a sizable dialog already; only its reach is ours.
    KeepModalWindowsInReach();
    if (r.save && r.refuses) {
        CheckedSaveDialog dialog(parent, r);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    }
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
    KeepHeldInput();
    // Framed before a test's handler too, which sees the dialog as it would be shown.
    FrameModalDialog(dialog);
    if (g_modal)
        return g_modal(dialog);
    KeepModalWindowsInReach();
    return dialog.exec();
}
std::function<int(QDialog &)> SetModalHandler(std::function<int(QDialog &)> h)
{
    return swapHandler(g_modal, std::move(h));
}
