/*
 * Tests the table of setting rows and how AppSettings reads and writes it through the store.
 * Checked are unique keys found by FindSetting, defaults read from an empty store, values
 * round-tripping, out-of-range and unparseable numbers, flag words and numbers, and the child
 * window state. Every test starts and ends by removing the Settings section in both the user and
 * the system scope of the INI store, so no test sees another's values.
 */
#include "core/AppSettings.h"
#include "QStringPrinter.h"
#include "core/SettingsStore.h"

#include <QSettings>
#include <gtest/gtest.h>

namespace {

const QString kSettingsSection = QStringLiteral("Settings");

void ClearSettingsSection()
{
    // QSettings falls back from user to system scope on reads, so a value left in the system scope
    // would leak into later reads.
    for (auto scope : {QSettings::UserScope, QSettings::SystemScope}) {
        QSettings s(QSettings::IniFormat, scope, QStringLiteral("Quellmoor"), QStringLiteral("Maltwright"));
        s.remove(kSettingsSection);
        s.sync();
    }
}

// Every setting read from the store, the placement's two included.
AppSettings ReadEverySetting()
{
    AppSettings s;
    s.Read();
    s.ReadLook();
    return s;
}

QString RowKey(const SettingRow &row)
{
    return QString::fromLatin1(row.key);
}

// A stored text other than the row's default that the row reads as it is.
QString OtherStoredValue(const SettingRow &row)
{
    // Gives a value that differs from the default: Flag swaps "True" and "False", DigitFlag swaps
    // "1" and "0", and numbers use the row's high end. The assertion in the round-trip test fails
    // for any row whose default equals that end.
    switch (row.kind) {
    case SettingKind::Text:
        return QStringLiteral("Märzen, 14 °P");
    case SettingKind::Flag:
        return qstrcmp(row.defaultText, "True") == 0 ? QStringLiteral("False") : QStringLiteral("True");
    case SettingKind::DigitFlag:
        return qstrcmp(row.defaultText, "1") == 0 ? QStringLiteral("0") : QStringLiteral("1");
    default:
        return QString::number(row.high);
    }
}

class AppSettingsTable : public ::testing::Test
{
protected:
    void SetUp() override { ClearSettingsSection(); }
    void TearDown() override { ClearSettingsSection(); }
};

} // namespace

TEST_F(AppSettingsTable, EveryKeyIsOneRow)
{
    QStringList keys;
    for (const SettingRow &row : SettingRows()) {
        EXPECT_FALSE(keys.contains(RowKey(row))) << row.key;
        keys.append(RowKey(row));
        // FindSetting must return the table's own row, so pointer identity is compared, not just
        // the key.
        EXPECT_EQ(FindSetting(RowKey(row)), &row);
    }
    EXPECT_EQ(FindSetting(QStringLiteral("MainLeft")), nullptr) << "the placement is the main window's";
}

TEST_F(AppSettingsTable, DefaultsReadBackOnAnEmptyStore)
{
    const AppSettings first;
    const AppSettings read = ReadEverySetting();
    for (const SettingRow &row : SettingRows()) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(row.Written(first), QString::fromLatin1(row.defaultText));
        EXPECT_EQ(row.Written(read), QString::fromLatin1(row.defaultText));
    }
    EXPECT_EQ(read.WrittenForms(), first.WrittenForms());
    // A few defaults as the rest of the program sees them.
    EXPECT_EQ(first.GrainExtraction, QStringLiteral("40%"));
    EXPECT_EQ(first.GridReadOnlyBg, 65535u);
    EXPECT_EQ(first.LPMaxIter, 1000);
    EXPECT_EQ(first.IBUMethod, IbuMethod::Tinseth);
    EXPECT_EQ(first.ChildState(), ChildWindowState::Normal);
    EXPECT_TRUE(first.HopSocks);
    EXPECT_FALSE(first.DoAutoSave());
}

TEST_F(AppSettingsTable, AValueRoundTripsThroughTheStore)
{
    for (const SettingRow &row : SettingRows()) {
        // Without this check, a row whose stored value matched its default would pass the round
        // trip without testing anything.
        ASSERT_NE(OtherStoredValue(row), QString::fromLatin1(row.defaultText)) << row.key;
        ASSERT_TRUE(WriteSetting(kSettingsSection, RowKey(row), OtherStoredValue(row)));
    }
    const AppSettings read = ReadEverySetting();
    for (const SettingRow &row : SettingRows())
        EXPECT_EQ(row.Written(read), OtherStoredValue(row)) << row.key;

    // What is written is what was read, the read-only row left out.
    QStringList written;
    // Each pair is a key and its written text. LPMaxIter is read but never written, hence the
    // count of rows minus one.
    for (const auto &[key, value] : read.WrittenForms()) {
        written.append(key);
        EXPECT_EQ(value, OtherStoredValue(*FindSetting(key))) << key.toStdString();
    }
    EXPECT_FALSE(written.contains(QStringLiteral("LPMaxIter")));
    EXPECT_EQ(written.size(), qsizetype(SettingRows().size()) - 1);
}

TEST_F(AppSettingsTable, OutOfRangeValuesReadAsTheDefaultOrTheNearerEnd)
{
    for (const SettingRow &row : SettingRows()) {
        if (row.kind != SettingKind::Number && row.kind != SettingKind::ClampedNumber)
            continue;
        SCOPED_TRACE(row.key);
        const QString defaultText = QString::fromLatin1(row.defaultText);
        const bool clamps = row.kind == SettingKind::ClampedNumber;
        struct Case {
            QString stored;
            QString read;
        };
        // For a row with high 60: "61" reads "60" when the row clamps and the default otherwise.
        // "abc", "1e300" and an empty text read as the default, and " 60 " reads "60", so
        // surrounding spaces are trimmed.
        const Case cases[] = {
            {QString::number(row.high + 1), clamps ? QString::number(row.high) : defaultText},
            {QString::number(row.low - 1), clamps ? QString::number(row.low) : defaultText},
            {QStringLiteral("abc"), defaultText},
            {QStringLiteral("1e300"), defaultText},
            {QString(), defaultText},
            {QStringLiteral(" %1 ").arg(row.high), QString::number(row.high)},
        };
        for (const Case &c : cases) {
            ASSERT_TRUE(WriteSetting(kSettingsSection, RowKey(row), c.stored));
            EXPECT_EQ(row.Written(ReadEverySetting()), c.read) << "stored " << c.stored.toStdString();
        }
    }
}

TEST_F(AppSettingsTable, FlagsReadWordsAndNumbers)
{
    const SettingRow &socks = *FindSetting(QStringLiteral("HopSocks"));
    const SettingRow &append = *FindSetting(QStringLiteral("AppendRows"));
    const struct {
        const char *stored;
        bool read;
    } cases[] = {{"false", false}, {"TRUE", true}, {"0", false}, {"-1", true}, {"2.5", true}, {"maybe", true}};
    for (const auto &c : cases) {
        ASSERT_TRUE(WriteSetting(kSettingsSection, RowKey(socks), QString::fromLatin1(c.stored)));
        ASSERT_TRUE(WriteSetting(kSettingsSection, RowKey(append), QString::fromLatin1(c.stored)));
        const AppSettings read = ReadEverySetting();
        EXPECT_EQ(read.HopSocks, c.read) << c.stored; // "maybe" gives the default, true
        EXPECT_EQ(read.AppendRows, c.read && qstrcmp(c.stored, "maybe") != 0) << c.stored;
        // Whatever was stored, the written form is always "True" or "False".
        EXPECT_EQ(socks.Written(read), c.read ? QStringLiteral("True") : QStringLiteral("False"));
    }
}

TEST_F(AppSettingsTable, AMinimisedChildStateReadsAsNormal)
{
    // A stored 1 reads as Normal, while 2 keeps its meaning and reads as Maximised.
    ASSERT_TRUE(WriteSetting(kSettingsSection, QStringLiteral("ChildState"), QStringLiteral("1")));
    EXPECT_EQ(ReadEverySetting().ChildState(), ChildWindowState::Normal);
    ASSERT_TRUE(WriteSetting(kSettingsSection, QStringLiteral("ChildState"), QStringLiteral("2")));
    EXPECT_EQ(ReadEverySetting().ChildState(), ChildWindowState::Maximised);
}
