#pragma once
// The recipe rows of the library list as the list keeps them: the figures as stored,
// compact, and their texts made only when a row is shown, sorted by text or measured. A
// list may hold every recipe of a library (100,000 and more): a row is about a hundred
// bytes, dates are kept as numbers, and a stored text (an alcohol content, a colour, a
// water profile) is kept once for all rows that share it.
#include <QString>

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class Statement;

// What the lists show for a missing date, size or style, and for a missing figure.
inline const QString kListBlank = QStringLiteral(" ");
inline const QString kListNoFigure = QStringLiteral("  ");

// A time stamp as the lists show it: its day and its time of day.
struct ListStamp {
    qint32 day = 0;      // Julian day
    qint32 seconds = -1; // since midnight; -1 when there is no (readable) stamp
    bool IsSet() const { return seconds >= 0; }
    // The value dates sort by: seconds since the start of the Julian calendar.
    double SortValue() const { return double(day) * 86400.0 + seconds; }
    // "MM/DD/YYYY  HH:MM AM", or " " when not set.
    QString Text() const;
    // Reads a stored stamp ("2024-01-31 14:05:00"; a date alone is midnight).
    static ListStamp Read(const Statement &s, int column);
    static ListStamp FromText(const QString &text);
};

// One text of a column, kept once with the value it sorts by (none: by its text).
struct StoredText {
    QString text;
    double value = 0;
    bool hasValue = false;
};

// The texts of one column, each kept once. Its kind says how a stored text shows.
class StoredTexts
{
public:
    enum Kind {
        AsStored,   // the text, or "  "; sorts by the number it begins with
        Color,      // the text cut before its first "(", or "  "; sorts by its number
        Bitterness, // the text and " IBUs", or "  "; sorts by its number
        Plain,      // the text, or "  "; sorts by its text
    };
    explicit StoredTexts(Kind kind = AsStored) : m_kind(kind) {}
    // The place of the column's value in the current row of s.
    quint32 Read(const Statement &s, int column);
    const StoredText &At(quint32 place) const { return m_texts[place]; }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    quint32 Place(std::string_view key, const QString &text);

    Kind m_kind;
    std::vector<StoredText> m_texts;
    std::unordered_map<std::string, quint32, Hash, std::equal_to<>> m_places;
};

// The stored figures of one recipe row.
struct RecipeListRow {
    QString name;
    qint32 id = 0;
    qint8 view = 0;   // of its key, R:id:view
    quint8 shown = 0; // which of batch, og and fg are filled (kBatch, kOG, kFG)
    quint16 icon = 0; // MWNode::IconPlace of its image
    ListStamp modified, created;
    double batch = 0, og = 0, fg = 0; // batch: gallons, rounded to two decimals
    quint32 texts[6] = {};            // places in RecipeListRows::texts, by RecipeListRows::TextColumn
    static constexpr quint8 kBatch = 1, kOG = 2, kFG = 4;
};

// The recipe rows of one filling, with the texts they share.
struct RecipeListRows {
    enum TextColumn { Batches, Alcohol, Color, Bitterness, Carbonation, Profile };
    std::vector<RecipeListRow> rows;
    StoredTexts texts[6] = {StoredTexts(StoredTexts::AsStored), StoredTexts(StoredTexts::AsStored),
                            StoredTexts(StoredTexts::Color),    StoredTexts(StoredTexts::Bitterness),
                            StoredTexts(StoredTexts::AsStored), StoredTexts(StoredTexts::Plain)};

    // The columns read by ReadFigures, after the ID, in this order.
    static QString SelectColumns();
    // Fills a row's figures from the current row of a statement of SelectColumns.
    void ReadFigures(const Statement &s, RecipeListRow &row);

    // A list column's text (0 to 13), and the value it sorts by (none: by its text).
    QString Text(const RecipeListRow &row, int column) const;
    std::optional<double> SortValue(const RecipeListRow &row, int column) const;
    // The text of a column that needs no formatting (names, stored texts), else none.
    const QString *StoredTextOf(const RecipeListRow &row, int column) const;

private:
    // Gallons rounded as the Batch Size column shows them, by the stored value.
    std::unordered_map<double, double> m_rounded;
};

// The number a text begins with ("10 gal", "5.2% abv", "12 SRM "), for sorting.
std::optional<double> LeadingNumber(const QString &text);
