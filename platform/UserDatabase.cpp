#include "platform/UserDatabase.h"

#include "platform/SchemaUpgrade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <unistd.h>

namespace {

[[noreturn]] void Fail(const QString &text)
{
    throw AppError(ErrorCode::DamagedDatabase, QStringLiteral("OpenUserDatabase"), text);
}

QString Shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Copies the template beside userPath under a temporary name, brings the copy up to date
// and checks it, and only then gives it the user's name. Anything that fails on the way
// leaves no file behind.
void CopyTemplate(const QString &templatePath, const QString &userPath)
{
    if (!QFileInfo(templatePath).isFile())
        Fail(QStringLiteral("The file '%1' does not exist.").arg(Shown(templatePath)));
    const QString folder = QFileInfo(userPath).absolutePath();
    if (!QDir().mkpath(folder))
        Fail(QStringLiteral("The folder '%1' could not be made.").arg(Shown(folder)));

    QFile source(templatePath);
    if (!source.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("The file '%1' could not be read: %2").arg(Shown(templatePath), source.errorString()));
    QTemporaryFile part(QDir(folder).filePath(QStringLiteral("Maltwright.db.XXXXXX.part")));
    if (!part.open())
        Fail(QStringLiteral("No file could be made in '%1': %2").arg(Shown(folder), part.errorString()));
    while (!source.atEnd()) {
        const QByteArray block = source.read(1 << 20);
        if (block.isEmpty() && source.error() != QFileDevice::NoError)
            Fail(QStringLiteral("The file '%1' could not be read: %2").arg(Shown(templatePath), source.errorString()));
        if (part.write(block) != block.size())
            Fail(QStringLiteral("The copy in '%1' could not be written: %2").arg(Shown(folder), part.errorString()));
    }
    // On the disk before it can become the user's file.
    if (!part.flush() || ::fsync(part.handle()) != 0)
        Fail(QStringLiteral("The copy in '%1' could not be written: %2").arg(Shown(folder), part.errorString()));
    part.close();

    {
        Database copy = Database::openExclusive(part.fileName());
        UpgradeMainSchema(copy);
    }
    if (!part.rename(userPath)) {
        // Another start made the file meanwhile: that one is the user's database now.
        if (QFileInfo::exists(userPath))
            return;
        Fail(QStringLiteral("The copy could not be named '%1': %2").arg(Shown(userPath), part.errorString()));
    }
    part.setAutoRemove(false);
}

} // namespace

QString UserDataFolder()
{
    const QString home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return home.isEmpty() ? QString() : QDir(home).filePath(QStringLiteral("Quellmoor/Maltwright"));
}

QString UserDatabasePath()
{
    const QString folder = UserDataFolder();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("Maltwright.db"));
}

Database OpenUserDatabase(const QString &templatePath, const QString &userPath)
{
    if (userPath.isEmpty())
        Fail(QStringLiteral("There is no folder for the user's data (is HOME set?)."));
    const bool copied = !QFileInfo::exists(userPath);
    try {
        if (copied)
            CopyTemplate(templatePath, userPath);
        Database db = Database::openExclusive(userPath);
        UpgradeMainSchema(db);
        return db;
    } catch (const AppError &e) {
        // Where the file is, so that it can be found, restored from a backup or removed.
        const QString file = copied ? templatePath : userPath;
        throw AppError(e.number(), e.source(), QStringLiteral("%1\r\n(%2)").arg(e.description(), Shown(file)));
    }
}
