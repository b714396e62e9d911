#pragma once
// Kills as the folders they leave. A process killed (as by kill -9) leaves on the disk
// exactly what it had handed to the system: every name it made, every byte it wrote,
// synced or not; and no lock, and no file made without a name, since those go with its
// open files. A copy of the folder taken while the process waits at a point holds the
// same, which spares a process per point (KilledExportTest holds the copies to real kills).
#include "library/ExportWorkingFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <gtest/gtest.h>

#include <unistd.h>

// Copies every file of a folder into another, new one, with its permissions and owner.
inline void CopyFolder(const QString &from, const QString &to)
{
    ASSERT_TRUE(QDir().mkpath(to));
    for (const QFileInfo &f : QDir(from).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        ASSERT_FALSE(f.isSymLink()) << f.fileName().toStdString();
        const QString copy = to + QLatin1Char('/') + f.fileName();
        ASSERT_TRUE(QFile::copy(f.filePath(), copy)) << f.fileName().toStdString();
        ASSERT_TRUE(QFile::setPermissions(copy, f.permissions()));
        if (f.ownerId() != ::geteuid())
            ASSERT_EQ(::chown(QFile::encodeName(copy).constData(), f.ownerId(), f.groupId()), 0);
    }
}

// The folder of target as a kill at each step of making a working file for it would leave
// it, and once the file is made: a copy per point, in copies/1, copies/2 ..., in order.
inline QStringList KilledWhileMaking(const QFileInfo &target, const QString &copies)
{
    QStringList killed;
    const auto copy = [&] {
        const QString at = copies + QStringLiteral("/%1").arg(killed.size() + 1);
        CopyFolder(target.absolutePath(), at);
        killed << at;
    };
    SetWorkingFileStepHook(copy);
    {
        const ExportWorkingFile working(target);
        SetWorkingFileStepHook(nullptr); // its removal is no step of the making
        copy();
    }
    return killed;
}
