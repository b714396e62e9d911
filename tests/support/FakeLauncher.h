#pragma once
// While it lives: a launcher of the test's own in place of the desktop's (an "xdg-open"
// first on the PATH) and the real way of opening a URL in place of the test's. The launcher
// keeps the URL it was given in a file (whole, before it goes on) and ends as asked, as the
// desktop's launcher ends: 0 when a program took the URL over, 3 when no program takes it,
// 2 when there is no such file; or it runs a stand-in browser that shows the page and ends
// later with a code of its own, in the foreground as the desktop's launcher runs the
// program of the desktop's choice (its failure passed on as 4), or in the launcher's place.
#include "TestFiles.h"

#include "platform/SystemServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

class FakeLauncher
{
public:
    explicit FakeLauncher(int exitCode)
    {
        EXPECT_TRUE(m_dir.isValid());
        m_path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(m_dir.path()) + ":" + m_path);
        m_previous = SetOpenUrlHandler({});
        EndWith(exitCode);
    }
    ~FakeLauncher()
    {
        SetOpenUrlHandler(m_previous);
        qputenv("PATH", m_path);
    }
    FakeLauncher(const FakeLauncher &) = delete;
    FakeLauncher &operator=(const FakeLauncher &) = delete;

    // How the launches from now on end; what the last one was given is forgotten. With the
    // exit code; after running a browser that ends with browserExit; as that browser.
    void EndWith(int exitCode) { Write("exit " + QByteArray::number(exitCode)); }
    void BrowseInTheForeground(int browserExit) { Write(Browser(browserExit) + " || exit 4"); }
    void BecomeTheBrowser(int browserExit) { Write("exec " + Browser(browserExit)); }

    bool WasGiven() const { return QFile::exists(GivenFile()); }
    QByteArray Given() const { return FileBytes(GivenFile()); }
    // Every launcher started has ended, and the program has heard how (it keeps each one it
    // waits for as a process of the application's).
    static bool AllHeard() { return QCoreApplication::instance()->findChildren<QProcess *>().isEmpty(); }

private:
    static QByteArray Browser(int exitCode) { return "sh -c 'exit " + QByteArray::number(exitCode) + "'"; }
    void Write(const QByteArray &ending)
    {
        QFile::remove(GivenFile());
        const QString launcher = QDir(m_dir.path()).filePath(QStringLiteral("xdg-open"));
        const QByteArray to = QFile::encodeName(GivenFile());
        WriteFile(launcher, "#!/bin/sh\nprintf '%s' \"$1\" > '" + to + ".part' && mv '" + to + ".part' '" + to + "'\n"
                                + ending + "\n");
        QFile::setPermissions(launcher, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString GivenFile() const { return QDir(m_dir.path()).filePath(QStringLiteral("given")); }

    QTemporaryDir m_dir;
    QByteArray m_path;
    OpenUrlHandler m_previous;
};
