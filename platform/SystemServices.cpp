#include "platform/SystemServices.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <cstdlib>

namespace {
template <typename F> F swapHandler(F &slot, F next)
{
    F old = std::move(slot);
    slot = std::move(next);
    return old;
}

std::function<void()> g_beep;
std::function<bool(const QUrl &)> g_openUrl;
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

bool OpenUrl(const QUrl &url)
{
    return g_openUrl ? g_openUrl(url) : QDesktopServices::openUrl(url);
}
std::function<bool(const QUrl &)> SetOpenUrlHandler(std::function<bool(const QUrl &)> h)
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
