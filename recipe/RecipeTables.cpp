#include "recipe/RecipeTables.h"

#include "platform/Database.h"
#include "platform/NumberText.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>

#include <cmath>
#include <limits>
#include <set>
#include <utility>

namespace {

using K = RecipeColumnKind;

const std::vector<RecipeColumn> &MainRecipesColumns()
{
    static const std::vector<RecipeColumn> columns = {
        {"NAME", K::Text},
        {"STYLE_ID", K::Integer},
        {"FOLDER_ID", K::Integer},
        {"CREATED_WHEN", K::TimeStamp},
        {"MODIFIED_WHEN", K::TimeStamp},
        {"BV", K::Text},
        {"BV_DATA", K::Number},
        {"TV", K::Text},
        {"TV_DATA", K::Number},
        {"DILUTIONS", K::Text},
        {"DILUTIONS_DATA", K::Number},
        {"FV", K::Text},
        {"FV_DATA", K::Number},
        {"BG", K::Text},
        {"BG_DATA", K::Number},
        {"OG", K::Text},
        {"OG_DATA", K::Number},
        {"FG", K::Text},
        {"FG_DATA", K::Number},
        {"ABV", K::Text},
        {"COLOR", K::Text},
        {"IBU", K::Text},
        {"NOTES", K::Text},
        {"NUMBATCHES", K::Text},
        {"GRAIN_EXTRACT", K::Text},
        {"GRAIN_EXTRACT_DATA", K::Number},
        {"IBU_METHOD", K::Integer},
        {"HOP_EXTRACT", K::Text},
        {"HOP_EXTRACT_DATA", K::Number},
        {"BOTTLED", K::Boolean},
        {"KEG_PSI", K::Text},
        {"KEG_PSI_DATA", K::Number},
        {"KEG_VOLS", K::Number},
        {"TEMPERATURE", K::Text},
        {"TEMPERATURE_DATA", K::Number},
        {"CO2_VOLS", K::Text},
        {"SRC_PROFILE_NAME", K::Text},
        {"SRC_CA", K::Number},
        {"SRC_CO3", K::Number},
        {"SRC_CL", K::Number},
        {"SRC_MG", K::Number},
        {"SRC_NA", K::Number},
        {"SRC_SO4", K::Number},
        {"TRG_PROFILE_NAME", K::Text},
        {"TRG_CA", K::Number},
        {"TRG_CO3", K::Number},
        {"TRG_CL", K::Number},
        {"TRG_MG", K::Number},
        {"TRG_NA", K::Number},
        {"TRG_SO4", K::Number},
    };
    return columns;
}

const std::vector<RecipeColumn> &ExchangeRecipesColumns()
{
    static const std::vector<RecipeColumn> columns = [] {
        std::vector<RecipeColumn> c = MainRecipesColumns();
        c[rcSTYLE_ID] = {"STYLE_NAME", K::Text};
        return c;
    }();
    return columns;
}

// Column names are quoted: WHEN is a keyword.
QString ColumnList(const std::vector<RecipeColumn> &columns, const QString &prefix = QString())
{
    // The column tables never change: each list is made once (a transfer asks for them
    // for every recipe).
    static QHash<QPair<const void *, QString>, QString> made;
    const QPair<const void *, QString> key(&columns, prefix);
    if (const auto it = made.constFind(key); it != made.cend())
        return *it;
    QStringList names;
    if (!prefix.isEmpty())
        names << prefix;
    for (const RecipeColumn &c : columns)
        names << QLatin1Char('"') + QLatin1String(c.Name) + QLatin1Char('"');
    return *made.insert(key, names.join(QStringLiteral(", ")));
}

QString RecipeLabel(const RecipeRecord &record)
{
    const QVariant name = record[rcNAME];
    return name.isNull() ? QStringLiteral("(ID %1)").arg(record.Id)
                         : QStringLiteral("'%1'").arg(ShortPiece(name.toString()));
}

[[noreturn]] void Refuse(const RecipeRecord &record, const QString &where, const QString &what)
{
    throw RecipeDataError(QStringLiteral("RecipeTables"), RecipeLabel(record), where + QLatin1Char(' ') + what);
}

bool IsNumberType(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
        return true;
    default:
        return false;
    }
}

// Brings a value to the form of its kind; false when it cannot be.
bool Normalise(QVariant &value, RecipeColumnKind kind)
{
    if (value.isNull())
        return true;
    switch (kind) {
    case K::Text:
        if (value.typeId() == QMetaType::QByteArray)
            return false;
        if (value.typeId() == QMetaType::Double)
            value = NumberText::Shortest(value.toDouble());
        else if (value.typeId() != QMetaType::QString)
            value = value.toString();
        return true;
    case K::Number: {
        double d = 0;
        if (IsNumberType(value))
            d = value.toDouble();
        else if (value.typeId() != QMetaType::QString || !NumberText::TryParse(value.toString(), d))
            return false;
        if (!std::isfinite(d))
            return false;
        value = d;
        return true;
    }
    case K::Integer: {
        double d = 0;
        if (IsNumberType(value))
            d = value.toDouble();
        else if (value.typeId() != QMetaType::QString || !NumberText::TryParse(value.toString(), d))
            return false;
        if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<qint32>::min()
            || d > std::numeric_limits<qint32>::max())
            return false;
        value = qint64(d);
        return true;
    }
    case K::Boolean: {
        if (value.typeId() == QMetaType::Bool)
            return true;
        if (IsNumberType(value)) {
            value = value.toDouble() != 0.0;
            return true;
        }
        const QString t = value.toString().trimmed();
        if (t.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0) {
            value = true;
            return true;
        }
        if (t.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) {
            value = false;
            return true;
        }
        double d = 0;
        if (!NumberText::TryParse(t, d))
            return false;
        value = d != 0.0;
        return true;
    }
    case K::TimeStamp: {
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().isValid();
        if (value.typeId() != QMetaType::QString)
            return false;
        if (value.toString().trimmed().isEmpty()) {
            value = QVariant();
            return true;
        }
        const QDateTime when = ParseDbTimeStamp(value.toString());
        if (!when.isValid())
            return false;
        value = when;
        return true;
    }
    }
    return false;
}

QString Shown(const QVariant &v)
{
    // Only the start of a long byte string is converted.
    if (v.typeId() == QMetaType::QByteArray) {
        const QByteArray bytes = v.toByteArray();
        const QString start = QString::fromUtf8(bytes.left(160));
        return QStringLiteral("'%1'").arg(ShortPiece(bytes.size() > 160 ? start + QStringLiteral("...") : start));
    }
    return QStringLiteral("'%1'").arg(ShortPiece(v.toString()));
}

QString KindWord(RecipeColumnKind kind)
{
    switch (kind) {
    case K::Number:
        return QStringLiteral("a number");
    case K::Integer:
        return QStringLiteral("a whole number");
    case K::Boolean:
        return QStringLiteral("TRUE or FALSE");
    case K::TimeStamp:
        return QStringLiteral("a date and time");
    case K::Text:
        break;
    }
    return QStringLiteral("text");
}

void CheckRange(const RecipeRecord &record, const QString &where, const char *column, const QVariant &value, qint64 lo,
                qint64 hi)
{
    if (value.isNull())
        return;
    const qint64 v = value.toLongLong();
    if (v < lo || v > hi)
        Refuse(record, where,
               QStringLiteral("has %1 %2, outside %3 to %4.").arg(QLatin1String(column)).arg(v).arg(lo).arg(hi));
}

QVariant BindForm(const QVariant &v)
{
    if (v.isNull())
        return QVariant();
    if (v.typeId() == QMetaType::Bool)
        return QVariant(qint64(v.toBool() ? 1 : 0));
    if (v.typeId() == QMetaType::QDateTime)
        return DbTimeStamp(v.toDateTime());
    return v;
}

QString ChildOrder(RecipeChildTable table)
{
    return table == ctGrains ? QStringLiteral(" ORDER BY \"GRAIN\" DESC, \"ROW_ID\" DESC")
                             : QStringLiteral(" ORDER BY \"ROW_ID\" DESC");
}

} // namespace

RecipeRecord::RecipeRecord() : Header(size_t(rcRecipesColumnCount)) {}

RecipeRow &RecipeRecord::AddRow(RecipeChildTable table)
{
    std::vector<RecipeRow> &rows = Rows[size_t(table)];
    rows.emplace_back(ChildColumns(table).size());
    return rows.back();
}

const std::vector<RecipeColumn> &RecipesColumns(RecipeStore store)
{
    return store == RecipeStore::Exchange ? ExchangeRecipesColumns() : MainRecipesColumns();
}

const std::vector<RecipeColumn> &ChildColumns(RecipeChildTable table)
{
    static const std::array<std::vector<RecipeColumn>, ctChildTableCount> columns = {{
        {{"GRAIN", K::Boolean},
         {"ROW_ID", K::Integer},
         {"NAME", K::Text},
         {"AMOUNT", K::Text},
         {"AMOUNT_DATA", K::Number},
         {"PPG", K::Text},
         {"PPG_DATA", K::Number},
         {"COLOR", K::Text},
         {"COLOR_DATA", K::Number}},
        {{"ROW_ID", K::Integer},
         {"NAME", K::Text},
         {"HOP_FORM", K::Integer},
         {"HOP_SOCK", K::Boolean},
         {"AMOUNT", K::Text},
         {"AMOUNT_DATA", K::Text},
         {"AA", K::Text},
         {"AA_DATA", K::Number},
         {"DURATION", K::Text},
         {"DURATION_DATA", K::Number},
         {"DRY", K::Boolean}},
        {{"ROW_ID", K::Integer},
         {"NAME", K::Text},
         {"AMOUNT", K::Text},
         {"AMOUNT_DATA", K::Number},
         {"CA", K::Number},
         {"CO3", K::Number},
         {"CL", K::Number},
         {"MG", K::Number},
         {"NA", K::Number},
         {"SO4", K::Number}},
        {{"ROW_ID", K::Integer},
         {"NAME", K::Text},
         {"FERMENT", K::Text},
         {"FERMENT_DATA", K::Number},
         {"AMOUNT", K::Text},
         {"AMOUNT_DATA", K::Number}},
        {{"ROW_ID", K::Integer}, {"NAME", K::Text}, {"AMOUNT", K::Text}, {"DURATION", K::Text}, {"WHEN", K::Text}},
        {{"ROW_ID", K::Integer}, {"LOGDATE", K::Text}, {"ACTION", K::Text}, {"NOTES", K::Text}},
    }};
    return columns[size_t(table)];
}

QString ChildTableName(RecipeChildTable table)
{
    static const char *const names[ctChildTableCount] = {"RECIPE_GRAINS", "RECIPE_HOPS",     "RECIPE_SALTS",
                                                         "RECIPE_SUGARS", "RECIPE_ADJUNCTS", "RECIPE_LOG"};
    return QLatin1String(names[table]);
}

std::optional<qint64> FindRecipeId(Database &db, const QString &name, RecipeStore store)
{
    // An exchange file has no name-key column: its few names are keyed as they are read.
    const QVariant id =
        db.scalar(store == RecipeStore::Main
                      ? QStringLiteral("SELECT ID FROM RECIPES WHERE NAME_KEY = ?1")
                      : QStringLiteral("SELECT ID FROM RECIPES WHERE NAMEKEY(NAME) = ?1 ORDER BY ID LIMIT 1"),
                  NameKey(name));
    if (id.isNull())
        return std::nullopt;
    return id.toLongLong();
}

std::optional<QString> StoredRecipeName(Database &db, qint64 id)
{
    const QVariant name = db.scalar(QStringLiteral("SELECT NAME FROM RECIPES WHERE ID = ?1"), id);
    if (name.isNull())
        return std::nullopt;
    return name.toString();
}

void ValidateRecipeRecord(RecipeRecord &record, RecipeStore store)
{
    const std::vector<RecipeColumn> &columns = RecipesColumns(store);
    if (record.Header.size() != columns.size())
        Refuse(record, QStringLiteral("RECIPES"), QStringLiteral("has the wrong number of columns."));
    for (size_t c = 0; c < columns.size(); ++c) {
        if (!Normalise(record.Header[c], columns[c].Kind))
            Refuse(record, QStringLiteral("RECIPES"),
                   QStringLiteral("has %1 in %2, which is not %3.")
                       .arg(Shown(record.Header[c]), QLatin1String(columns[c].Name), KindWord(columns[c].Kind)));
    }
    // IBU_METHOD may hold any whole number: one outside 0 to 2 selects no method.

    for (int t = 0; t < ctChildTableCount; ++t) {
        const auto table = RecipeChildTable(t);
        const std::vector<RecipeColumn> &childColumns = ChildColumns(table);
        const int rowIdColumn = table == ctGrains ? int(gcROW_ID) : 0;
        // Each grid numbers its rows once (grain and extract rows apart): a second row
        // with the same number would be lost on loading.
        std::set<std::pair<bool, qint64>> rowIds;
        int index = 0;
        for (RecipeRow &row : record.Rows[size_t(t)]) {
            ++index;
            const QString where = QStringLiteral("%1 row %2").arg(ChildTableName(table)).arg(index);
            if (row.size() != childColumns.size())
                Refuse(record, where, QStringLiteral("has the wrong number of columns."));
            for (size_t c = 0; c < childColumns.size(); ++c) {
                if (!Normalise(row[c], childColumns[c].Kind))
                    Refuse(
                        record, where,
                        QStringLiteral("has %1 in %2, which is not %3.")
                            .arg(Shown(row[c]), QLatin1String(childColumns[c].Name), KindWord(childColumns[c].Kind)));
            }
            if (row[size_t(rowIdColumn)].isNull())
                Refuse(record, where, QStringLiteral("has no ROW_ID."));
            CheckRange(record, where, "ROW_ID", row[size_t(rowIdColumn)], 0, RecipeMaxRowId);
            if (table == ctGrains && row[gcGRAIN].isNull())
                Refuse(record, where, QStringLiteral("has no GRAIN flag."));
            const qint64 rowId = row[size_t(rowIdColumn)].toLongLong();
            if (!rowIds.insert({table == ctGrains && row[gcGRAIN].toBool(), rowId}).second)
                Refuse(record, where, QStringLiteral("has ROW_ID %1, as an earlier row has.").arg(rowId));
            if (table == ctHops)
                CheckRange(record, where, "HOP_FORM", row[hcHOP_FORM], 0, 2);
        }
    }
}

std::optional<RecipeRecord> ReadRecipe(Database &db, const QString &name, RecipeStore store)
{
    const std::optional<qint64> id = FindRecipeId(db, name, store);
    if (!id)
        return std::nullopt;
    return ReadRecipeById(db, *id, store);
}

std::optional<RecipeRecord> ReadRecipeById(Database &db, qint64 id, RecipeStore store)
{
    RecipeRecord record;
    record.Id = id;
    const std::vector<RecipeColumn> &columns = RecipesColumns(store);
    {
        Statement s = db.query(QStringLiteral("SELECT %1 FROM RECIPES WHERE ID = ?1").arg(ColumnList(columns)), id);
        if (!s.next())
            return std::nullopt;
        for (int c = 0; c < int(columns.size()); ++c)
            record.Header[size_t(c)] = s.value(c);
    }
    for (int t = 0; t < ctChildTableCount; ++t) {
        const auto table = RecipeChildTable(t);
        const std::vector<RecipeColumn> &childColumns = ChildColumns(table);
        Statement s = db.query(QStringLiteral("SELECT %1 FROM %2 WHERE RECIPE_ID = ?1%3")
                                   .arg(ColumnList(childColumns), ChildTableName(table), ChildOrder(table)),
                               id);
        while (s.next()) {
            RecipeRow &row = record.AddRow(table);
            for (int c = 0; c < int(childColumns.size()); ++c)
                row[size_t(c)] = s.value(c);
        }
    }
    ValidateRecipeRecord(record, store);
    return record;
}

qint64 InsertRecipe(Database &db, RecipeRecord record, RecipeStore store)
{
    ValidateRecipeRecord(record, store);
    if (record[rcNAME].toString().isEmpty())
        Refuse(record, QStringLiteral("RECIPES"), QStringLiteral("has no name."));

    const std::vector<RecipeColumn> &columns = RecipesColumns(store);
    Statement insert = db.prepare(QStringLiteral("INSERT INTO RECIPES (%1) VALUES (%2)")
                                      .arg(ColumnList(columns), Placeholders(int(columns.size()))));
    for (int c = 0; c < int(columns.size()); ++c)
        insert.bind(c + 1, BindForm(record.Header[size_t(c)]));
    insert.run();
    const qint64 id = db.lastInsertId();

    for (int t = 0; t < ctChildTableCount; ++t) {
        const auto table = RecipeChildTable(t);
        const std::vector<RecipeRow> &rows = record.Rows[size_t(t)];
        if (rows.empty())
            continue;
        const std::vector<RecipeColumn> &childColumns = ChildColumns(table);
        Statement s = db.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                     .arg(ChildTableName(table), ColumnList(childColumns, QStringLiteral("RECIPE_ID")),
                                          Placeholders(int(childColumns.size()) + 1)));
        for (const RecipeRow &row : rows) {
            s.bind(1, id);
            for (int c = 0; c < int(childColumns.size()); ++c)
                s.bind(c + 2, BindForm(row[size_t(c)]));
            s.run();
        }
    }
    return id;
}

void DeleteRecipeById(Database &db, qint64 id)
{
    // Seven statements, one change: all of them or none (a savepoint inside a caller's).
    Transaction tx(db);
    db.run(QStringLiteral("DELETE FROM RECIPES WHERE ID = ?1"), id);
    for (int t = 0; t < ctChildTableCount; ++t)
        db.run(QStringLiteral("DELETE FROM %1 WHERE RECIPE_ID = ?1").arg(ChildTableName(RecipeChildTable(t))), id);
    tx.commit();
}

std::optional<QString> DeleteRecipeRecords(Database &db, const QString &name)
{
    Transaction tx(db);
    Statement s = db.query(QStringLiteral("SELECT ID, NAME FROM RECIPES WHERE NAME_KEY = ?1"), NameKey(name));
    if (!s.next())
        return std::nullopt;
    const qint64 id = s.integer(0);
    const QString stored = s.text(1);
    s = Statement();
    DeleteRecipeById(db, id);
    tx.commit();
    return stored;
}
