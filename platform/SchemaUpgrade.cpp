#include "platform/SchemaUpgrade.h"

#include "platform/Schema.h"

#include <QHash>

#include <sqlite3.h>

namespace {

// One step from the version below to Version. NewColumns are the columns the step adds
// to the schema's tables: a file from before the step lacks them and is not damaged.
struct UpgradeStep {
    int Version;
    QStringList NewColumns;
    void (*Apply)(Database &db);
};

void RebuildTables(Database &db);

const std::vector<UpgradeStep> &Steps()
{
    static const std::vector<UpgradeStep> steps = {
        // 1: names on SQLite's own NOCASE with a NAME_KEY for the program, in place of
        //    the program's own collation that other SQLite tools lack.
        {1, {QStringLiteral("NAME_KEY")}, RebuildTables},
    };
    return steps;
}

QString Quoted(const QString &name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

QString OldName(const QString &table)
{
    return table + QStringLiteral("_BEFORE_UPGRADE");
}

// Every table of the schema gets its shipped definition: the old table steps aside, the
// new one is made from the schema, the columns both have are copied (the triggers fill
// NAME_KEY), and the old one goes. AUTOINCREMENT counters keep their values, so an ID is
// still never handed out twice.
void RebuildTables(Database &db)
{
    const QStringList tables = MainSchemaTables();
    QHash<QString, qint64> counters;
    if (db.tableExists(QStringLiteral("sqlite_sequence"))) {
        Statement s = db.query(QStringLiteral("SELECT name, seq FROM sqlite_sequence"));
        while (s.next())
            counters.insert(s.text(0), s.integer(1));
    }

    for (const QString &table : tables) {
        // Their names belong to the new table's indexes and triggers.
        QStringList drops;
        Statement s = db.query(QStringLiteral("SELECT type, name FROM sqlite_master WHERE tbl_name = ?1 "
                                              "AND type IN ('index', 'trigger') AND sql IS NOT NULL"),
                               table);
        while (s.next())
            drops << QStringLiteral("DROP %1 %2").arg(s.text(0).toUpper(), Quoted(s.text(1)));
        s = Statement();
        for (const QString &drop : drops)
            db.exec(drop);
        db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(Quoted(table), Quoted(OldName(table))));
    }

    db.exec(MainSchemaSql());
    AddNameKeyTriggers(db);

    for (const QString &table : tables) {
        const QStringList old = db.columnNames(OldName(table));
        QStringList shared;
        for (const QString &column : db.columnNames(table)) {
            if (old.contains(column, Qt::CaseInsensitive))
                shared << Quoted(column);
        }
        const QString list = shared.join(QStringLiteral(", "));
        try {
            db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3")
                        .arg(Quoted(table), list, Quoted(OldName(table))));
        } catch (const DbError &e) {
            if (e.primaryCode() != SQLITE_CONSTRAINT)
                throw;
            throw AppError(e.number(), QStringLiteral("UpgradeMainSchema"),
                           QStringLiteral("Table %1 holds names that differ only in letter case or in blanks at "
                                          "their ends; rename one of them with the older program first (%2).")
                               .arg(table, e.description()));
        }
        db.exec(QStringLiteral("DROP TABLE %1").arg(Quoted(OldName(table))));
    }

    for (auto it = counters.constBegin(); it != counters.constEnd(); ++it) {
        if (!tables.contains(it.key()))
            continue;
        if (db.run(QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?2) WHERE name = ?1"), it.key(),
                   it.value())
            == 0)
            db.run(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?1, ?2)"), it.key(), it.value());
    }
}

} // namespace

void UpgradeMainSchema(Database &db)
{
    const int version = db.scalar(QStringLiteral("PRAGMA user_version")).toInt();
    if (version > MainSchemaVersion)
        throw AppError(ErrorCode::DamagedDatabase, QStringLiteral("UpgradeMainSchema"),
                       QStringLiteral("The database comes from a newer version of Maltwright (schema version %1; "
                                      "this one reads up to %2).")
                           .arg(version)
                           .arg(MainSchemaVersion));
    if (version == MainSchemaVersion) {
        CheckMainSchema(db);
        return;
    }
    // A file from before a step lacks the columns that the step adds, nothing else.
    QStringList added;
    for (const UpgradeStep &step : Steps()) {
        if (step.Version > version)
            added += step.NewColumns;
    }
    CheckMainSchema(db, added);
    Transaction tx(db);
    for (const UpgradeStep &step : Steps()) {
        if (step.Version > version)
            step.Apply(db);
    }
    db.exec(QStringLiteral("PRAGMA user_version = %1").arg(MainSchemaVersion));
    CheckMainSchema(db);
    tx.commit();
}
