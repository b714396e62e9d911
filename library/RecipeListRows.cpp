/*
 * Turns recipe rows of a database statement into compact list rows, then gives each list column's
 * shown text and its sort value. Time stamps become a ListStamp (a Julian day plus seconds since
 * midnight). A byte-level parser reads them first, and Qt date parsing handles any other form.
 * StoredTexts keeps each distinct text of a column once, keyed by its UTF-8 bytes, together with
 * its leading number, and rows hold only the index of that text. ReadFigures expects the
 * SelectColumns fields at statement columns 1 to 16, in the order SelectColumns lists them.
 */
#include "library/RecipeListRows.h"

#include "core/SharedRoutines.h"
#include "platform/Database.h"
#include "platform/NumberText.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include <cstring>

namespace {

// A stored time stamp as its date and time, read without a time zone: a local QDateTime
// asks the system for its zone on every value, which costs a file look-up each.
bool ReadStampText(const QString &text, QDate &date, QTime &time)
{
    // The date is always the first ten characters. For "2024-01-31 14:05" the clock part is
    // "14:05", whose five characters select the "HH:mm" form.
    const QString t = text.trimmed();
    date = QDate::fromString(t.left(10), Qt::ISODate);
    // A date alone counts as midnight.
    if (t.size() == 10) {
        time = QTime(0, 0);
    } else if (t.size() > 11 && (t.at(10) == u' ' || t.at(10) == u'T')) {
        const QStringView clock = QStringView(t).mid(11);
        time = QTime::fromString(clock.toString(),
                                 clock.size() == 5 ? QStringLiteral("HH:mm") : QStringLiteral("HH:mm:ss"));
    } else {
        // Any other length gets an invalid time, so the whole stamp fails.
        time = QTime();
    }
    return date.isValid() && time.isValid();
}

ListStamp StampOf(const QString &text)
{
    QDate date;
    QTime time;
    if (!ReadStampText(text, date, time))
        return {};
    // Milliseconds are dropped. For example, 14:05:00 gives 50700 seconds.
    return {qint32(date.toJulianDay()), time.msecsSinceStartOfDay() / 1000};
}

// The digits at p..p+n as a number, or -1 when one is not a digit.
int Digits(const char *p, int n)
{
    // Digits are read left to right, so "2024" gives 2024; a blank or a sign anywhere gives -1.
    int value = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return -1;
        value = value * 10 + (p[i] - '0');
    }
    return value;
}

// The stamps the program writes ("2024-01-31", "... 14:05", "... 14:05:00", a "T" for the
// blank), read without making a text; none for any other form, which the general reading
// decides.
std::optional<ListStamp> PlainStamp(std::string_view s)
{
    // Only lengths 10, 16 and 19 are tried here. Every other length returns nullopt, so Read falls
    // back to StampOf.
    if (s.size() != 10 && s.size() != 16 && s.size() != 19)
        return std::nullopt;
    const char *p = s.data();
    const int year = Digits(p, 4), month = Digits(p + 5, 2), day = Digits(p + 8, 2);
    // A year below 1 rejects year 0. Month or day of -1 means a non-digit was found, and the
    // dashes must sit at indexes 4 and 7.
    if (year < 1 || month < 0 || day < 0 || p[4] != '-' || p[7] != '-')
        return std::nullopt;
    int hour = 0, minute = 0, second = 0;
    if (s.size() > 10) {
        hour = Digits(p + 11, 2);
        minute = Digits(p + 14, 2);
        second = s.size() == 19 ? Digits(p + 17, 2) : 0;
        if ((p[10] != ' ' && p[10] != 'T') || p[13] != ':' || hour < 0 || minute < 0 || second < 0
            || (s.size() == 19 && p[16] != ':'))
            return std::nullopt;
    }
    // Well-formed digits naming an impossible day, such as month 13, give an unset stamp rather
    // than nullopt, so the general reading is not tried.
    if (!QDate::isValid(year, month, day) || !QTime::isValid(hour, minute, second))
        return ListStamp{};
    // For example, "2024-01-31 14:05" gives seconds 14*3600 + 5*60 = 50700.
    return ListStamp{qint32(QDate(year, month, day).toJulianDay()), hour * 3600 + minute * 60 + second};
}

void PutDigits(char16_t *&out, int value, int n)
{
    // Digits are written right to left with zero padding, so 7 with n=2 becomes "07". Digits
    // beyond n are lost, and out then moves past the n places.
    for (int i = n - 1; i >= 0; --i) {
        out[i] = char16_t(u'0' + value % 10);
        value /= 10;
    }
    out += n;
}

// A value's text as the lists compare it: the text a QVariant gives.
QString TextOf(const Statement &s, int column)
{
    // When the statement has text bytes they are decoded directly. A null value gives a null
    // QString, and anything else gives its QVariant text.
    if (const std::optional<std::string_view> bytes = s.utf8(column))
        return QString::fromUtf8(bytes->data(), qsizetype(bytes->size()));
    return s.isNull(column) ? QString() : s.value(column).toString();
}

// A typed quantity counts when its text is filled and its number is stored.
bool Filled(const Statement &s, int text, int data)
{
    // A figure counts only when both the text column and the number column are non-null and the
    // text is not empty.
    if (s.isNull(text) || s.isNull(data))
        return false;
    if (const std::optional<std::string_view> bytes = s.utf8(text))
        return !bytes->empty();
    return !s.value(text).toString().isEmpty();
}

// A number as a QVariant of the stored value converts it.
double NumberOf(const Statement &s, int column)
{
    // Integers are converted directly, which skips building a QVariant.
    return s.isInteger(column) ? double(s.integer(column)) : s.value(column).toDouble();
}

QString Gravity(double value)
{
    return NumberText::Format(value, u"0.##0");
}

} // namespace

std::optional<double> LeadingNumber(const QString &text)
{
    // Leading white space is skipped, then an optional minus, then digits with at most one point.
    // For example, " 5.2 %" yields the span "5.2". Whether the span is accepted is up to
    // NumberText::TryParse.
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
    if (!NumberText::TryParse(QStringView(text).mid(start, end - start), value))
        return std::nullopt;
    return value;
}

QString ListStamp::Text() const
{
    // An unset stamp shows kListBlank.
    if (!IsSet())
        return kListBlank;
    const QDate date = QDate::fromJulianDay(day);
    // Years outside 1 to 9999 do not fit the four-digit writer below, so they go through QLocale
    // instead.
    if (date.year() < 1 || date.year() > 9999) {
        const QLocale c = QLocale::c();
        return c.toString(date, QStringLiteral("MM/dd/yyyy")) + QStringLiteral("  ")
               + c.toString(QTime::fromMSecsSinceStartOfDay(seconds * 1000), QStringLiteral("hh:mm AP"));
    }
    // "MM/dd/yyyy  hh:mm AP" in the C locale, written directly: lists show thousands.
    char16_t text[20];
    // The buffer holds "MM/dd/yyyy" (10), two blanks, "hh:mm" (5), a blank and "AM" (2): exactly
    // 20 characters.
    char16_t *out = text;
    PutDigits(out, date.month(), 2);
    *out++ = u'/';
    PutDigits(out, date.day(), 2);
    *out++ = u'/';
    PutDigits(out, date.year(), 4);
    *out++ = u' ';
    *out++ = u' ';
    const int hour = seconds / 3600;
    // Hours map to a 12-hour clock, so hour 0 shows as 12 AM and hour 12 as 12 PM. For 50700
    // seconds the hour is 14, and the result is "02:05 PM".
    PutDigits(out, hour % 12 == 0 ? 12 : hour % 12, 2);
    *out++ = u':';
    // Seconds are not shown; minutes are 50700 / 60 % 60 = 5.
    PutDigits(out, seconds / 60 % 60, 2);
    *out++ = u' ';
    *out++ = hour < 12 ? u'A' : u'P';
    *out++ = u'M';
    return QString(reinterpret_cast<const QChar *>(text), out - text);
}

ListStamp ListStamp::Read(const Statement &s, int column)
{
    // The byte parser handles the program's own stamps. Other texts are decoded and read by
    // StampOf.
    if (const std::optional<std::string_view> bytes = s.utf8(column)) {
        if (const std::optional<ListStamp> plain = PlainStamp(*bytes))
            return *plain;
        return StampOf(QString::fromUtf8(bytes->data(), qsizetype(bytes->size())));
    }
    // A value that is not text is read through its QVariant text.
    return s.isNull(column) ? ListStamp{} : StampOf(s.value(column).toString());
}

ListStamp ListStamp::FromText(const QString &text)
{
    return StampOf(text);
}

quint32 StoredTexts::Read(const Statement &s, int column)
{
    if (const std::optional<std::string_view> bytes = s.utf8(column)) {
        // Looking up by raw bytes means a text seen before is never decoded again.
        const auto it = m_places.find(*bytes);
        if (it != m_places.end())
            return it->second;
        return Place(*bytes, QString::fromUtf8(bytes->data(), qsizetype(bytes->size())));
    }
    // Values that are not text are keyed by their text's UTF-8, so they share places with equal
    // texts stored as bytes.
    const QString text = TextOf(s, column);
    const QByteArray key = text.toUtf8();
    const auto it = m_places.find(std::string_view(key.constData(), size_t(key.size())));
    return it != m_places.end() ? it->second : Place(std::string_view(key.constData(), size_t(key.size())), text);
}

quint32 StoredTexts::Place(std::string_view key, const QString &text)
{
    StoredText stored;
    // An empty text shows kListNoFigure and has no sort value.
    if (text.isEmpty()) {
        stored.text = kListNoFigure;
    } else {
        switch (m_kind) {
        case AsStored:
            stored.text = text;
            break;
        case Color: {
            // Color keeps only the text before the first '(', so "8 (x)" shows as "8 ".
            const qsizetype bracket = text.indexOf(u'(');
            stored.text = text.left(bracket < 0 ? text.size() : bracket);
            break;
        }
        case Bitterness:
            stored.text = text + QStringLiteral(" IBUs");
            break;
        case Plain:
            stored.text = text;
            break;
        }
        // Every kind except Plain takes its sort number from the raw text, before any suffix is
        // added. For example, "35" gives 35 while it shows as "35 IBUs".
        if (m_kind != Plain) {
            const std::optional<double> value = LeadingNumber(text);
            stored.hasValue = value.has_value();
            stored.value = value.value_or(0);
        }
    }
    // m_texts is only appended to, so a place handed out stays valid for every row.
    const auto place = quint32(m_texts.size());
    m_texts.push_back(std::move(stored));
    m_places.emplace(std::string(key), place);
    return place;
}

QString RecipeListRows::SelectColumns()
{
    return QStringLiteral("MODIFIED_WHEN, CREATED_WHEN, NUMBATCHES, FV, FV_DATA, TV, TV_DATA, OG, OG_DATA, FG, "
                          "FG_DATA, ABV, COLOR, IBU, CO2_VOLS, TRG_PROFILE_NAME");
}

void RecipeListRows::ReadFigures(const Statement &s, RecipeListRow &row)
{
    row.modified = ListStamp::Read(s, 1);
    row.created = ListStamp::Read(s, 2);
    row.texts[Batches] = texts[Batches].Read(s, 3);
    row.shown = 0;
    // Statement columns 4 and 5 hold FV and FV_DATA, and 6 and 7 hold TV and TV_DATA. FV is used
    // when filled, otherwise TV, and with neither there is no batch size.
    const int volume = Filled(s, 4, 5) ? 5 : (Filled(s, 6, 7) ? 7 : 0);
    if (volume) {
        const double gallons = NumberOf(s, volume);
        // For each distinct raw volume, the cache keeps the value that RoundValue leaves in its
        // argument, so rows sharing a volume round it only once.
        auto rounded = m_rounded.find(gallons);
        if (rounded == m_rounded.end()) {
            double value = gallons;
            RoundValue(value, 2);
            rounded = m_rounded.emplace(gallons, value).first;
        }
        row.batch = rounded->second;
        row.shown |= RecipeListRow::kBatch;
    }
    // Gravities keep their raw numbers; they are formatted only when shown.
    if (Filled(s, 8, 9)) {
        row.og = NumberOf(s, 9);
        row.shown |= RecipeListRow::kOG;
    }
    if (Filled(s, 10, 11)) {
        row.fg = NumberOf(s, 11);
        row.shown |= RecipeListRow::kFG;
    }
    // Statement columns 12 to 16 hold ABV, COLOR, IBU, CO2_VOLS and TRG_PROFILE_NAME, and each
    // goes into its own StoredTexts.
    row.texts[Alcohol] = texts[Alcohol].Read(s, 12);
    row.texts[Color] = texts[Color].Read(s, 13);
    row.texts[Bitterness] = texts[Bitterness].Read(s, 14);
    row.texts[Carbonation] = texts[Carbonation].Read(s, 15);
    row.texts[Profile] = texts[Profile].Read(s, 16);
}

const QString *RecipeListRows::StoredTextOf(const RecipeListRow &row, int column) const
{
    // List columns 9 to 13 use the StoredTexts at index column − 8, so their order must match the
    // statement columns 12 to 16 read in ReadFigures.
    static const QString recipe = QStringLiteral("Recipe");
    switch (column) {
    case 0:
        return &row.name;
    case 1:
        return &kListBlank;
    case 2:
        return &recipe;
    case 5:
        return &texts[Batches].At(row.texts[Batches]).text;
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
        return &texts[column - 8].At(row.texts[column - 8]).text;
    default:
        return nullptr;
    }
}

QString RecipeListRows::Text(const RecipeListRow &row, int column) const
{
    // Stored texts are returned as they are. Every other column is formatted on each call.
    if (const QString *stored = StoredTextOf(row, column))
        return *stored;
    switch (column) {
    case 3:
        return row.modified.Text();
    case 4:
        return row.created.Text();
    case 6: {
        if (!(row.shown & RecipeListRow::kBatch))
            return kListNoFigure;
        // The batch size is already rounded, and it is formatted once more through RoundValue with
        // " gals" added.
        double gallons = row.batch;
        return RoundValue(gallons, 2) + QStringLiteral(" gals");
    }
    case 7:
        return row.shown & RecipeListRow::kOG ? Gravity(row.og) : kListNoFigure;
    case 8:
        return row.shown & RecipeListRow::kFG ? Gravity(row.fg) : kListNoFigure;
    default:
        return QString();
    }
}

// nullopt means the row has no number for that column. This holds for columns 0 to 2, for column
// 13 (the profile) and for any figure not filled.
std::optional<double> RecipeListRows::SortValue(const RecipeListRow &row, int column) const
{
    switch (column) {
    case 3:
        return row.modified.IsSet() ? std::optional<double>(row.modified.SortValue()) : std::nullopt;
    case 4:
        return row.created.IsSet() ? std::optional<double>(row.created.SortValue()) : std::nullopt;
    case 5:
    case 9:
    case 10:
    case 11:
    case 12: {
        // Column 5 is the batch count, and columns 9 to 12 map to index column − 8 just as in
        // StoredTextOf.
        const int place = column == 5 ? Batches : column - 8;
        const StoredText &stored = texts[place].At(row.texts[place]);
        return stored.hasValue ? std::optional<double>(stored.value) : std::nullopt;
    }
    case 6:
        return row.shown & RecipeListRow::kBatch ? std::optional<double>(row.batch) : std::nullopt;
    case 7:
        return row.shown & RecipeListRow::kOG ? std::optional<double>(row.og) : std::nullopt;
    case 8:
        return row.shown & RecipeListRow::kFG ? std::optional<double>(row.fg) : std::nullopt;
    default:
        return std::nullopt;
    }
}
