#include "platform/Schema.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sqlite3.h>

// Resources of a static library must be registered by name before use.
static void initSchemaResource() { Q_INIT_RESOURCE(schema); }

namespace {

QString readResource(const QString &name)
{
    initSchemaResource();
    QFile file(QStringLiteral(":/schema/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(SQLITE_INTERNAL, QStringLiteral("Schema.read"), QStringLiteral("schema resource missing: ") + name);
    return QString::fromUtf8(file.readAll());
}

QStringList tablesOf(const QString &sql)
{
    static const QRegularExpression create(QStringLiteral(R"(^\s*CREATE\s+TABLE\s+"?(\w+))"),
                                           QRegularExpression::MultilineOption |
                                               QRegularExpression::CaseInsensitiveOption);
    QStringList tables;
    for (auto it = create.globalMatch(sql); it.hasNext();)
        tables << it.next().captured(1);
    return tables;
}

void apply(Database &db, const QString &sql)
{
    Transaction tx(db);
    db.exec(sql);
    tx.commit();
}

Database createFile(const QString &path, const QString &sql, const char *member)
{
    if (QFileInfo::exists(path))
        throw DbError(SQLITE_CANTOPEN, QStringLiteral("Schema.") + QLatin1String(member),
                      QStringLiteral("file exists already: ") + path);
    Database db = Database::openOrCreate(path);
    try {
        apply(db, sql);
    } catch (...) {
        db.close();
        QFile::remove(path);
        throw;
    }
    return db;
}

} // namespace

QString MainSchemaSql() { return readResource(QStringLiteral("schema.sql")); }
QString ExchangeSchemaSql() { return readResource(QStringLiteral("exchange_schema.sql")); }

QStringList MainSchemaTables() { return tablesOf(MainSchemaSql()); }
QStringList ExchangeSchemaTables() { return tablesOf(ExchangeSchemaSql()); }

Database CreateDatabaseFromSchema(const QString &path)
{
    return createFile(path, MainSchemaSql(), "CreateDatabaseFromSchema");
}

Database CreateExchangeFile(const QString &path) { return createFile(path, ExchangeSchemaSql(), "CreateExchangeFile"); }

void ApplyMainSchema(Database &db) { apply(db, MainSchemaSql()); }
void ApplyExchangeSchema(Database &db) { apply(db, ExchangeSchemaSql()); }
