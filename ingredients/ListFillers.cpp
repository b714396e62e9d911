/*
 * Fills an IngredientList from the main database, with one table-driven filler per record kind.
 * Each filler describes its columns as ColumnRule entries. The same entries give the list's
 * captions and widths, the SELECT list and the way each cell's text is made from a row. Filling
 * wraps every fill in the wait cursor and BeginFill/FinishFill, so the list is finished even when
 * a database call throws. Grains and extracts run their own join and insert a header row per grain
 * type; the other kinds go through FillSorted.
 */
#include "ingredients/ListFillers.h"

#include "ingredients/DisplayPatterns.h"
#include "ingredients/IngredientList.h"
#include "ingredients/IngredientServices.h"
#include "ingredients/RecordKinds.h"
#include "platform/Database.h"
#include "platform/NumberText.h"

#include <QGuiApplication>

#include <vector>

namespace {

// A cell kind decides how many statement columns its rule uses: one for Text, Number and TypeWord,
// two for Range.
enum class Cell {
    Text,     // as stored
    Number,   // shortest decimal form
    TypeWord, // style and yeast type codes
    Range,    // column_LO and column_HI by the pattern
};

struct ColumnRule {
    QString caption;
    // Passed on with the caption as the list column's width.
    int widthTwips;
    Cell cell;
    QString column; // a range's columns are column + "_LO" and column + "_HI"
    // Read only for Range cells, by RangeText.
    DisplayPattern pattern = DisplayPattern::Whole;
};

// One fill: the hourglass while it runs, then the default pointer; the rows added are
// shown (and the first selected) also when reading stops with a failure.
class Filling
{
public:
    // The wait cursor is pushed before BeginFill, so it also shows while the columns are rebuilt.
    Filling(IngredientList &list, const std::vector<IngredientList::Column> &columns, bool sorted) : m_list(list)
    {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_list.BeginFill(columns, sorted);
    }
    // This runs on the exception path as well. The loop pops every override cursor on the stack,
    // including any that were pushed before this fill began.
    ~Filling()
    {
        m_list.FinishFill();
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
    // Copying is deleted so that FinishFill runs exactly once per fill.
    Filling(const Filling &) = delete;
    Filling &operator=(const Filling &) = delete;

private:
    IngredientList &m_list;
};

// NULL and any code outside 0 to 4 both show as MissingValue.
QString TypeWord(const Statement &s, int col)
{
    if (s.isNull(col))
        return MissingValue;
    switch (s.integer(col)) {
    case 0:
        return QStringLiteral("Ale");
    case 1:
        return QStringLiteral("Lager");
    case 2:
        return QStringLiteral("Wheat");
    case 3:
        return QStringLiteral("Lactic");
    case 4:
        return QStringLiteral("Wine/Mead/Cider");
    default:
        return MissingValue;
    }
}

// The HI value is read at loCol + 1, which matches the _LO, _HI order that SelectList writes. With
// both values present the text is "lo-hi", each part formatted by the pattern. With only one value
// present, that value alone is shown. With both NULL the cell shows MissingValue.
QString RangeText(const Statement &s, int loCol, DisplayPattern pattern)
{
    const bool lo = !s.isNull(loCol);
    const bool hi = !s.isNull(loCol + 1);
    if (lo && hi)
        return PatternText(s.real(loCol), pattern) + QLatin1Char('-') + PatternText(s.real(loCol + 1), pattern);
    if (hi)
        return PatternText(s.real(loCol + 1), pattern);
    if (lo)
        return PatternText(s.real(loCol), pattern);
    return MissingValue;
}

// The select list for the columns after the name, in column order.
QString SelectList(const std::vector<ColumnRule> &rules)
{
    QStringList columns;
    // The loop starts at 1 because rule 0 is the name, which each caller selects itself. For the
    // style rules it yields "TYPE, OG_LO, OG_HI, FG_LO, …, WATER_PROFILE".
    for (size_t i = 1; i < rules.size(); ++i) {
        if (rules[i].cell == Cell::Range)
            columns << rules[i].column + QStringLiteral("_LO") << rules[i].column + QStringLiteral("_HI");
        else
            columns << rules[i].column;
    }
    return columns.join(QStringLiteral(", "));
}

// The texts of a row: the name, then the further columns read from `first` on.
QStringList Cells(const Statement &s, const std::vector<ColumnRule> &rules, int first)
{
    QStringList cells;
    cells.reserve(qsizetype(rules.size()));
    // The name is read from column 0 without the NULL check that the other Text cells get.
    cells << s.text(0);
    // first is 1 in FillSorted, after NAME, and 2 in FillGrainList, after the grain type's name.
    int col = first;
    for (size_t i = 1; i < rules.size(); ++i) {
        switch (rules[i].cell) {
        case Cell::Text:
            cells << (s.isNull(col) ? MissingValue : s.text(col));
            ++col;
            break;
        case Cell::Number:
            cells << (s.isNull(col) ? MissingValue : NumberText::Shortest(s.real(col)));
            ++col;
            break;
        case Cell::TypeWord:
            cells << TypeWord(s, col);
            ++col;
            break;
        case Cell::Range:
            cells << RangeText(s, col, rules[i].pattern);
            // Stepping by two keeps the reading in step with the two columns SelectList wrote for
            // a range.
            col += 2;
            break;
        }
    }
    return cells;
}

// Every rule, the name included, becomes a list column, so each row that Cells builds has exactly
// one text per column.
std::vector<IngredientList::Column> Columns(const std::vector<ColumnRule> &rules)
{
    std::vector<IngredientList::Column> columns;
    for (const ColumnRule &c : rules)
        columns.push_back({c.caption, c.widthTwips});
    return columns;
}

// One sorted row per record of `table` (NAME first), optionally filtered by `where` with
// one bound value.
void FillSorted(IngredientList &list, const std::vector<ColumnRule> &rules, const QString &table,
                const QString &where = QString(), const QVariant &whereValue = QVariant())
{
    // Filling is made before the SQL is prepared, so a failing prepare still finishes the fill.
    // Sorting is left to the list, which is why the SQL has no ORDER BY.
    const Filling filling(list, Columns(rules), true);
    QString sql = QStringLiteral("SELECT NAME, ") + SelectList(rules) + QStringLiteral(" FROM ") + table;
    // The WHERE clause is joined into the SQL as text; only its value is bound, as ?1.
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    Statement s = IngredientDb().prepare(sql);
    // The value is bound only when there is a WHERE clause, because otherwise the statement has no
    // parameter.
    if (!where.isEmpty())
        s.bind(1, whereValue);
    while (s.next())
        list.AddRow(Cells(s, rules, 1));
}

// Water profiles and salts share these ion columns; only the caption and width of the name column
// differ.
std::vector<ColumnRule> IonColumns(const QString &nameCaption, int nameWidth)
{
    return {
        {nameCaption, nameWidth, Cell::Text, QStringLiteral("NAME")},
        {QStringLiteral("Calcium"), 900, Cell::Number, QStringLiteral("CA")},
        {QStringLiteral("Carbonate"), 1000, Cell::Number, QStringLiteral("CO3")},
        {QStringLiteral("Chloride"), 900, Cell::Number, QStringLiteral("CL")},
        {QStringLiteral("Magnesium"), 1000, Cell::Number, QStringLiteral("MG")},
        {QStringLiteral("Sodium"), 900, Cell::Number, QStringLiteral("NA")},
        {QStringLiteral("Sulfate"), 900, Cell::Number, QStringLiteral("SO4")},
    };
}

} // namespace

void FillStyleList(IngredientList &list, int folderId)
{
    static const std::vector<ColumnRule> rules = {
        {QStringLiteral("Style Name"), 2100, Cell::Text, QStringLiteral("NAME")},
        {QStringLiteral("Type"), 1000, Cell::TypeWord, QStringLiteral("TYPE")},
        {QStringLiteral("OG"), 1400, Cell::Range, QStringLiteral("OG"), DisplayPattern::Gravity},
        {QStringLiteral("FG"), 1400, Cell::Range, QStringLiteral("FG"), DisplayPattern::Gravity},
        {QStringLiteral("ABV"), 1000, Cell::Range, QStringLiteral("ABV"), DisplayPattern::OneDecimal},
        {QStringLiteral("Color"), 1000, Cell::Range, QStringLiteral("COLOR"), DisplayPattern::Rounded1},
        {QStringLiteral("IBU"), 1000, Cell::Range, QStringLiteral("IBU"), DisplayPattern::Whole},
        {QStringLiteral("CO2"), 1000, Cell::Range, QStringLiteral("CO2"), DisplayPattern::OneDecimal},
        {QStringLiteral("Water Profile"), 1600, Cell::Text, QStringLiteral("WATER_PROFILE")},
    };
    // A negative id lists every style. Any other id filters on FOLDER_ID, so 0 gives the styles at
    // the top level.
    if (folderId < 0)
        FillSorted(list, rules, QStringLiteral("STYLES"));
    else
        FillSorted(list, rules, QStringLiteral("STYLES"), QStringLiteral("FOLDER_ID = ?1"), folderId);
}

void FillGrainList(IngredientList &list, bool grains)
{
    // These rules are not static because the name caption depends on grains. The name's column is
    // left empty because the query is written out below and not built by SelectList.
    const std::vector<ColumnRule> rules = {
        {grains ? QStringLiteral("Grain Name") : QStringLiteral("Extract Name"), 2800, Cell::Text, QString()},
        {QStringLiteral("PPG"), 1000, Cell::Range, QStringLiteral("PPG"), DisplayPattern::Rounded1},
        {QStringLiteral("Color"), 1000, Cell::Range, QStringLiteral("COLOR"), DisplayPattern::Rounded1},
    };
    // The list is left unsorted so it keeps the query's order, with each header row above its
    // group. The bound flag selects rows whose GRAIN is nonzero for grains and zero for extracts.
    const Filling filling(list, Columns(rules), false);
    // Only records whose type exists are listed, in groups by type ID, by name within.
    Statement s =
        IngredientDb().query(QStringLiteral("SELECT GRAINS.NAME, GRAIN_TYPES.NAME, GRAINS.PPG_LO, GRAINS.PPG_HI, "
                                            "GRAINS.COLOR_LO, GRAINS.COLOR_HI FROM GRAINS JOIN GRAIN_TYPES "
                                            "ON GRAINS.GRAIN_TYPE = GRAIN_TYPES.ID WHERE (GRAINS.GRAIN <> 0) = ?1 "
                                            "ORDER BY GRAINS.GRAIN_TYPE, GRAINS.NAME"),
                             grains);
    // group starts empty, so the first nonempty type always gets a header. An empty type name
    // changes the group without adding a header row.
    QString group;
    while (s.next()) {
        const QString type = s.text(1);
        // Rows arrive ordered by type ID, so each type's rows come together and a header is added
        // only when the type's text changes.
        if (type != group) {
            group = type;
            if (!type.isEmpty())
                list.AddRow({type, MissingValue, MissingValue}, type, true);
        }
        // Cells reads from column 2 because column 1 holds the type name.
        list.AddRow(Cells(s, rules, 2));
    }
}

void FillHopList(IngredientList &list)
{
    static const std::vector<ColumnRule> rules = {
        {QStringLiteral("Hop Variety Name"), 2800, Cell::Text, QStringLiteral("NAME")},
        {QStringLiteral("Alpha Acids %"), 1800, Cell::Range, QStringLiteral("AA"), DisplayPattern::Rounded1},
        {QStringLiteral("Usage"), 36000, Cell::Text, QStringLiteral("USAGE")},
    };
    FillSorted(list, rules, QStringLiteral("HOPS"));
}

void FillYeastList(IngredientList &list)
{
    static const std::vector<ColumnRule> rules = {
        {QStringLiteral("Yeast Name"), 2000, Cell::Text, QStringLiteral("NAME")},
        {QStringLiteral("Description"), 2800, Cell::Text, QStringLiteral("DESCR")},
        {QStringLiteral("Type"), 1000, Cell::TypeWord, QStringLiteral("TYPE")},
        {QStringLiteral("Flocculation"), 1400, Cell::Text, QStringLiteral("FLOC")},
        {QStringLiteral("Attenuation"), 1000, Cell::Range, QStringLiteral("AA"), DisplayPattern::Whole},
        {QStringLiteral("Temperature"), 1200, Cell::Range, QStringLiteral("TEMP"), DisplayPattern::Whole},
    };
    FillSorted(list, rules, QStringLiteral("YEAST"));
}

void FillWaterProfileList(IngredientList &list)
{
    FillSorted(list, IonColumns(QStringLiteral("Water Profile Name"), 1800), QStringLiteral("WATER_PROFILES"));
}

void FillSaltList(IngredientList &list)
{
    FillSorted(list, IonColumns(QStringLiteral("Treatment Salt Name"), 2000), QStringLiteral("SALTS"));
}

void FillSugarList(IngredientList &list)
{
    static const std::vector<ColumnRule> rules = {
        {QStringLiteral("Priming Sugar Name"), 2800, Cell::Text, QStringLiteral("NAME")},
        {QStringLiteral("Fermentable %"), 1800, Cell::Range, QStringLiteral("FERMENT"), DisplayPattern::Whole},
    };
    FillSorted(list, rules, QStringLiteral("SUGARS"));
}

// Both grain kinds go to FillGrainList with their flag. styleFolderId is used only for styles, and
// its default of -1 lists every style.
bool FillListForKind(IngredientList &list, int kind, int styleFolderId)
{
    switch (kind) {
    case rkStyle:
        FillStyleList(list, styleFolderId);
        return true;
    case rkGrain:
        FillGrainList(list, true);
        return true;
    case rkExtract:
        FillGrainList(list, false);
        return true;
    case rkHop:
        FillHopList(list);
        return true;
    case rkYeast:
        FillYeastList(list);
        return true;
    case rkWater:
        FillWaterProfileList(list);
        return true;
    case rkSalt:
        FillSaltList(list);
        return true;
    case rkSugar:
        FillSugarList(list);
        return true;
    default:
        return false;
    }
}

// The table name is joined into the SQL, and only the name is bound. UCASE on both sides makes the
// match ignore case. An invalid QVariant, meaning no row was found, gives 0.
int GetFolderIdByName(const QString &name, const QString &table)
{
    const QVariant id = IngredientDb().scalar(
        QStringLiteral("SELECT FOLDER_ID FROM ") + table + QStringLiteral(" WHERE UCASE(NAME) = UCASE(?1)"), name);
    return id.isValid() ? id.toInt() : 0;
}

int GetStyleFolderId(const QString &name)
{
    return GetFolderIdByName(name, QStringLiteral("STYLES"));
}
