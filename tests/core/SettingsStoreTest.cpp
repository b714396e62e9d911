/*
 * Tests WriteSetting and ReadSetting against the program's INI settings files in the user and
 * system-wide scopes. Each test starts and ends with the test section removed from both files, so
 * values never leak between tests. The helpers open the same files directly through QSettings, to
 * seed system-wide values and to check which file a write reached. Reads through ReadSetting fall
 * back from the user's file to the system-wide one.
 */
#include "core/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const char *const kSection = "StoreTest";

QSettings UserFile()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, "Quellmoor", "Maltwright");
}

QSettings SystemFile()
{
    return QSettings(QSettings::IniFormat, QSettings::SystemScope, "Quellmoor", "Maltwright");
}

// Takes an rvalue so that a temporary from UserFile or SystemFile can be passed straight in. sync
// writes the removal to disk before the store reads the file again.
void RemoveSection(QSettings &&s)
{
    s.remove(kSection);
    s.sync();
}

void WriteSystemValue(const QString &name, const QString &value)
{
    QSettings s(QSettings::IniFormat, QSettings::SystemScope, "Quellmoor", "Maltwright");
    s.beginGroup(kSection);
    s.setValue(name, value);
    s.sync();
    // A failing ASSERT here returns from this helper only; the calling test carries on.
    ASSERT_EQ(s.status(), QSettings::NoError);
}

// Folder that QSettings::setPath was given for a scope (the file sits in <path>/Quellmoor/).
QString ScopePath(QSettings &&s)
{
    // For a file named <path>/Org/App.ini, dir() is <path>/Org, and section('/', 0, -2) drops that
    // last part, leaving <path>.
    return QFileInfo(s.fileName()).dir().absolutePath().section('/', 0, -2);
}

class SettingsStore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RemoveSection(UserFile());
        RemoveSection(SystemFile());
    }
    // Clears the section again afterwards, so no value is left in either file for later tests.
    void TearDown() override { SetUp(); }
};

} // namespace

TEST_F(SettingsStore, ValuesRoundTripAsText)
{
    // Texts with INI delimiters, quotes, backslashes, padding, non-ASCII letters, a line break and
    // a leading @Variant( must all come back unchanged.
    const QString values[] = {
        "True",
        "0",
        "16777215",
        "/home/brewer/recipes/Pale Ale, No. 2.mwr",
        "  padded  ",
        "@Variant(odd)",
        "a;b#c=d \"quoted\" \\back\\",
        "Märzen – 14 °P",
        "line1\nline2",
        "-2147483633",
    };
    int i = 0;
    for (const QString &v : values) {
        const QString name = QStringLiteral("Value%1").arg(i++);
        ASSERT_TRUE(WriteSetting(kSection, name, v)) << v.toStdString();
        EXPECT_EQ(ReadSetting(kSection, name, "default"), v);
    }
    // A later write replaces the earlier one.
    ASSERT_TRUE(WriteSetting(kSection, "Value0", "False"));
    EXPECT_EQ(ReadSetting(kSection, "Value0", "default"), "False");
}

TEST_F(SettingsStore, MissingAndEmptyValues)
{
    EXPECT_EQ(ReadSetting(kSection, "NeverWritten", "fallback"), "fallback");
    EXPECT_EQ(ReadSetting("NoSuchSection", "NeverWritten", "x"), "x");
    // Without a default, a missing value reads as an empty QString.
    EXPECT_EQ(ReadSetting(kSection, "NeverWritten"), QString());

    ASSERT_TRUE(WriteSetting(kSection, "Empty", ""));
    EXPECT_EQ(ReadSetting(kSection, "Empty", "fallback"), "") << "an empty text is a value, not a missing one";
}

TEST_F(SettingsStore, SectionsAreSeparate)
{
    ASSERT_TRUE(WriteSetting(kSection, "Shared", "one"));
    EXPECT_EQ(ReadSetting("StoreTestOther", "Shared", "none"), "none");
    RemoveSection(UserFile());
}

TEST_F(SettingsStore, LongValuesSurvive)
{
    // Lengths on both sides of 255/256, plus one long text, each replacing the last under the same
    // name.
    for (int length : {255, 256, 300, 5000}) {
        const QString v(length, QLatin1Char('x'));
        ASSERT_TRUE(WriteSetting(kSection, "Long", v));
        EXPECT_EQ(ReadSetting(kSection, "Long", "default"), v) << length;
    }
}

TEST_F(SettingsStore, UserValueWinsOverSystemWideOne)
{
    WriteSystemValue("IconStyle", "2");
    EXPECT_EQ(ReadSetting(kSection, "IconStyle", "0"), "2") << "read from the system-wide file";

    ASSERT_TRUE(WriteSetting(kSection, "IconStyle", "1"));
    EXPECT_EQ(ReadSetting(kSection, "IconStyle", "0"), "1");

    // The write went to the user's file only.
    QSettings system = SystemFile();
    // Read directly, with the group in the key path, to see that the system-wide file still holds
    // 2.
    EXPECT_EQ(system.value(QStringLiteral("%1/IconStyle").arg(kSection)).toString(), "2");

    // An empty user value still wins.
    ASSERT_TRUE(WriteSetting(kSection, "IconStyle", ""));
    EXPECT_EQ(ReadSetting(kSection, "IconStyle", "0"), "");
}

TEST_F(SettingsStore, AllUsersWriteGoesToTheSystemWideFile)
{
    // A fourth argument of true sends the write to the system-wide file.
    ASSERT_TRUE(WriteSetting(kSection, "Machine", "m", true));
    QSettings user = UserFile();
    // With fall-backs off, contains looks at the user's file alone.
    user.setFallbacksEnabled(false);
    EXPECT_FALSE(user.contains(QStringLiteral("%1/Machine").arg(kSection)));
    // Read back through the user's store by fall-back.
    EXPECT_EQ(ReadSetting(kSection, "Machine", "none"), "m");
}

TEST_F(SettingsStore, FailedWriteIsReported)
{
    // Saved before the path is changed, so the user scope can be put back.
    const QString userPath = ScopePath(UserFile());
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // A regular file where the settings folder should be: nothing can be created below it.
    const QString blocker = tmp.filePath("blocker");
    {
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // setPath affects every QSettings object made afterwards in this process for INI files in the
    // user scope.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, blocker + "/user");
    // Both results are captured before the path is restored and checked only afterwards, so no
    // assertion can end the test while the path still points below the blocker.
    const bool written = WriteSetting(kSection, "Lost", "value");
    const QString readBack = ReadSetting(kSection, "Lost", "default");
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, userPath);

    EXPECT_FALSE(written);
    EXPECT_EQ(readBack, "default");
    // The normal store works again afterwards.
    EXPECT_TRUE(WriteSetting(kSection, "Lost", "value"));
    EXPECT_EQ(ReadSetting(kSection, "Lost", "default"), "value");
}
