#pragma once
// While it lives: a launcher of the test's own in place of the desktop's (an "xdg-open"
// first on the PATH) and the real way of opening a URL in place of the test's. The launcher
// keeps the URL it was given in a file (whole, before it ends) and ends with the exit code
// asked for, as the desktop's launcher ends: 0 when a program took the URL over, 3 when no
// program takes it, 2 when there is no such file.
#include "TestFiles.h"

#include "platform/SystemServices.h"

#include <QDir>
#include <QFile>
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

    // The exit code of the launches from now on; what the last one was given is forgotten.
    void EndWith(int exitCode)
    {
        QFile::remove(GivenFile());
        const QString launcher = QDir(m_dir.path()).filePath(QStringLiteral("xdg-open"));
        const QByteArray to = QFile::encodeName(GivenFile());
        WriteFile(launcher, "#!/bin/sh\nprintf '%s' \"$1\" > '" + to + ".part' && mv '" + to + ".part' '" + to
                                + "'\nexit " + QByteArray::number(exitCode) + "\n");
        QFile::setPermissions(launcher, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    bool WasGiven() const { return QFile::exists(GivenFile()); }
    QByteArray Given() const { return FileBytes(GivenFile()); }

private:
    QString GivenFile() const { return QDir(m_dir.path()).filePath(QStringLiteral("given")); }

    QTemporaryDir m_dir;
    QByteArray m_path;
    OpenUrlHandler m_previous;
};
