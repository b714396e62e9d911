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

const QString kBlank = QStringLiteral(" ");     // a missing date, size or style figure
const QString kNoFigure = QStringLiteral("  "); // a missing figure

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
    Statement s = db->query(selectFromWhereIdIn + QStringLiteral(" (SELECT value FROM json_each(?1))"),
                            QStringLiteral("[") + list.join(u',') + QStringLiteral("]"));
    while (s.next()) {
        QVariantList values;
        for (int c = 0; c < s.columnCount(); ++c)
            values.append(s.value(c));
        rows.insert(s.int32(0), values);
    }
    return rows;
}

bool IsNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

QString Text(const QVariant &v)
{
    return IsNull(v) ? QString() : v.toString();
}

// The number a text begins with ("10 gal", "5.2% abv", "12 SRM "), for sorting.
QVariant LeadingNumber(const QString &text)
{
    qsizetype start = 0;
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    qsizetype end = start;
    if (end < text.size() && text.at(end) == u'-')
        ++end;
    bool point = false;
    while (end < text.size() && (text.at(end).isDigit() || (text.at(end) == u'.' && !point))) {
        point = point || text.at(end) == u'.';
        ++end;
    }
    double value = 0;
    return NumberText::TryParse(QStringView(text).mid(start, end - start), value) ? QVariant(value) : QVariant();
}

// A stored time stamp as its date and time, read without a time zone: a local QDateTime
// asks the system for its zone on every value, which costs a file look-up each.
bool ReadStamp(const QString &text, QDate &date, QTime &time)
{
    const QString t = text.trimmed();
    date = QDate::fromString(t.left(10), Qt::ISODate);
    if (t.size() == 10) {
        time = QTime(0, 0);
    } else if (t.size() > 11 && (t.at(10) == u' ' || t.at(10) == u'T')) {
        const QStringView clock = QStringView(t).mid(11);
        time = QTime::fromString(clock.toString(),
                                 clock.size() == 5 ? QStringLiteral("HH:mm") : QStringLiteral("HH:mm:ss"));
    } else {
        time = QTime();
    }
    return date.isValid() && time.isValid();
}

QString DateText(QDate date, QTime time)
{
    const QLocale c = QLocale::c();
    return c.toString(date, QStringLiteral("MM/dd/yyyy")) + QStringLiteral("  ")
           + c.toString(time, QStringLiteral("hh:mm AP"));
}

void AddDate(LibraryRow &row, const QVariant &stored)
{
    QDate date;
    QTime time;
    if (!IsNull(stored) && ReadStamp(stored.toString(), date, time))
        row.AddCell(DateText(date, time), ListDateValue(QDateTime(date, time, Qt::UTC)));
    else
        row.AddCell(kBlank);
}

// A style's Low/High pair: "1.040-1.060", one end alone, or "  ".
void AddRange(LibraryRow &row, const QVariant &lo, const QVariant &hi, const QString &pattern)
{
    auto format = [&](const QVariant &v) {
        double value = v.toDouble();
        return pattern.isEmpty() ? RoundValue(value, 1) : NumberText::Format(value, pattern);
    };
    QStringList ends;
    for (const QVariant &v : {lo, hi}) {
        if (!IsNull(v))
            ends.append(format(v));
    }
    if (ends.isEmpty())
        row.AddCell(kNoFigure);
    else
        row.AddCell(ends.join(u'-'), IsNull(lo) ? hi.toDouble() : lo.toDouble());
}

// A stored text as it is, or "  "; it sorts by the number it begins with.
void AddStored(LibraryRow &row, const QVariant &v)
{
    const QString text = Text(v);
    if (text.isEmpty())
        row.AddCell(kNoFigure);
    else
        row.AddCell(text, LeadingNumber(text));
}

// A typed quantity counts when its text is filled and its number is stored.
bool Filled(const QVariant &text, const QVariant &data)
{
    return !IsNull(text) && !IsNull(data) && !text.toString().isEmpty();
}

LibraryRow StartRow(const MWNode &node)
{
    LibraryRow row{node.Key(), node.IconClosed(), {}, {}};
    row.AddCell(node.Name());
    return row;
}

void AddFolderRows(std::vector<LibraryRow> &rows, MWNode &parent, bool countStyles)
{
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
        const QChar letter = child->Key().isEmpty() ? QChar() : child->Key().at(0);
        const int number = k && letter != u'X' ? k->id : -99;
        LibraryRow row = StartRow(*child);
        if (letter == u'X') {
            row.AddCell(kBlank);
        } else {
            const int count = CountNodeItems(*child, countStyles);
            row.AddCell(QString::number(count), count);
        }
        row.AddCell(letter == u'F' && number > 0   ? QStringLiteral("Recipe Folder")
                    : letter == u'G' && number > 0 ? QStringLiteral("Style Folder")
                                                   : QStringLiteral("System Folder"));
        const auto found = number > 0 ? folders.constFind(number) : folders.constEnd();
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
        const int count = CountNodeItems(*child, false);
        row.AddCell(QString::number(count), count);
        row.AddCell(QStringLiteral("Style"));
        const auto found = k && k->id > 0 ? styles.constFind(k->id) : styles.constEnd();
        if (found != styles.constEnd()) {
            const QVariantList &s = *found;
            AddDate(row, s.at(1));
            AddDate(row, s.at(2));
            row.AddCell(kBlank);
            row.AddCell(kBlank);
            AddRange(row, s.at(3), s.at(4), QStringLiteral("0.##0"));
            AddRange(row, s.at(5), s.at(6), QStringLiteral("0.##0"));
            AddRange(row, s.at(7), s.at(8), QStringLiteral("0.0"));
            AddRange(row, s.at(9), s.at(10), QString());
            AddRange(row, s.at(11), s.at(12), QStringLiteral("0"));
            AddRange(row, s.at(13), s.at(14), QStringLiteral("0.0"));
            row.AddCell(IsNull(s.at(15)) ? kNoFigure : s.at(15).toString());
        }
        rows.push_back(std::move(row));
    }
}

void AddRecipeRows(std::vector<LibraryRow> &rows, MWNode &parent)
{
    std::vector<int> ids;
    for (const MWNodePtr &child : parent.Children()) {
        const std::optional<NodeKey> k = ParseNodeKey(child->Key());
        if (child->IsDocument() && k)
            ids.push_back(k->id);
    }
    const QHash<int, QVariantList> recipes =
        RowsById(QStringLiteral("SELECT ID, MODIFIED_WHEN, CREATED_WHEN, NUMBATCHES, FV, FV_DATA, TV, TV_DATA, "
                                "OG, OG_DATA, FG, FG_DATA, ABV, COLOR, IBU, CO2_VOLS, TRG_PROFILE_NAME "
                                "FROM RECIPES WHERE ID IN"),
                 ids);
    for (const MWNodePtr &child : parent.Children()) {
        const std::optional<NodeKey> k = ParseNodeKey(child->Key());
        if (!child->IsDocument() || !k)
            continue;
        const auto found = recipes.constFind(k->id);
        if (found == recipes.constEnd())
            continue; // deleted behind the tree's back: no row
        const QVariantList &r = *found;
        LibraryRow row = StartRow(*child);
        row.AddCell(kBlank);
        row.AddCell(QStringLiteral("Recipe"));
        AddDate(row, r.at(1));
        AddDate(row, r.at(2));
        AddStored(row, r.at(3));
        const int volume = Filled(r.at(4), r.at(5)) ? 5 : (Filled(r.at(6), r.at(7)) ? 7 : 0);
        if (volume) {
            double gallons = r.at(volume).toDouble();
            const QString text = RoundValue(gallons, 2);
            row.AddCell(text + QStringLiteral(" gals"), gallons);
        } else {
            row.AddCell(kNoFigure);
        }
        for (int gravity : {9, 11}) {
            if (Filled(r.at(gravity - 1), r.at(gravity)))
                row.AddCell(NumberText::Format(r.at(gravity).toDouble(), u"0.##0"), r.at(gravity).toDouble());
            else
                row.AddCell(kNoFigure);
        }
        AddStored(row, r.at(12));
        const QString color = Text(r.at(13));
        if (color.isEmpty())
            row.AddCell(kNoFigure);
        else
            row.AddCell(color.left(color.indexOf(u'(') < 0 ? color.size() : color.indexOf(u'(')), LeadingNumber(color));
        const QString ibu = Text(r.at(14));
        if (ibu.isEmpty())
            row.AddCell(kNoFigure);
        else
            row.AddCell(ibu + QStringLiteral(" IBUs"), LeadingNumber(ibu));
        AddStored(row, r.at(15));
        const QString profile = Text(r.at(16));
        row.AddCell(profile.isEmpty() ? kNoFigure : profile);
        rows.push_back(std::move(row));
    }
}

} // namespace

QString ListDate(const QDateTime &when)
{
    return DateText(when.date(), when.time());
}

double ListDateValue(const QDateTime &when)
{
    return double(when.date().toJulianDay()) * 86400.0 + when.time().msecsSinceStartOfDay() / 1000;
}

void SetupRecipeColumns(LibraryListView &list)
{
    list.SetRows({});
    list.SetColumns({QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Type"),
                     QStringLiteral("Modified When"), QStringLiteral("Created When"),
                     QStringLiteral("Number of Batches"), QStringLiteral("Batch Size"),
                     QStringLiteral("Original Gravity"), QStringLiteral("Finished Gravity"),
                     QStringLiteral("Alcohol Content"), QStringLiteral("Color"), QStringLiteral("Bitterness"),
                     QStringLiteral("Carbonation"), QStringLiteral("Water Profile")});
    list.Sort(0, 0);
}

void FillFolderView(LibraryListView &list, const QString &key, int flags)
{
    list.SetRows({});
    MWNode *node = gTree ? gTree->Nodes(key) : nullptr;
    if (!node || node->IsDocument())
        return;
    const WaitCursor wait;
    std::vector<LibraryRow> rows;
    if (flags & ListFolders)
        AddFolderRows(rows, *node, !(flags & ListRecipes));
    if (flags & ListStyles)
        AddStyleRows(rows, *node);
    if (flags & ListRecipes)
        AddRecipeRows(rows, *node);
    list.SetRows(std::move(rows));
}

int CountNodeItems(MWNode &node, bool countStyles)
{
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
    // Types, sizes, dates and figures repeat from row to row: each text is measured once.
    QHash<QString, int> measured;
    auto advance = [&](const QString &text) {
        auto it = measured.constFind(text);
        if (it == measured.constEnd())
            it = measured.insert(text, metrics.horizontalAdvance(text));
        return *it;
    };
    constexpr int margin = 12;
    // Names have their icon beside them; captions the header's own padding.
    const int icon = list.DetailView()->iconSize().isValid() ? list.DetailView()->iconSize().width() : 16;
    const int header = 2 * list.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, list.DetailView());
    std::vector<int> widths;
    for (int c = 0; c < list.ColumnCount(); ++c)
        widths.push_back(advance(list.ColumnCaption(c)) + margin + header);
    for (int r = 0; r < list.RowCount(); ++r) {
        const LibraryRow &row = list.Row(r);
        for (int c = 0; c < int(widths.size()) && c < row.cells.size(); ++c) {
            const int width = advance(row.cells.at(c)) + (c == 0 ? 2 * margin + icon : margin);
            widths[size_t(c)] = std::max(widths[size_t(c)], width);
        }
    }
    list.hide(); // one repaint for all widths
    for (int c = 0; c < int(widths.size()); ++c)
        list.SetColumnWidth(c, widths[size_t(c)]);
    list.show();
}

bool ArrangeListView(LibraryListView &list, int column, int order, const QList<QAction *> &arrangeItems,
                     bool typeSecond)
{
    if (column < 0 || column >= list.ColumnCount() || (order != 0 && order != 1))
        return false;
    list.Sort(column, order);
    for (int i = 0; i < arrangeItems.size(); ++i)
        arrangeItems.at(i)->setChecked(i == column && order == 0);
    constexpr int typeColumn = 2;
    if (typeSecond && column != typeColumn)
        list.Sort(typeColumn, 1);
    return true;
}
