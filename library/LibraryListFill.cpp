// Filling, sizing and arranging the library list.
#include "library/LibraryList.h"

#include "core/MainDatabase.h"
#include "core/SharedRoutines.h"
#include "library/MWTree.h"
#include "library/NodeKey.h"
#include "platform/Database.h"
#include "platform/NumberText.h"
#include "platform/WaitCursor.h"

#include <QAction>
#include <QFontMetrics>
#include <QLocale>
#include <QStyle>
#include <QTreeView>

namespace {

// The rows of one query over the given IDs, by ID: one query for all rows of a kind.
QHash<int, QVariantList> RowsById(const QString &selectFromWhereIdIn, const std::vector<int> &ids)
{
    QHash<int, QVariantList> rows;
    Database *db = MainDatabase();
    if (ids.empty() || !db)
        return rows;
    QStringList list;
    for (int id : ids)
        list.append(QString::number(id));
    // The IDs go as one JSON array bound to ?1, which json_each unrolls into the IN list, so one
    // statement serves any number of rows; IDs 3 and 7 become "[3,7]". No IDs or no database gives
    // an empty hash and runs no query.
    Statement s = db->query(selectFromWhereIdIn + QStringLiteral(" (SELECT value FROM json_each(?1))"),
                            QStringLiteral("[") + list.join(u',') + QStringLiteral("]"));
    while (s.next()) {
        QVariantList values;
        for (int c = 0; c < s.columnCount(); ++c)
            values.append(s.value(c));
        // Rows are keyed by column 0 but keep every column, ID included, so callers read their
        // figures from index 1 on.
        rows.insert(s.int32(0), values);
    }
    return rows;
}

bool IsNull(const QVariant &v)
{
    // A value that was never read and an SQL NULL both count as no value.
    return !v.isValid() || v.isNull();
}

void AddDate(LibraryRow &row, const QVariant &stored)
{
    // A null or unset stamp gives a blank cell with no sort value, so it sorts by its text; a set
    // stamp sorts by its numeric value across years.
    const ListStamp stamp = IsNull(stored) ? ListStamp() : ListStamp::FromText(stored.toString());
    if (stamp.IsSet())
        row.AddCell(stamp.Text(), stamp.SortValue());
    else
        row.AddCell(kListBlank);
}

// A style's Low/High pair: "1.040-1.060", one end alone, or "  ".
void AddRange(LibraryRow &row, const QVariant &lo, const QVariant &hi, const QString &pattern)
{
    // An empty pattern (the Color column) rounds to one place instead of formatting.
    auto format = [&](const QVariant &v) {
        double value = v.toDouble();
        return pattern.isEmpty() ? RoundValue(value, 1) : NumberText::Format(value, pattern);
    };
    QStringList ends;
    for (const QVariant &v : {lo, hi}) {
        if (!IsNull(v))
            ends.append(format(v));
    }
    // With neither end stored the cell shows no figure; with one end, that end alone; the row
    // sorts by the low end, or by the high end when the low one is null (lo null, hi 1.060 sorts
    // as 1.060).
    if (ends.isEmpty())
        row.AddCell(kListNoFigure);
    else
        row.AddCell(ends.join(u'-'), IsNull(lo) ? hi.toDouble() : lo.toDouble());
}

LibraryRow StartRow(const MWNode &node)
{
    // Every row starts with its key, closed icon and name in column 0; the other cells follow in
    // column order.
    LibraryRow row{node.Key(), node.IconClosed(), {}, {}};
    row.AddCell(node.Name());
    return row;
}

void AddFolderRows(std::vector<LibraryRow> &rows, MWNode &parent, bool countStyles)
{
    // A first pass gathers the IDs of numbered folders that are not of kind X, so a single query
    // fetches all their dates.
    std::vector<int> ids;
    for (const MWNodePtr &child : parent.Children()) {
        const std::optional<NodeKey> k = ParseNodeKey(child->Key());
        if (child->IsFolder() && k && k->kind != u'X' && k->id > 0)
            ids.push_back(k->id);
    }
    const QHash<int, QVariantList> folders =
        RowsById(QStringLiteral("SELECT ID, STYLE, MODIFIED_WHEN, CREATED_WHEN FROM FOLDERS WHERE ID IN"), ids);
    for (const MWNodePtr &child : parent.Children()) {
        if (!child->IsFolder())
            continue;
        const std::optional<NodeKey> k = ParseNodeKey(child->Key());
        // The letter is the key's first character; an X key or one that does not parse gets -99,
        // so it is never looked up and its Type reads System Folder.
        const QChar letter = child->Key().isEmpty() ? QChar() : child->Key().at(0);
        const int number = k && letter != u'X' ? k->id : -99;
        LibraryRow row = StartRow(*child);
        // X folders get a blank Size. Others count items below them; countStyles is true only when
        // the list shows no recipes, so a style folder view counts styles.
        if (letter == u'X') {
            row.AddCell(kListBlank);
        } else {
            const int count = CountNodeItems(*child, countStyles);
            row.AddCell(QString::number(count), count);
        }
        row.AddCell(letter == u'F' && number > 0   ? QStringLiteral("Recipe Folder")
                    : letter == u'G' && number > 0 ? QStringLiteral("Style Folder")
                                                   : QStringLiteral("System Folder"));
        const auto found = number > 0 ? folders.constFind(number) : folders.constEnd();
        // The query matches by ID alone, so the row's STYLE flag must agree with the key letter (G
        // for style folders) before its dates are used; otherwise, or when no row is found, the
        // row stops after Type.
        if (found != folders.constEnd() && found->at(1).toBool() == (letter == u'G')) {
            AddDate(row, found->at(2));
            AddDate(row, found->at(3));
        }
        rows.push_back(std::move(row));
    }
}

void AddStyleRows(std::vector<LibraryRow> &rows, MWNode &parent)
{
    std::vector<int> ids;
    for (const MWNodePtr &child : parent.Children()) {
        const std::optional<NodeKey> k = ParseNodeKey(child->Key());
        // Only styles with a positive ID are queried, one query for all of them.
        if (child->isStyle() && k && k->id > 0)
            ids.push_back(k->id);
    }
    const QHash<int, QVariantList> styles = RowsById(
        QStringLiteral("SELECT ID, MODIFIED_WHEN, CREATED_WHEN, OG_LO, OG_HI, FG_LO, FG_HI, ABV_LO, ABV_HI, "
                       "COLOR_LO, COLOR_HI, IBU_LO, IBU_HI, CO2_LO, CO2_HI, WATER_PROFILE FROM STYLES WHERE ID IN"),
        ids);
    for (const MWNodePtr &child : parent.Children()) {
        if (!child->isStyle())
            continue;
        const std::optional<NodeKey> k = ParseNodeKey(child->Key());
        LibraryRow row = StartRow(*child);
        // A style's Size is the number of recipe documents below it.
        const int count = CountNodeItems(*child, false);
        row.AddCell(QString::number(count), count);
        row.AddCell(QStringLiteral("Style"));
        // A style missing from the table keeps only Name, Size and Type.
        const auto found = k && k->id > 0 ? styles.constFind(k->id) : styles.constEnd();
        if (found != styles.constEnd()) {
            const QVariantList &s = *found;
            AddDate(row, s.at(1));
            AddDate(row, s.at(2));
            // These two blanks fill the Number of Batches and Batch Size columns, so the ranges
            // land in columns 7 to 12 and the water profile in 13.
            row.AddCell(kListBlank);
            row.AddCell(kListBlank);
            AddRange(row, s.at(3), s.at(4), QStringLiteral("0.##0"));
            AddRange(row, s.at(5), s.at(6), QStringLiteral("0.##0"));
            AddRange(row, s.at(7), s.at(8), QStringLiteral("0.0"));
            AddRange(row, s.at(9), s.at(10), QString());
            AddRange(row, s.at(11), s.at(12), QStringLiteral("0"));
            AddRange(row, s.at(13), s.at(14), QStringLiteral("0.0"));
            // Column 15 of the query is the water profile; null shows no figure.
            row.AddCell(IsNull(s.at(15)) ? kListNoFigure : s.at(15).toString());
        }
        rows.push_back(std::move(row));
    }
}

// Where each recipe ID's row goes: a table by ID when the IDs lie close together (the
// usual case), else a hash.
class RowPlaces
{
public:
    explicit RowPlaces(const std::vector<RecipeListRow> &rows)
    {
        if (rows.empty())
            return;
        const auto [low, high] =
            std::minmax_element(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a.id < b.id; });
        m_low = low->id;
        // The span is worked in 64 bits so IDs far apart cannot overflow.
        const qint64 span = qint64(high->id) - m_low + 1;
        // A table is used while the span stays within four slots per row plus 1024: 1000 rows with
        // IDs 5 to 3004 give a 3000-slot table with ID 5 at slot 0, while two rows with IDs 1 and
        // 1,000,000 use the hash.
        if (span <= 4 * qint64(rows.size()) + 1024)
            m_table.assign(size_t(span), -1);
        // When two rows share an ID, the later index is the one kept.
        for (size_t i = 0; i < rows.size(); ++i) {
            if (m_table.empty())
                m_hash.insert(rows[i].id, int(i));
            else
                m_table[size_t(rows[i].id - m_low)] = int(i);
        }
    }
    int Of(qint64 id) const
    {
        // An ID outside the table, or absent from the hash, gives -1.
        if (m_table.empty())
            return m_hash.value(int(id), -1);
        const qint64 at = id - m_low;
        return at >= 0 && at < qint64(m_table.size()) ? m_table[size_t(at)] : -1;
    }

private:
    qint64 m_low = 0;
    std::vector<int> m_table;
    QHash<int, int> m_hash;
};

// A recipe node's key read, from its packed parts when it has them (a list of every
// recipe reads 100,000 keys); none when it is not a recipe key.
std::optional<NodeKey> RecipeKeyOf(const MWNode &node)
{
    const quint64 packed = node.PackedKey();
    // A zero packed key means the node has no packed parts, so its key text is parsed instead.
    if (!packed)
        return ParseNodeKey(node.Key());
    // The low 32 bits hold the ID, bits 32 to 39 the view plus one, and bits 40 to 46 the kind
    // letter; only an R key with a non-negative ID and a view from 0 to 3 is accepted.
    const NodeKey k{QChar(char((packed >> 40) & 0x7F)), qint32(quint32(packed)), int((packed >> 32) & 0xFF) - 1};
    if (k.kind != u'R' || k.id < 0 || k.view < 0 || k.view > 3)
        return std::nullopt;
    return k;
}

// The recipe rows keep their figures as stored (RecipeListRows): one reading, no texts.
RecipeListRows RecipeRowsOf(MWNode &parent)
{
    RecipeListRows recipes;
    std::vector<RecipeListRow> &rows = recipes.rows;
    rows.reserve(size_t(parent.Children().Count()));
    for (const MWNodePtr &child : parent.Children()) {
        // Only document children whose keys read as recipe keys become rows; the rest are passed
        // over.
        if (!child->IsDocument())
            continue;
        const std::optional<NodeKey> k = RecipeKeyOf(*child);
        if (!k)
            continue;
        RecipeListRow row;
        row.name = child->Name();
        row.id = k->id;
        row.view = qint8(k->view);
        row.icon = MWNode::IconPlace(child->IconClosed());
        rows.push_back(std::move(row));
    }
    Database *db = MainDatabase();
    // With no recipe nodes or no database the result is empty, names included.
    if (rows.empty() || !db)
        return {};
    const RowPlaces places(rows);
    // found marks the rows already filled, so a second result with the same ID is skipped.
    std::vector<bool> found(rows.size(), false);
    // "All Recipes" holds every recipe: the table is read from end to end, faster than
    // looking up each row (rows the tree does not know are passed over).
    const QString select =
        QStringLiteral("SELECT ID, ") + RecipeListRows::SelectColumns() + QStringLiteral(" FROM RECIPES");
    Statement s;
    if (parent.Key() == Keys::AllRecipes) {
        s = db->query(select);
    } else {
        QByteArray list = "[";
        for (const RecipeListRow &row : rows)
            list += QByteArray::number(row.id) + ',';
        // Here rows is never empty, so the last character is always a trailing comma, turned into
        // the closing bracket: IDs 4 and 9 give "[4,9]".
        list.back() = ']';
        s = db->query(select + QStringLiteral(" WHERE ID IN (SELECT value FROM json_each(?1))"),
                      QString::fromLatin1(list));
    }
    while (s.next()) {
        // A result whose ID is not an integer or is not in the tree is skipped.
        const int at = s.isInteger(0) ? places.Of(s.integer(0)) : -1;
        if (at < 0 || found[size_t(at)])
            continue;
        found[size_t(at)] = true;
        recipes.ReadFigures(s, rows[size_t(at)]);
    }
    // A recipe deleted behind the tree's back has no row.
    size_t kept = 0;
    // The kept rows close up in their original order and the rest are cut off.
    for (size_t i = 0; i < rows.size(); ++i) {
        if (found[i])
            rows[kept++] = std::move(rows[i]);
    }
    rows.resize(kept);
    return recipes;
}

} // namespace

QString ListDate(const QDateTime &when)
{
    // The date becomes a Julian day and the time whole seconds since midnight, the same parts
    // ListStamp stores.
    return ListStamp{qint32(when.date().toJulianDay()), when.time().msecsSinceStartOfDay() / 1000}.Text();
}

double ListDateValue(const QDateTime &when)
{
    // A day counts 86400 seconds, more than any time of day (at most 86399), so any later date
    // sorts higher even across years.
    return double(when.date().toJulianDay()) * 86400.0 + when.time().msecsSinceStartOfDay() / 1000;
}

void SetupRecipeColumns(LibraryListView &list)
{
    // The rows are emptied before the columns change, so no old row meets the new columns.
    list.SetRows({});
    list.SetColumns({QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Type"),
                     QStringLiteral("Modified When"), QStringLiteral("Created When"),
                     QStringLiteral("Number of Batches"), QStringLiteral("Batch Size"),
                     QStringLiteral("Original Gravity"), QStringLiteral("Finished Gravity"),
                     QStringLiteral("Alcohol Content"), QStringLiteral("Color"), QStringLiteral("Bitterness"),
                     QStringLiteral("Carbonation"), QStringLiteral("Water Profile")});
    // Name ascending is the starting order.
    list.Sort(0, 0);
}

void FillFolderView(LibraryListView &list, const QString &key, int flags)
{
    // The list is emptied first, so a missing tree, an unknown key or a document node leaves it
    // empty.
    list.SetRows({});
    MWNode *node = gTree ? gTree->Nodes(key) : nullptr;
    if (!node || node->IsDocument())
        return;
    const WaitCursor wait;
    std::vector<LibraryRow> rows;
    // Styles are counted as folder contents only when recipes are not listed.
    if (flags & ListFolders)
        AddFolderRows(rows, *node, !(flags & ListRecipes));
    if (flags & ListStyles)
        AddStyleRows(rows, *node);
    // The recipe rows are read only when ListRecipes is set.
    list.SetRows(std::move(rows), flags & ListRecipes ? RecipeRowsOf(*node) : RecipeListRows());
}

int CountNodeItems(MWNode &node, bool countStyles)
{
    // A document counts 1 unless styles are counted. A style counts 1 when styles are counted, and
    // nothing below it is visited. For a folder holding one style with 3 recipes and one loose
    // recipe, false gives 4 and true gives 1.
    if (node.IsDocument())
        return countStyles ? 0 : 1;
    if (node.isStyle() && countStyles)
        return 1;
    int count = 0;
    if (node.HasChildren()) {
        for (const MWNodePtr &child : node.Children())
            count += CountNodeItems(*child, countStyles);
    }
    return count;
}

void AutoSizeColumns(LibraryListView &list, const QWidget &window)
{
    const QFontMetrics metrics(window.font());
    constexpr int margin = 12;
    // Names have their icon beside them; captions the header's own padding.
    const int icon = list.DetailView()->iconSize().isValid() ? list.DetailView()->iconSize().width() : 16;
    const int header = 2 * list.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, list.DetailView());
    std::vector<int> widths;
    for (int c = 0; c < list.ColumnCount(); ++c) {
        // A caption needs its text, the margin and the header's margin on both sides: 60 px of
        // text with a header margin of 4 gives 80.
        const int caption = metrics.horizontalAdvance(list.ColumnCaption(c)) + margin + header;
        const int cells =
            list.RowCount() ? list.WidestText(c, window.font()) + (c == 0 ? 2 * margin + icon : margin) : 0;
        widths.push_back(std::max(caption, cells));
    }
    // The widths are all worked out before the list is hidden, so only the setting happens while
    // it is hidden.
    list.hide(); // one repaint for all widths
    for (int c = 0; c < int(widths.size()); ++c)
        list.SetColumnWidth(c, widths[size_t(c)]);
    list.show();
}

bool ArrangeListView(LibraryListView &list, int column, int order, const QList<QAction *> &arrangeItems,
                     bool typeSecond)
{
    // A column outside the columns the list has, or an order other than 0 or 1, returns before
    // anything is sorted or checked.
    if (column < 0 || column >= list.ColumnCount() || (order != 0 && order != 1))
        return false;
    list.Sort(column, order);
    for (int i = 0; i < arrangeItems.size(); ++i)
        arrangeItems.at(i)->setChecked(i == column && order == 0);
    constexpr int typeColumn = 2;
    // Sorts are stable, so this second sort by Type, descending, groups rows by their Type text
    // while each group keeps the order of the first sort.
    if (typeSecond && column != typeColumn)
        list.Sort(typeColumn, 1);
    return true;
}
