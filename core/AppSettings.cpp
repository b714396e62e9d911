/*
 * Turns the table of setting rows into the reading, writing and first-start values of AppSettings.
 * Each row couples a key, a kind, a default text and a range with accessor functions that Field
 * builds from a member pointer. The constructor, Read and ReadLook all go through
 * SettingRow::Apply, which parses stored text by the row's kind and falls back to the row's
 * default when the text is refused. Read skips the Look rows, which only ReadLook takes, and
 * WrittenForms leaves out the StartReadOnly row, so LPMaxIter is read but never written back.
 */
#include "core/AppSettings.h"

#include "core/SettingsStore.h"

#include <climits>
#include <cmath>
#include <type_traits>
#include <utility>

namespace {

const QString kSettings = QStringLiteral("Settings");

// Blanks around the number are ignored; text that does not parse, or a value that is not finite,
// gives none.
std::optional<double> ToNumber(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// A whole number in [lo, hi]; none for anything else.
std::optional<qint64> WholeIn(const QString &text, qint64 lo, qint64 hi)
{
    // The range is tested on the double before rounding: with lo 0 and hi 2, "2.4" passes and
    // gives 2, "1.5" gives 2, and "2.6" is refused.
    const std::optional<double> v = ToNumber(text);
    if (!v || *v < double(lo) || *v > double(hi))
        return std::nullopt;
    return qint64(std::lround(*v));
}

// "True"/"False" or a number (non-zero is true); none for anything else.
std::optional<qint64> FlagOf(const QString &stored)
{
    // Case does not matter, so "true" and "FALSE" are taken; a number such as "0.5" gives 1 and
    // "0" gives 0.
    const QString text = stored.trimmed();
    if (text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
        return 1;
    if (text.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
        return 0;
    if (const std::optional<double> v = ToNumber(text))
        return *v != 0.0 ? 1 : 0;
    return std::nullopt;
}

// The reading and writing of one member, by its type: QString as text, the rest as numbers.
template <auto Member> SettingField Field()
{
    using T = std::remove_cvref_t<decltype(std::declval<AppSettings &>().*Member)>;
    // The member's type decides which pair of function pointers is filled and the other pair stays
    // null, so a Text row must name a QString member and every other row a member that converts to
    // and from qint64 (enums, bools, colours).
    if constexpr (std::is_same_v<T, QString>) {
        return {.text = [](const AppSettings &s) { return s.*Member; },
                .setText = [](AppSettings &s, const QString &v) { s.*Member = v; }};
    } else {
        return {.number = [](const AppSettings &s) { return static_cast<qint64>(s.*Member); },
                .setNumber = [](AppSettings &s, qint64 v) { s.*Member = static_cast<T>(v); }};
    }
}

} // namespace

// The array is built once, on the first call, and its order is the order WrittenForms gives.
std::span<const SettingRow> SettingRows()
{
    using A = AppSettings;
    using enum SettingKind;
    // Upper bound of the colour rows: any value of three 8-bit channels.
    constexpr qint64 kColour = 0xFFFFFF;
    // clang-format off
    static const SettingRow rows[] = {
        {"ChildState", Number, Field<&A::m_childState>(), "0", 0, 2},
        {"AppendRows", DigitFlag, Field<&A::AppendRows>(), "0"},
        {"HopForm", Number, Field<&A::HopForm>(), "0", 0, 2},
        {"HopSocks", Flag, Field<&A::HopSocks>(), "True"},
        {"HopExtraction", Text, Field<&A::HopExtraction>(), "1.0"},
        {"GrainExtraction", Text, Field<&A::GrainExtraction>(), "40%"},
        {"WaterProfile", Text, Field<&A::WaterProfile>(), ""},
        {"Packaging", Number, Field<&A::Packaging>(), "0", 0, 1},
        {"BoilVol", Text, Field<&A::BoilVol>(), ""},
        {"TotalVol", Text, Field<&A::TotalVol>(), ""},
        {"IBUMethod", Number, Field<&A::IBUMethod>(), "0", 0, 2},
        {"ReportType", Number, Field<&A::ReportType>(), "0", 0, 2},
        {"CopyHeaders", Flag, Field<&A::CopyHeaders>(), "False"},
        {"PasteMismatchSize", Flag, Field<&A::PasteMismatchSize>(), "False"},
        {"ShowAssistantAtStartup", Flag, Field<&A::ShowAssistantAtStartup>(), "True"},
        {"DoAutoSave", Flag, Field<&A::m_doAutoSave>(), "False"},
        {"DoAutoSaveEvery", Number, Field<&A::DoAutoSaveEvery>(), "5", 1, 1440},
        {"AskBeforeNonUndoableChange", Flag, Field<&A::AskNonUndoableChange>(), "True"},
        {"QuickPrintFromToolbar", Flag, Field<&A::QuickPrintFromToolbar>(), "True"},
        {"IconStyle", ClampedNumber, Field<&A::IconStyle>(), "0", 0, 2, SettingTime::Look},
        {"ButtonStyle", Number, Field<&A::ButtonStyle>(), "0", 0, 1, SettingTime::Look},
        {"GridReadOnlyBg", Number, Field<&A::GridReadOnlyBg>(), "65535", 0, kColour}, // yellow
        {"GridTotalBg", Number, Field<&A::GridTotalBg>(), "65280", 0, kColour},       // green
        {"GridReadOnlyFg", Number, Field<&A::GridReadOnlyFg>(), "1", 0, kColour},
        {"GridTotalFg", Number, Field<&A::GridTotalFg>(), "1", 0, kColour},
        {"LPMaxIter", Number, Field<&A::LPMaxIter>(), "1000", 1, 100000000, SettingTime::StartReadOnly},
    };
    // clang-format on
    return rows;
}

const SettingRow *FindSetting(const QString &key)
{
    // A linear walk with an exact, case-sensitive match of the key.
    for (const SettingRow &row : SettingRows()) {
        if (key == QLatin1String(row.key))
            return &row;
    }
    return nullptr;
}

QString SettingRow::Written(const AppSettings &settings) const
{
    // A Text row gives the member unchanged; Flag, DigitFlag and the number kinds format the
    // member read through the number accessor.
    if (kind == SettingKind::Text)
        return field.text(settings);
    const qint64 v = field.number(settings);
    if (kind == SettingKind::Flag)
        return v ? QStringLiteral("True") : QStringLiteral("False");
    if (kind == SettingKind::DigitFlag)
        return v ? QStringLiteral("1") : QStringLiteral("0");
    return QString::number(v);
}

void SettingRow::Apply(AppSettings &settings, const QString &stored) const
{
    if (kind == SettingKind::Text) {
        // Stored text is taken unchecked, with no fallback to the default.
        field.setText(settings, stored);
        return;
    }
    // Number rows refuse text outside [low, high]; ClampedNumber rows take any whole number in
    // int's range and pull it to the nearer end, so for IconStyle's 0..2, "7" gives 2 and "-3"
    // gives 0, while text that is no number still gives none.
    auto read = [this](const QString &text) -> std::optional<qint64> {
        switch (kind) {
        case SettingKind::Flag:
        case SettingKind::DigitFlag:
            return FlagOf(text);
        case SettingKind::ClampedNumber:
            if (const std::optional<qint64> v = WholeIn(text, INT_MIN, INT_MAX))
                return qBound(low, *v, high);
            return std::nullopt;
        default:
            return WholeIn(text, low, high);
        }
    };
    const std::optional<qint64> v = read(stored);
    // Refused stored text falls back to the row's default text, parsed by the same rules; a
    // default that is itself refused gives 0.
    field.setNumber(settings, v ? *v : read(QString::fromLatin1(defaultText)).value_or(0));
}

AppSettings::AppSettings()
{
    // Every row, Look and StartReadOnly ones too, is applied from its default, and each member has
    // a row, so no member is left without a value.
    for (const SettingRow &row : SettingRows())
        row.Apply(*this, QString::fromLatin1(row.defaultText));
}

void AppSettings::SetChildState(ChildWindowState state)
{
    // A request for Minimised leaves the current state as it was.
    if (state != ChildWindowState::Minimised)
        m_childState = state;
}

void AppSettings::Read()
{
    for (const SettingRow &row : SettingRows()) {
        // ChildState's range 0..2 lets Minimised (1) through Apply, so it is turned back to Normal
        // below.
        if (row.time != SettingTime::Look)
            row.Apply(*this,
                      ReadSetting(kSettings, QString::fromLatin1(row.key), QString::fromLatin1(row.defaultText)));
    }
    // A window is never opened minimised.
    if (m_childState == ChildWindowState::Minimised)
        m_childState = ChildWindowState::Normal;
}

void AppSettings::ReadLook()
{
    for (const SettingRow &row : SettingRows()) {
        if (row.time == SettingTime::Look)
            row.Apply(*this,
                      ReadSetting(kSettings, QString::fromLatin1(row.key), QString::fromLatin1(row.defaultText)));
    }
}

QList<QPair<QString, QString>> AppSettings::WrittenForms() const
{
    QList<QPair<QString, QString>> forms;
    for (const SettingRow &row : SettingRows()) {
        // Look rows are written here even though Read does not read them.
        if (row.time != SettingTime::StartReadOnly)
            forms.append({QString::fromLatin1(row.key), row.Written(*this)});
    }
    return forms;
}

std::optional<double> SettingNumber(const QString &name)
{
    // Any key of the section can be asked for, not only the table's rows.
    return ToNumber(ReadSetting(kSettings, name, QString()));
}

const AppSettings &SettingsOrDefaults()
{
    // Built on first use from the defaults alone; it never reads the settings store.
    static const AppSettings defaults;
    return Settings() ? *Settings() : defaults;
}
