#include "core/AppSettings.h"

#include "core/SettingsStore.h"

#include <climits>
#include <cmath>

namespace {

const QString kSettings = QStringLiteral("Settings");

QString Setting(const char *name, const QString &defaultValue)
{
    return ReadSetting(kSettings, QString::fromLatin1(name), defaultValue);
}

std::optional<double> ToNumber(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// A whole number in [lo, hi]; anything else gives the default.
int ReadInt(const char *name, int defaultValue, qint64 lo, qint64 hi)
{
    const std::optional<double> v = ToNumber(Setting(name, QString::number(defaultValue)));
    if (!v || *v < double(lo) || *v > double(hi))
        return defaultValue;
    return int(std::lround(*v));
}

// "True"/"False" or a number (non-zero is true); anything else gives the default.
bool ReadBool(const char *name, bool defaultValue)
{
    const QString text = Setting(name, defaultValue ? QStringLiteral("True") : QStringLiteral("False")).trimmed();
    if (text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
        return false;
    if (const std::optional<double> v = ToNumber(text))
        return *v != 0.0;
    return defaultValue;
}

QString BoolText(bool v)
{
    return v ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

void AppSettings::SetChildState(int state)
{
    if (state != 1)
        m_childState = state;
}

void AppSettings::Read()
{
    const int childState = ReadInt("ChildState", 0, 0, 2);
    m_childState = childState == 2 ? 2 : 0;
    AppendRows = ReadBool("AppendRows", false);
    HopForm = ReadInt("HopForm", 0, 0, 2);
    HopSocks = ReadBool("HopSocks", true);
    HopExtraction = Setting("HopExtraction", QStringLiteral("1.0"));
    GrainExtraction = Setting("GrainExtraction", QStringLiteral("40%"));
    WaterProfile = Setting("WaterProfile", QString());
    Packaging = ReadInt("Packaging", 0, 0, 1);
    BoilVol = Setting("BoilVol", QString());
    TotalVol = Setting("TotalVol", QString());
    IBUMethod = ReadInt("IBUMethod", 0, 0, 2);
    ReportType = ReadInt("ReportType", 0, 0, 2);
    CopyHeaders = ReadBool("CopyHeaders", false);
    PasteMismatchSize = ReadBool("PasteMismatchSize", false);
    ShowAssistantAtStartup = ReadBool("ShowAssistantAtStartup", true);
    SetDoAutoSave(ReadBool("DoAutoSave", false));
    DoAutoSaveEvery = ReadInt("DoAutoSaveEvery", 5, 1, 1440);
    AskNonUndoableChange = ReadBool("AskBeforeNonUndoableChange", true);
    QuickPrintFromToolbar = ReadBool("QuickPrintFromToolbar", true);
    GridReadOnlyBg = quint32(ReadInt("GridReadOnlyBg", 65535, 0, 0xFFFFFF));
    GridTotalBg = quint32(ReadInt("GridTotalBg", 65280, 0, 0xFFFFFF));
    GridReadOnlyFg = quint32(ReadInt("GridReadOnlyFg", 1, 0, 0xFFFFFF));
    GridTotalFg = quint32(ReadInt("GridTotalFg", 1, 0, 0xFFFFFF));
    LPMaxIter = ReadInt("LPMaxIter", 1000, 1, 100000000);
}

void AppSettings::ReadLook()
{
    IconStyle = qBound(0, ReadInt("IconStyle", 0, INT_MIN, INT_MAX), 2);
    ButtonStyle = ReadInt("ButtonStyle", 0, 0, 1);
}

QList<QPair<QString, QString>> AppSettings::WrittenForms() const
{
    // LPMaxIter is only ever read.
    return {
        {QStringLiteral("ChildState"), QString::number(m_childState)},
        {QStringLiteral("AppendRows"), AppendRows ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("HopForm"), QString::number(HopForm)},
        {QStringLiteral("HopSocks"), BoolText(HopSocks)},
        {QStringLiteral("HopExtraction"), HopExtraction},
        {QStringLiteral("GrainExtraction"), GrainExtraction},
        {QStringLiteral("WaterProfile"), WaterProfile},
        {QStringLiteral("Packaging"), QString::number(Packaging)},
        {QStringLiteral("BoilVol"), BoilVol},
        {QStringLiteral("TotalVol"), TotalVol},
        {QStringLiteral("IBUMethod"), QString::number(IBUMethod)},
        {QStringLiteral("ReportType"), QString::number(ReportType)},
        {QStringLiteral("CopyHeaders"), BoolText(CopyHeaders)},
        {QStringLiteral("PasteMismatchSize"), BoolText(PasteMismatchSize)},
        {QStringLiteral("ShowAssistantAtStartup"), BoolText(ShowAssistantAtStartup)},
        {QStringLiteral("DoAutoSave"), BoolText(DoAutoSave())},
        {QStringLiteral("DoAutoSaveEvery"), QString::number(DoAutoSaveEvery)},
        {QStringLiteral("AskBeforeNonUndoableChange"), BoolText(AskNonUndoableChange)},
        {QStringLiteral("QuickPrintFromToolbar"), BoolText(QuickPrintFromToolbar)},
        {QStringLiteral("IconStyle"), QString::number(IconStyle)},
        {QStringLiteral("ButtonStyle"), QString::number(ButtonStyle)},
        {QStringLiteral("GridReadOnlyBg"), QString::number(GridReadOnlyBg)},
        {QStringLiteral("GridTotalBg"), QString::number(GridTotalBg)},
        {QStringLiteral("GridReadOnlyFg"), QString::number(GridReadOnlyFg)},
        {QStringLiteral("GridTotalFg"), QString::number(GridTotalFg)},
    };
}

std::optional<double> SettingNumber(const QString &name)
{
    return ToNumber(ReadSetting(kSettings, name, QString()));
}

const AppSettings &SettingsOrDefaults()
{
    static const AppSettings defaults;
    return Settings() ? *Settings() : defaults;
}
