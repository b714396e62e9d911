#include "core/KeptFolders.h"

#include "core/SettingsStore.h"
#include "platform/FollowLinks.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString kKeptFoldersSection = QStringLiteral("Settings");

} // namespace

QString KeptFolder(const QString &name)
{
    const QString last = ReadSetting(kKeptFoldersSection, name);
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void KeepFolderOf(const QString &name, const QString &file)
{
    // Where the system finds it: ".." after a link climbs from where the link leads.
    WriteSetting(kKeptFoldersSection, name, FolderOfName(file));
}
