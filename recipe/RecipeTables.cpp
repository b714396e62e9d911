/*
 * Holds the column tables of RECIPES and the six child tables, and reads, checks, inserts and
 * deletes one recipe through them. Reading selects the header row by ID, then each child table's
 * rows by RECIPE_ID, and validates the whole record before returning it. Inserting validates the
 * same way and then binds each value in column order. Validation brings every value to its
 * column's kind and throws RecipeDataError, worded as the recipe window would name the value. The
 * rc, gc, hc and similar enum indices address both the column tables and the values of a record,
 * so the two orders must stay in step.
 */
#include "recipe/RecipeTables.h"

#include "platform/Database.h"
#include "platform/NumberText.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <utility>

namespace {

using K = RecipeColumnKind;

// Entries must stay in RecipesColumn order: rcNAME and the other indices address both this table
// and RecipeRecord::Header, and the order is also the SELECT and INSERT column order.
const std::vector<RecipeColumn> &MainRecipesColumns()
{
    static const std::vector<RecipeColumn> columns = {
        {"NAME", K::Text, "name"},
        {"STYLE_ID", K::Integer, "style"},
        {"FOLDER_ID", K::Integer, "folder"},
        {"CREATED_WHEN", K::TimeStamp, "creation time"},
        {"MODIFIED_WHEN", K::TimeStamp, "time of last save"},
        {"BV", K::Text, "boil volume"},
        {"BV_DATA", K::Number, "boil volume"},
        {"TV", K::Text, "total volume"},
        {"TV_DATA", K::Number, "total volume"},
        {"DILUTIONS", K::Text, "dilution additions"},
        {"DILUTIONS_DATA", K::Number, "dilution additions"},
        {"FV", K::Text, "final volume"},
        {"FV_DATA", K::Number, "final volume"},
        {"BG", K::Text, "boil gravity"},
        {"BG_DATA", K::Number, "boil gravity"},
        {"OG", K::Text, "original gravity"},
        {"OG_DATA", K::Number, "original gravity"},
        {"FG", K::Text, "finished gravity"},
        {"FG_DATA", K::Number, "finished gravity"},
        {"ABV", K::Text, "alcohol content"},
        {"COLOR", K::Text, "color"},
        {"IBU", K::Text, "IBUs"},
        {"NOTES", K::Text, "notes"},
        {"NUMBATCHES", K::Text, "number of batches"},
        {"GRAIN_EXTRACT", K::Text, "extraction rate"},
        {"GRAIN_EXTRACT_DATA", K::Number, "extraction rate"},
        {"IBU_METHOD", K::Integer, "IBU method"},
        {"HOP_EXTRACT", K::Text, "extraction constant"},
        {"HOP_EXTRACT_DATA", K::Number, "extraction constant"},
        {"BOTTLED", K::Boolean, "packaging method", "bottling or kegging"},
        {"KEG_PSI", K::Text, "keg pressure"},
        {"KEG_PSI_DATA", K::Number, "keg pressure"},
        {"KEG_VOLS", K::Number, "keg CO2 volumes"},
        {"TEMPERATURE", K::Text, "temperature"},
        {"TEMPERATURE_DATA", K::Number, "temperature"},
        {"CO2_VOLS", K::Text, "CO2 amount"},
        {"SRC_PROFILE_NAME", K::Text, "source water profile"},
        {"SRC_CA", K::Number, "source water calcium"},
        {"SRC_CO3", K::Number, "source water carbonate"},
        {"SRC_CL", K::Number, "source water chloride"},
        {"SRC_MG", K::Number, "source water magnesium"},
        {"SRC_NA", K::Number, "source water sodium"},
        {"SRC_SO4", K::Number, "source water sulfate"},
        {"TRG_PROFILE_NAME", K::Text, "target water profile"},
        {"TRG_CA", K::Number, "target water calcium"},
        {"TRG_CO3", K::Number, "target water carbonate"},
        {"TRG_CL", K::Number, "target water chloride"},
        {"TRG_MG", K::Number, "target water magnesium"},
        {"TRG_NA", K::Number, "target water sodium"},
        {"TRG_SO4", K::Number, "target water sulfate"},
    };
    return columns;
}

const std::vector<RecipeColumn> &ExchangeRecipesColumns()
{
    // A copy of the main table with only the style slot swapped, so every rc index keeps its
    // place; the style is then read and checked as text rather than as an integer.
    static const std::vector<RecipeColumn> columns = [] {
        std::vector<RecipeColumn> c = MainRecipesColumns();
        c[rcSTYLE_ID] = {"STYLE_NAME", K::Text, "style"};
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
    // Keyed by the table's address plus the prefix. This works because every table handed in is a
    // function-local static that lives for the whole program.
    const QPair<const void *, QString> key(&columns, prefix);
    if (const auto it = made.constFind(key); it != made.cend())
        return *it;
    QStringList names;
    if (!prefix.isEmpty())
        names << prefix;
    for (const RecipeColumn &c : columns)
        names << QLatin1Char('"') + QLatin1String(c.Name) + QLatin1Char('"');
    // The prefix goes in unquoted, ahead of the quoted names: "RECIPE_ID" with the salts table
    // gives RECIPE_ID, "ROW_ID", "NAME", ... The stored list is returned.
    return *made.insert(key, names.join(QStringLiteral(", ")));
}

// Names the recipe in a refusal: by its ID, e.g. "(ID 12)", when NAME is null, otherwise by its
// quoted name as ShortPiece gives it.
QString RecipeLabel(const RecipeRecord &record)
{
    const QVariant name = record[rcNAME];
    return name.isNull() ? QStringLiteral("(ID %1)").arg(record.Id)
                         : QStringLiteral("'%1'").arg(ShortPiece(name.toString()));
}

// The sentence becomes the error's detail and the label its recipe part. Being noreturn, callers
// can go on after a Refuse call without an else branch.
[[noreturn]] void Refuse(const RecipeRecord &record, const QString &sentence)
{
    throw RecipeDataError(QStringLiteral("RecipeTables"), RecipeLabel(record), sentence);
}

// Only QVariant's numeric types count; a string of digits or a bool does not.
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
    // Null passes every kind. Callers that need a value test isNull afterwards and refuse with
    // Missing.
    if (value.isNull())
        return true;
    switch (kind) {
    case K::Text:
        // A byte string is not accepted as text, since it cannot be shown as the window's text.
        if (value.typeId() == QMetaType::QByteArray)
            return false;
        // A double in a text column is rewritten as text with NumberText::Shortest; any other
        // non-string type is converted with toString.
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
        // TryParse may accept infinity or NaN spellings, and numeric types may hold them, so every
        // non-finite result is refused here.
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
        // Must be whole and within the qint32 range, although it is kept as qint64: 3.0 or "3"
        // becomes 3, while 2.5 is refused.
        if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<qint32>::min()
            || d > std::numeric_limits<qint32>::max())
            return false;
        value = qint64(d);
        return true;
    }
    // Accepts a bool, any number (non-zero is true), TRUE or FALSE in any case with surrounding
    // blanks, or text that parses as a number: " true " gives true and "0" gives false.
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
        // Blank text counts as no time stamp and becomes null rather than a refusal.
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
    // Reached only by a kind value outside the enum, which is refused.
    return false;
}

QString Shown(const QVariant &v)
{
    // Only the start of a long byte string is converted.
    if (v.typeId() == QMetaType::QByteArray) {
        // Only the first 160 bytes are decoded, and "..." marks that there were more.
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
        return QStringLiteral("yes or no");
    case K::TimeStamp:
        return QStringLiteral("a date and time");
    case K::Text:
        break;
    }
    return QStringLiteral("text");
}

// The refusals, in the recipe window's words: where (a place such as "The malt on row 2"),
// which value, and what it should be.
QString Unusable(const QString &place, const QString &shown, const RecipeColumn &column, const QString &valid = {})
{
    // Precedence runs from the caller's words to the column's Valid to the kind word. For example:
    // "The hop on row 3 has '5' as its hop form, which is not Pellet, Plug or Leaf."
    const QString should = !valid.isEmpty()          ? valid
                           : column.Valid != nullptr ? QString::fromUtf8(column.Valid)
                                                     : KindWord(column.Kind);
    return QStringLiteral("%1 has %2 as its %3, which is not %4.")
        .arg(place, shown, QString::fromUtf8(column.Words), should);
}

QString Missing(const QString &place, const RecipeColumn &column)
{
    // For example: "The recipe has no name."
    return QStringLiteral("%1 has no %2.").arg(place, QString::fromUtf8(column.Words));
}

// Brings a value to its column's kind, or refuses the recipe; place() names where it
// stands (worded only for a refusal).
template <typename PlaceWords>
void Check(const RecipeRecord &record, const PlaceWords &place, QVariant &value, const RecipeColumn &column)
{
    // place is called only on a refusal, so the row's words are built only when something fails.
    if (!Normalise(value, column.Kind))
        Refuse(record, Unusable(place(), Shown(value), column));
}

// Each child table, and what the recipe window calls one of its rows; RECIPE_GRAINS holds
// the malts and, flagged GRAIN false, the extracts.
struct ChildTableWords {
    const char *Name;
    const char *Item;
    // Null for tables without a GRAIN flag; only RECIPE_GRAINS has one.
    const char *UnflaggedItem;
};
// Indexed by RecipeChildTable, so the entries must follow that enum's order.
constexpr ChildTableWords kChildTables[ctChildTableCount] = {
    {"RECIPE_GRAINS", "malt", "extract"},         {"RECIPE_HOPS", "hop", nullptr},
    {"RECIPE_SALTS", "water treatment", nullptr}, {"RECIPE_SUGARS", "priming sugar", nullptr},
    {"RECIPE_ADJUNCTS", "adjunct", nullptr},      {"RECIPE_LOG", "brew log entry", nullptr},
};

// A row of the table: one of its list where the GRAIN flag is known, else of either.
QString ItemWords(RecipeChildTable table, std::optional<bool> flag)
{
    const ChildTableWords &w = kChildTables[table];
    if (w.UnflaggedItem == nullptr)
        return QString::fromUtf8(w.Item);
    // With the flag unknown, the grains table gives "malt or extract".
    if (!flag)
        return QStringLiteral("%1 or %2").arg(QString::fromUtf8(w.Item), QString::fromUtf8(w.UnflaggedItem));
    return QString::fromUtf8(*flag ? w.Item : w.UnflaggedItem);
}

// "The malt on row 2" with the row as its list shows it, or "A malt" ("An adjunct") for
// a row that cannot be placed.
QString Place(const QString &item, std::optional<qint64> shownRow = std::nullopt)
{
    if (shownRow)
        return QStringLiteral("The %1 on row %2").arg(item).arg(*shownRow);
    // Picks the article from the lower-case first letter: "An adjunct", "A hop", "A malt or
    // extract".
    const bool vowel = QStringLiteral("aeiou").contains(item.front());
    return (vowel ? QStringLiteral("An ") : QStringLiteral("A ")) + item;
}

// Checks the rows of one child table. First what places a row, its list (the GRAIN flag)
// and its number, then every other value, named by the row as the list shows it: in the
// order of the numbers, gaps closed up.
void ValidateChildRows(RecipeRecord &record, RecipeChildTable table)
{
    const std::vector<RecipeColumn> &columns = ChildColumns(table);
    const bool flagged = table == ctGrains;
    // ROW_ID is column 1 in RECIPE_GRAINS, after GRAIN, and column 0 in every other child table.
    const size_t numberColumn = flagged ? size_t(gcROW_ID) : 0;
    std::vector<RecipeRow> &rows = record.Rows[size_t(table)];
    const auto flagOf = [&](const RecipeRow &row) {
        // Reads GRAIN only after Check has made it a bool.
        return flagged ? std::optional<bool>(row[gcGRAIN].toBool()) : std::nullopt;
    };

    // Index 1 holds malt numbers and index 0 holds extract numbers, plus every row of the
    // unflagged tables.
    std::array<std::vector<qint64>, 2> numbers; // by the flag
    for (RecipeRow &row : rows) {
        const auto eitherList = [&] { return Place(ItemWords(table, std::nullopt)); };
        // Tested first, because every later step indexes the row by column.
        if (row.size() != columns.size())
            Refuse(record, eitherList() + QStringLiteral(" has the wrong number of columns."));
        if (flagged) {
            // GRAIN is settled before the row number, so a refusal about the number can already
            // name the row's list.
            Check(record, eitherList, row[gcGRAIN], columns[gcGRAIN]);
            if (row[gcGRAIN].isNull())
                Refuse(record, Missing(eitherList(), columns[gcGRAIN]));
        }
        const auto itsList = [&] { return Place(ItemWords(table, flagOf(row))); };
        const RecipeColumn &column = columns[numberColumn];
        Check(record, itsList, row[numberColumn], column);
        if (row[numberColumn].isNull())
            Refuse(record, Missing(itsList(), column));
        const qint64 number = row[numberColumn].toLongLong();
        // The stored number is zero-based and the message shows it one-based: a stored 10001 shows
        // as 10002, which is not between 1 and 10001.
        if (number < 0 || number > RecipeMaxRowId)
            Refuse(record, Unusable(itsList(), QString::number(number + 1), column,
                                    QStringLiteral("between 1 and %1").arg(RecipeMaxRowId + 1)));
        numbers[flagOf(row).value_or(false)].push_back(number);
    }
    // Each list numbers its rows once: a second row with the same number would be lost
    // on loading.
    for (const bool flag : {true, false}) {
        std::vector<qint64> &n = numbers[flag];
        std::sort(n.begin(), n.end());
        // The shown row is the duplicate's rank among the distinct numbers. For {0, 2, 2, 5},
        // twice points at the first 2; unique over {0, 2} leaves two elements, giving "row 2".
        // Since nothing before twice repeats, unique reorders nothing.
        if (const auto twice = std::adjacent_find(n.begin(), n.end()); twice != n.end())
            Refuse(record, Place(ItemWords(table, flagged ? std::optional<bool>(flag) : std::nullopt),
                                 std::distance(n.begin(), std::unique(n.begin(), twice + 1)))
                               + QStringLiteral(" is stored twice."));
    }

    // The rest, row by row as the lists show them.
    struct Listed {
        bool Flag;
        qint64 Row;
        RecipeRow *Values;
    };
    std::vector<Listed> order;
    // Each row's shown number is its rank in its list's sorted numbers, so gaps close up: with
    // numbers {3, 7, 20}, the row stored as 7 is "row 2".
    for (RecipeRow &row : rows) {
        const bool flag = flagOf(row).value_or(false);
        const std::vector<qint64> &n = numbers[flag];
        order.push_back(
            {flag, std::lower_bound(n.begin(), n.end(), row[numberColumn].toLongLong()) - n.begin() + 1, &row});
    }
    std::sort(order.begin(), order.end(),
              [](const Listed &a, const Listed &b) { return std::tie(b.Flag, a.Row) < std::tie(a.Flag, b.Row); });
    for (const Listed &listed : order) {
        RecipeRow &row = *listed.Values;
        const auto place = [&] { return Place(ItemWords(table, flagOf(row)), listed.Row); };
        for (size_t c = 0; c < columns.size(); ++c) {
            // The number and GRAIN were checked in the first pass.
            if (c != numberColumn && !(flagged && c == size_t(gcGRAIN)))
                Check(record, place, row[c], columns[c]);
        }
        // Beyond being a whole number, the hop form must be a code from 0 to 2; a null form is
        // allowed.
        if (table == ctHops && !row[hcHOP_FORM].isNull()) {
            const qint64 form = row[hcHOP_FORM].toLongLong();
            if (form < 0 || form > 2)
                Refuse(record, Unusable(place(), QString::number(form), columns[hcHOP_FORM]));
        }
    }
}

// Gives the form a value is bound in: a bool as 1 or 0, a time stamp as DbTimeStamp text, and null
// as an empty QVariant.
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
    // Descending ROW_ID; in RECIPE_GRAINS, GRAIN DESC puts malt rows (1) before extract rows (0).
    return table == ctGrains ? QStringLiteral(" ORDER BY \"GRAIN\" DESC, \"ROW_ID\" DESC")
                             : QStringLiteral(" ORDER BY \"ROW_ID\" DESC");
}

} // namespace

// One null value for each RECIPES column of the main table.
RecipeRecord::RecipeRecord() : Header(size_t(rcRecipesColumnCount)) {}

RecipeRow &RecipeRecord::AddRow(RecipeChildTable table)
{
    std::vector<RecipeRow> &rows = Rows[size_t(table)];
    // The new row holds one null per column of the table. The returned reference lasts only until
    // the next AddRow on the same table, since the vector may reallocate.
    rows.emplace_back(ChildColumns(table).size());
    return rows.back();
}

const std::vector<RecipeColumn> &RecipesColumns(RecipeStore store)
{
    return store == RecipeStore::Exchange ? ExchangeRecipesColumns() : MainRecipesColumns();
}

const std::vector<RecipeColumn> &ChildColumns(RecipeChildTable table)
{
    // Each table's entries must follow its column enum (gc, hc, sc, uc, ac, lc). The hop
    // AMOUNT_DATA is text because it can begin with a unit letter.
    static const std::array<std::vector<RecipeColumn>, ctChildTableCount> columns = {{
        {{"GRAIN", K::Boolean, "kind", "malt or extract"},
         {"ROW_ID", K::Integer, "row"},
         {"NAME", K::Text, "name"},
         {"AMOUNT", K::Text, "amount"},
         {"AMOUNT_DATA", K::Number, "amount"},
         {"PPG", K::Text, "PPG"},
         {"PPG_DATA", K::Number, "PPG"},
         {"COLOR", K::Text, "color"},
         {"COLOR_DATA", K::Number, "color"}},
        {{"ROW_ID", K::Integer, "row"},
         {"NAME", K::Text, "variety"},
         {"HOP_FORM", K::Integer, "hop form", "Pellet, Plug or Leaf"},
         {"HOP_SOCK", K::Boolean, "hop socks mark"},
         {"AMOUNT", K::Text, "amount"},
         {"AMOUNT_DATA", K::Text, "amount"},
         {"AA", K::Text, "alpha acid"},
         {"AA_DATA", K::Number, "alpha acid"},
         {"DURATION", K::Text, "time"},
         {"DURATION_DATA", K::Number, "time"},
         {"DRY", K::Boolean, "dry hopped mark"}},
        {{"ROW_ID", K::Integer, "row"},
         {"NAME", K::Text, "name"},
         {"AMOUNT", K::Text, "amount"},
         {"AMOUNT_DATA", K::Number, "amount"},
         {"CA", K::Number, "calcium"},
         {"CO3", K::Number, "carbonate"},
         {"CL", K::Number, "chloride"},
         {"MG", K::Number, "magnesium"},
         {"NA", K::Number, "sodium"},
         {"SO4", K::Number, "sulfate"}},
        {{"ROW_ID", K::Integer, "row"},
         {"NAME", K::Text, "name"},
         {"FERMENT", K::Text, "fermentable share"},
         {"FERMENT_DATA", K::Number, "fermentable share"},
         {"AMOUNT", K::Text, "amount"},
         {"AMOUNT_DATA", K::Number, "amount"}},
        {{"ROW_ID", K::Integer, "row"},
         {"NAME", K::Text, "name"},
         {"AMOUNT", K::Text, "amount"},
         {"DURATION", K::Text, "time"},
         {"WHEN", K::Text, "when added"}},
        {{"ROW_ID", K::Integer, "row"},
         {"LOGDATE", K::Text, "date"},
         {"ACTION", K::Text, "action"},
         {"NOTES", K::Text, "notes"}},
    }};
    return columns[size_t(table)];
}

QString ChildTableName(RecipeChildTable table)
{
    return QLatin1String(kChildTables[table].Name);
}

std::optional<qint64> FindRecipeId(Database &db, const QString &name, RecipeStore store)
{
    // An exchange file has no name-key column: its few names are keyed as they are read.
    const QVariant id =
        db.scalar(store == RecipeStore::Main
                      ? QStringLiteral("SELECT ID FROM RECIPES WHERE NAME_KEY = ?1")
                      : QStringLiteral("SELECT ID FROM RECIPES WHERE NAMEKEY(NAME) = ?1 ORDER BY ID LIMIT 1"),
                  NameKey(name));
    // A null result means no recipe has the key.
    if (id.isNull())
        return std::nullopt;
    return id.toLongLong();
}

std::optional<QString> StoredRecipeName(Database &db, qint64 id)
{
    const QVariant name = db.scalar(QStringLiteral("SELECT NAME FROM RECIPES WHERE ID = ?1"), id);
    // A null result, whether no row or a NULL name, gives none.
    if (name.isNull())
        return std::nullopt;
    return name.toString();
}

void ValidateRecipeRecord(RecipeRecord &record, RecipeStore store)
{
    const auto recipe = [] { return QStringLiteral("The recipe"); };
    const std::vector<RecipeColumn> &columns = RecipesColumns(store);
    // Checked before the loop, which indexes the header by column.
    if (record.Header.size() != columns.size())
        Refuse(record, recipe() + QStringLiteral(" has the wrong number of columns."));
    // IBU_METHOD may hold any whole number: one outside 0 to 2 selects no method.
    for (size_t c = 0; c < columns.size(); ++c)
        Check(record, recipe, record.Header[c], columns[c]);
    // Child tables are checked in enum order after the header; the first unusable value throws and
    // stops the check.
    for (int t = 0; t < ctChildTableCount; ++t)
        ValidateChildRows(record, RecipeChildTable(t));
}

std::optional<RecipeRecord> ReadRecipe(Database &db, const QString &name, RecipeStore store)
{
    // Finds the recipe by name key, then reads it by ID.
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
        // The block ends the header statement before the child queries run.
        Statement s = db.query(QStringLiteral("SELECT %1 FROM RECIPES WHERE ID = ?1").arg(ColumnList(columns)), id);
        // No row with the ID gives none rather than an error.
        if (!s.next())
            return std::nullopt;
        // Values are copied by position, so the header ends up in column-table order.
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
            // Rows arrive in ChildOrder, and AddRow keeps that order.
            RecipeRow &row = record.AddRow(table);
            for (int c = 0; c < int(childColumns.size()); ++c)
                row[size_t(c)] = s.value(c);
        }
    }
    // Validation runs only once everything is read; a refusal throws and the partly built record
    // is dropped.
    ValidateRecipeRecord(record, store);
    return record;
}

// The record is taken by value, so normalising it changes this copy and not the caller's record.
qint64 InsertRecipe(Database &db, RecipeRecord record, RecipeStore store)
{
    ValidateRecipeRecord(record, store);
    // Checked after normalising; a null name reads as empty here and is refused too.
    if (record[rcNAME].toString().isEmpty())
        Refuse(record, Missing(QStringLiteral("The recipe"), RecipesColumns(store)[rcNAME]));

    const std::vector<RecipeColumn> &columns = RecipesColumns(store);
    Statement insert = db.prepare(QStringLiteral("INSERT INTO RECIPES (%1) VALUES (%2)")
                                      .arg(ColumnList(columns), Placeholders(int(columns.size()))));
    for (int c = 0; c < int(columns.size()); ++c)
        insert.bind(c + 1, BindForm(record.Header[size_t(c)]));
    insert.run();
    // The new RECIPES ID becomes RECIPE_ID for every child row written below.
    const qint64 id = db.lastInsertId();

    for (int t = 0; t < ctChildTableCount; ++t) {
        const auto table = RecipeChildTable(t);
        const std::vector<RecipeRow> &rows = record.Rows[size_t(t)];
        // A table with no rows gets no prepared statement.
        if (rows.empty())
            continue;
        const std::vector<RecipeColumn> &childColumns = ChildColumns(table);
        // RECIPE_ID leads the column list, so there is one extra placeholder: it is bound at 1 and
        // the row's values from 2.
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
    // Resetting the statement ends the SELECT before the deletes run on the same connection.
    s = Statement();
    // Runs its own transaction nested inside tx, so the lookup and both deletes commit together.
    DeleteRecipeById(db, id);
    tx.commit();
    // Returns the name as it was stored, which may differ in case or surrounding blanks from the
    // name asked for.
    return stored;
}
