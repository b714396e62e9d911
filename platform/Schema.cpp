/*
 * Builds, applies and checks the program's database schemas. The main schema's SQL is read from a
 * Qt resource. The exchange schema is derived from it by reading back the recipe tables of an
 * in-memory database built from that SQL. Each apply runs the SQL, adds the NAME_KEY triggers and,
 * for the main schema, sets user_version, all in one transaction. CheckMainSchema compares an
 * opened database against the columns of a freshly made in-memory main database.
 */
#include "platform/Schema.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <sqlite3.h>

// Resources of a static library must be registered by name before use.
static void initSchemaResource()
{
    // Q_INIT_RESOURCE must be used outside any namespace, which is why this helper stands outside
    // the anonymous one.
    Q_INIT_RESOURCE(schema);
}

namespace {

QString readResource(const QString &name)
{
    // Registration happens before each read, so any caller may be the first.
    initSchemaResource();
    QFile file(QStringLiteral(":/schema/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(SQLITE_INTERNAL, QStringLiteral("Schema.read"),
                      QStringLiteral("schema resource missing: ") + name);
    return QString::fromUtf8(file.readAll());
}

QStringList tablesOf(const QString &sql)
{
    // Takes the first word after CREATE TABLE at the start of any line, skipping a leading double
    // quote.
    static const QRegularExpression create(QStringLiteral(R"(^\s*CREATE\s+TABLE\s+"?(\w+))"),
                                           QRegularExpression::MultilineOption
                                               | QRegularExpression::CaseInsensitiveOption);
    QStringList tables;
    for (auto it = create.globalMatch(sql); it.hasNext();)
        tables << it.next().captured(1);
    return tables;
}

void apply(Database &db, const QString &sql, int version = -1)
{
    // The SQL, the triggers and the version are committed together; if any step throws, commit is
    // never reached.
    Transaction tx(db);
    db.exec(sql);
    AddNameKeyTriggers(db);
    if (version >= 0)
        db.exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
    tx.commit();
}

// Every table's columns of the main schema, read once from a database made from it.
const QHash<QString, QStringList> &mainColumns()
{
    // Built on first use from a real in-memory database, so the expected columns are the ones
    // SQLite reports after running the SQL, not a parse of it.
    static const QHash<QString, QStringList> columns = [] {
        QHash<QString, QStringList> c;
        Database db = Database::openMemory();
        ApplyMainSchema(db);
        for (const QString &table : MainSchemaTables())
            c.insert(table, db.columnNames(table));
        return c;
    }();
    return columns;
}

Database createFile(const QString &path, const QString &sql, const char *member, int version = -1)
{
    // An existing file is never overwritten or turned into a database.
    if (QFileInfo::exists(path))
        throw DbError(SQLITE_CANTOPEN, QStringLiteral("Schema.") + QLatin1String(member),
                      QStringLiteral("file exists already: ") + path);
    Database db = Database::openOrCreate(path);
    try {
        apply(db, sql, version);
    } catch (...) {
        db.close();
        QFile::remove(path);
        throw;
    }
    return db;
}

} // namespace

QString MainSchemaSql()
{
    return readResource(QStringLiteral("schema.sql"));
}

// An exchange file copies the main schema's recipe tables (every table whose name begins
// with RECIPE) and their indexes, so the two cannot drift apart. The one change: RECIPES
// names its style by STYLE_NAME, in the place of STYLE_ID, and so does its index.
QString ExchangeSchemaSql()
{
    static const QString sql = [] {
        // Matches STYLE_ID together with its type and constraints up to the next comma or closing
        // parenthesis, so the whole column definition is replaced.
        static const QRegularExpression styleColumn(QStringLiteral(R"(\bSTYLE_ID\b[^,)]*)"));
        static const QRegularExpression styleIndexed(QStringLiteral(R"(\bSTYLE_ID\b)"));
        Database db = Database::openMemory();
        apply(db, MainSchemaSql());
        QStringList statements;
        // Rows whose sql is NULL, as for SQLite's automatic indexes, are left out. Tables sort
        // before indexes (type = 'index' is false first), each group in creation order, so every
        // index follows its table.
        Statement s = db.query(QStringLiteral("SELECT type, tbl_name, sql FROM sqlite_master WHERE sql IS NOT NULL "
                                              "AND type IN ('table', 'index') "
                                              "AND upper(substr(tbl_name, 1, 6)) = 'RECIPE' "
                                              "ORDER BY type = 'index', rowid"));
        static const QRegularExpression nameKeyColumn(QStringLiteral(R"(,\s*NAME_KEY\b[^,)]*)"));
        while (s.next()) {
            QString statement = s.text(2);
            // The name key is the main database's own look-up column, filled by its
            // triggers; an exchange file carries the names alone.
            if (statement.contains(QLatin1String("NAME_KEY"))) {
                if (s.text(0) == QLatin1String("index"))
                    continue;
                statement.remove(nameKeyColumn);
            }
            if (s.text(1) == QLatin1String("RECIPES")) {
                const bool table = s.text(0) == QLatin1String("table");
                // Stops with an internal error when the main schema no longer has the column this
                // derivation replaces.
                if (table && !statement.contains(styleColumn))
                    throw DbError(SQLITE_INTERNAL, QStringLiteral("Schema.ExchangeSchemaSql"),
                                  QStringLiteral("RECIPES has no STYLE_ID column"));
                statement.replace(table ? styleColumn : styleIndexed,
                                  table ? QStringLiteral("STYLE_NAME TEXT DEFAULT '' COLLATE NOCASE")
                                        : QStringLiteral("STYLE_NAME"));
            }
            // sqlite_master keeps each statement without its closing semicolon, so one is added.
            statements << statement + QLatin1Char(';');
        }
        return statements.join(QLatin1Char('\n'));
    }();
    return sql;
}

QStringList MainSchemaTables()
{
    return tablesOf(MainSchemaSql());
}
QStringList ExchangeSchemaTables()
{
    return tablesOf(ExchangeSchemaSql());
}

Database CreateDatabaseFromSchema(const QString &path)
{
    return createFile(path, MainSchemaSql(), "CreateDatabaseFromSchema", MainSchemaVersion);
}

Database CreateExchangeFile(const QString &path)
{
    return createFile(path, ExchangeSchemaSql(), "CreateExchangeFile");
}

void ApplyMainSchema(Database &db)
{
    apply(db, MainSchemaSql(), MainSchemaVersion);
}
void ApplyMainSchema(Database &db, const QString &sql)
{
    apply(db, sql, MainSchemaVersion);
}
void ApplyExchangeSchema(Database &db)
{
    apply(db, ExchangeSchemaSql());
}

void AddNameKeyTriggers(Database &db)
{
    QStringList keyed;
    // Every table of the file with a NAME_KEY column is collected, whatever its name.
    Statement tables = db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    while (tables.next()) {
        const QString table = tables.text(0);
        if (db.columnNames(table).contains(QStringLiteral("NAME_KEY")))
            keyed << table;
    }
    // The listing statement is released before the triggers are created, so no read of
    // sqlite_master is still open while the schema changes.
    tables = Statement();
    // Table names come from the file's own schema and are quoted as identifiers.
    static const char *const kTriggers[][2] = {
        {"INSERT", "AFTER INSERT ON"},
        {"UPDATE", "AFTER UPDATE OF NAME ON"},
    };
    for (const QString &table : keyed) {
        for (const auto &trigger : kTriggers) {
            // Each keyed table gets two triggers, one after an insert and one after an update of
            // NAME, each setting that row's NAME_KEY from NAMEKEY(NEW.NAME). The connection must
            // provide the NAMEKEY function when they fire. IF NOT EXISTS lets apply run again on a
            // file that has them.
            db.exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS \"%1_NAME_KEY_%2\" %3 \"%1\" BEGIN "
                                   "UPDATE \"%1\" SET NAME_KEY = NAMEKEY(NEW.NAME) WHERE rowid = NEW.rowid; END")
                        .arg(table, QLatin1String(trigger[0]), QLatin1String(trigger[1])));
        }
    }
}

void CheckMainSchema(Database &db, const QStringList &notYetAdded)
{
    for (const QString &table : MainSchemaTables()) {
        const QStringList present = db.columnNames(table);
        // A table for which no columns are reported is taken as absent, and the file as not the
        // program's database.
        if (present.isEmpty())
            throw AppError(ErrorCode::DamagedDatabase, QStringLiteral("CheckMainSchema"),
                           QStringLiteral("It is not a Maltwright database (it has no table %1).").arg(table));
        for (const QString &column : mainColumns().value(table)) {
            // Columns match without regard to case, and those named in notYetAdded may be missing.
            // Columns beyond the main schema's are allowed.
            if (!present.contains(column, Qt::CaseInsensitive) && !notYetAdded.contains(column))
                throw AppError(
                    ErrorCode::DamagedDatabase, QStringLiteral("CheckMainSchema"),
                    QStringLiteral("The database is damaged: table %1 has no column %2.").arg(table, column));
        }
    }
}
