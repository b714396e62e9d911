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

// An exchange file copies the main schema's recipe tables (every table whose name begins
// with RECIPE) and their indexes, so the two cannot drift apart. The one change: RECIPES
// names its style by STYLE_NAME, in the place of STYLE_ID, and so does its index.
QString ExchangeSchemaSql()
{
    static const QString sql = [] {
        static const QRegularExpression styleColumn(QStringLiteral(R"(\bSTYLE_ID\b[^,)]*)"));
        static const QRegularExpression styleIndexed(QStringLiteral(R"(\bSTYLE_ID\b)"));
        Database db = Database::openMemory();
        apply(db, MainSchemaSql());
        QStringList statements;
        Statement s = db.query(QStringLiteral("SELECT type, tbl_name, sql FROM sqlite_master WHERE sql IS NOT NULL "
                                              "AND upper(substr(tbl_name, 1, 6)) = 'RECIPE' "
                                              "ORDER BY type = 'index', rowid"));
        while (s.next()) {
            QString statement = s.text(2);
            if (s.text(1) == QLatin1String("RECIPES")) {
                const bool table = s.text(0) == QLatin1String("table");
                if (table && !statement.contains(styleColumn))
                    throw DbError(SQLITE_INTERNAL, QStringLiteral("Schema.ExchangeSchemaSql"),
                                  QStringLiteral("RECIPES has no STYLE_ID column"));
                statement.replace(table ? styleColumn : styleIndexed,
                                  table ? QStringLiteral("STYLE_NAME TEXT DEFAULT '' COLLATE NOCASE_U")
                                        : QStringLiteral("STYLE_NAME"));
            }
            statements << statement + QLatin1Char(';');
        }
        return statements.join(QLatin1Char('\n'));
    }();
    return sql;
}

QStringList MainSchemaTables() { return tablesOf(MainSchemaSql()); }
QStringList ExchangeSchemaTables() { return tablesOf(ExchangeSchemaSql()); }

Database CreateDatabaseFromSchema(const QString &path)
{
    return createFile(path, MainSchemaSql(), "CreateDatabaseFromSchema");
}

Database CreateExchangeFile(const QString &path) { return createFile(path, ExchangeSchemaSql(), "CreateExchangeFile"); }

void ApplyMainSchema(Database &db) { apply(db, MainSchemaSql()); }
void ApplyExchangeSchema(Database &db) { apply(db, ExchangeSchemaSql()); }
