#include "library/ExchangeFile.h"

#include "platform/Schema.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <sqlite3.h>

#include <cstring>

namespace {

// Tables SQLite keeps for itself: AUTOINCREMENT's counters and the statistics a shell
// user's ANALYZE leaves behind. Neither runs anything.
const QSet<QString> &InternalTables()
{
    static const QSet<QString> names = {QStringLiteral("sqlite_sequence"), QStringLiteral("sqlite_stat1"),
                                        QStringLiteral("sqlite_stat4")};
    return names;
}

// One column as a table declares it: name, declared type, NOT NULL, place in the primary
// key, hidden (generated) or not. The table name is bound, never pasted.
QStringList DeclaredColumns(Database &db, const QString &table)
{
    QStringList columns;
    Statement s = db.query(
        QStringLiteral("SELECT name, upper(type), \"notnull\", pk, hidden FROM pragma_table_xinfo(?1)"), table);
    while (s.next())
        columns << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(s.text(0), s.text(1))
                       .arg(s.integer(2))
                       .arg(s.integer(3))
                       .arg(s.integer(4));
    return columns;
}

// The columns every exchange file must have, taken from the schema that makes new ones.
const QHash<QString, QStringList> &ExpectedColumns()
{
    static const QHash<QString, QStringList> expected = [] {
        Database db = Database::openMemory();
        ApplyExchangeSchema(db);
        QHash<QString, QStringList> columns;
        for (const QString &table : ExchangeSchemaTables())
            columns.insert(table, DeclaredColumns(db, table));
        return columns;
    }();
    return expected;
}

[[noreturn]] void RefuseFile(const QString &path, const QString &reason)
{
    throw ExchangeFileError(path, reason);
}

void SwitchOffUntrustedFeatures(sqlite3 *handle)
{
    const int settings[][2] = {
        {SQLITE_DBCONFIG_DEFENSIVE, 1},
        {SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
        {SQLITE_DBCONFIG_ENABLE_TRIGGER, 0},
        {SQLITE_DBCONFIG_ENABLE_VIEW, 0},
        {SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0},
    };
    for (const auto &setting : settings)
        if (sqlite3_db_config(handle, setting[0], setting[1], nullptr) != SQLITE_OK)
            throw DbError(SQLITE_INTERNAL, QStringLiteral("ExchangeFile.open"),
                          QStringLiteral("cannot restrict the connection"));
}

void CheckSchema(Database &db, const QString &path)
{
    const QHash<QString, QStringList> &expected = ExpectedColumns();
    QSet<QString> found;
    Statement s = db.query(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master"));
    while (s.next()) {
        const QString type = s.text(0);
        const QString name = s.text(1);
        if (type == QLatin1String("table")) {
            if (expected.contains(name)) {
                if (s.text(3).simplified().startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive))
                    RefuseFile(path, QStringLiteral("table %1 is a virtual table").arg(name));
                found.insert(name);
            } else if (!InternalTables().contains(name)) {
                RefuseFile(path, QStringLiteral("unexpected table %1").arg(name));
            }
        } else if (type == QLatin1String("index")) {
            if (!expected.contains(s.text(2)))
                RefuseFile(path, QStringLiteral("index %1 on an unexpected table").arg(name));
        } else {
            RefuseFile(path, QStringLiteral("unexpected %1 %2").arg(type, name));
        }
    }
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        if (!found.contains(it.key()))
            RefuseFile(path, QStringLiteral("table %1 is missing").arg(it.key()));
        if (DeclaredColumns(db, it.key()) != it.value())
            RefuseFile(path, QStringLiteral("table %1 has other columns than expected").arg(it.key()));
    }
    const QVariant check = db.scalar(QStringLiteral("PRAGMA quick_check"));
    if (check.toString() != QLatin1String("ok"))
        RefuseFile(path, QStringLiteral("the file is damaged: %1").arg(check.toString()));
}

} // namespace

// File names match the filter letter case and all on this platform: files saved as
// ".mwr" are listed too.
QString ExchangeFileFilter() { return QStringLiteral("Maltwright Recipes (*.MWR *.mwr)"); }

QString ExchangeFileExtension() { return QStringLiteral("MWR"); }

QString NotRecognizedText(const QString &path)
{
    return QStringLiteral("File not recognized.\n\"%1\" is not valid Maltwright Recipe file").arg(path);
}

Database OpenExchangeFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        RefuseFile(path, QStringLiteral("no such file"));
    if (info.size() > ExchangeFileMaxBytes)
        RefuseFile(path, QStringLiteral("the file is too large"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        RefuseFile(path, file.errorString());
    // As much as the file holds (a byte more shows that it grew): reading the largest size
    // allowed would first reserve that much memory, whatever the file's size.
    const QByteArray contents = file.read(qMin(file.size(), ExchangeFileMaxBytes) + 1);
    if (contents.size() > ExchangeFileMaxBytes)
        RefuseFile(path, QStringLiteral("the file is too large"));
    return OpenExchangeData(contents, path);
}

Database OpenExchangeData(const QByteArray &contents, const QString &path)
{
    try {
        Database db = Database::openMemory();
        sqlite3 *handle = db.handle();
        SwitchOffUntrustedFeatures(handle);
        const auto size = sqlite3_int64(contents.size());
        auto *copy = static_cast<unsigned char *>(sqlite3_malloc64(sqlite3_uint64(qMax<sqlite3_int64>(size, 1))));
        if (copy == nullptr)
            RefuseFile(path, QStringLiteral("out of memory"));
        if (size > 0)
            std::memcpy(copy, contents.constData(), size_t(size));
        // SQLite owns the copy from here on, also when this fails.
        const int rc = sqlite3_deserialize(handle, "main", copy, size, size,
                                           SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
        if (rc != SQLITE_OK)
            RefuseFile(path, QString::fromUtf8(sqlite3_errstr(rc)));
        db.exec(QStringLiteral("PRAGMA query_only = ON"));
        CheckSchema(db, path);
        return db;
    } catch (const ExchangeFileError &) {
        throw;
    } catch (const AppError &e) {
        RefuseFile(path, e.description());
    }
}

bool IsExchangeFile(const QString &path)
{
    try {
        OpenExchangeFile(path);
        return true;
    } catch (const ExchangeFileError &) {
        return false;
    }
}

QStringList StoredRecipeNames(Database &db)
{
    QStringList names;
    Statement s = db.query(QStringLiteral("SELECT NAME FROM RECIPES WHERE NAME IS NOT NULL ORDER BY NAME, ID"));
    while (s.next())
        names << s.text(0);
    return names;
}
