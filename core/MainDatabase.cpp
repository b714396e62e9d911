/*
 * Answers whether a file is the open main database's, by path, by folder descriptor and name, or
 * by stat result. Each form is false while no database is registered, or while the registered one
 * is not open.
 */
#include "core/MainDatabase.h"

#include "platform/Database.h"

bool IsMainDatabaseFile(const QString &path)
{
    const Database *main = MainDatabase();
    return main != nullptr && main->isOpen() && main->isFile(path);
}

bool IsMainDatabaseFile(int folder, const QString &name)
{
    const Database *main = MainDatabase();
    return main != nullptr && main->isOpen() && main->isFile(folder, name);
}

bool IsMainDatabaseFile(const struct stat &file)
{
    const Database *main = MainDatabase();
    return main != nullptr && main->isOpen() && main->isFile(file);
}

QString MainDatabaseRefusal()
{
    return QStringLiteral("It is the recipe database.");
}
