#pragma once
// While it lives: a launcher of the test's own in place of the desktop's (an "xdg-open"
// first on the PATH) and the real way of opening a URL in place of the test's. The launcher
// keeps the URL it was given in a file (whole, before it goes on) and ends as asked, as the
// desktop's launcher ends: 0 when a program took the URL over, 3 when no program takes it,
// 2 when there is no such file, 5 when it cannot read it, 4 when the program it handed the
// URL to said no; or it runs a stand-in browser that ends with a code of its own, in the
// foreground as the desktop's launcher runs the program of the desktop's choice (passing its
// failure on), or in the launcher's place. The program's steady clock is the test's too:
// each launch appears to run for as long as the test says, whatever the machine takes.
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
        // The program reads the clock as a launcher starts and as it ends.
        m_previousClock = SetSteadyClock([this] { return m_now += m_runsForMs; });
        EndWith(exitCode);
    }
    ~FakeLauncher()
    {
        SetSteadyClock(m_previousClock);
        SetOpenUrlHandler(m_previous);
        qputenv("PATH", m_path);
    }
    FakeLauncher(const FakeLauncher &) = delete;
    FakeLauncher &operator=(const FakeLauncher &) = delete;

    // How the launches from now on end, and how long each runs; what the last one was given
    // is forgotten. The launcher's own verdict, at once unless said; after running a browser
    // for a while that ends with browserExit, passing a failure on as passedOn; as that browser.
    void EndWith(int exitCode, qint64 afterMs = 0) { Write("exit " + QByteArray::number(exitCode), afterMs); }
    void BrowseInTheForeground(int browserExit, int passedOn, qint64 browsedMs)
    {
        Write(Browser(browserExit) + " || exit " + QByteArray::number(passedOn), browsedMs);
    }
    void BecomeTheBrowser(int browserExit, qint64 browsedMs) { Write("exec " + Browser(browserExit), browsedMs); }
    // The launcher is killed at once.
    void KilledAtOnce() { Write("kill -KILL $$", 0); }

    bool WasGiven() const { return QFile::exists(GivenFile()); }
    QByteArray Given() const { return FileBytes(GivenFile()); }
    // Every launcher started has ended, and the program has heard how (it keeps each one it
    // waits for as a process of the application's).
    static bool AllHeard() { return QCoreApplication::instance()->findChildren<QProcess *>().isEmpty(); }

private:
    static QByteArray Browser(int exitCode) { return "sh -c 'exit " + QByteArray::number(exitCode) + "'"; }
    void Write(const QByteArray &ending, qint64 runsForMs)
    {
        m_runsForMs = runsForMs;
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
    std::function<qint64()> m_previousClock;
    qint64 m_now = 0;
    qint64 m_runsForMs = 0;
};
