// Report files: the three formats of one stored recipe against golden files, creating,
// replacing and appending, and failures that stop with a message and keep the old file.
#include "ReportTestSupport.h"
#include "ScriptedMessages.h"

#include "printing/ReportFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

class ReportFileTest : public ReportTest
{
protected:
    QString File(const QString &name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

// Set MW_UPDATE_GOLDEN=1 to write the golden files anew from the current output.
TEST_F(ReportFileTest, OneRecipeInEachFormatMatchesItsGoldenFile)
{
    AddPaleAle();
    const QString golden = QFileInfo(QStringLiteral(__FILE__)).absoluteDir().filePath(QStringLiteral("golden"));
    const std::pair<int, const char *> formats[] = {
        {rtText, "pale-ale.txt"}, {rtHTML, "pale-ale.html"}, {rtRTF, "pale-ale.rtf"}};
    for (const auto &[type, name] : formats) {
        const QString path = File(QLatin1String(name));
        ASSERT_TRUE(WriteReportFile(db, path, type, {"Pale Ale"}, ReportUnits()));
        const QString goldenPath = QDir(golden).filePath(QLatin1String(name));
        if (qEnvironmentVariableIsSet("MW_UPDATE_GOLDEN"))
            WriteFile(goldenPath, FileBytes(path));
        EXPECT_EQ(FileBytes(path), FileBytes(goldenPath)) << name;
    }
}

TEST_F(ReportFileTest, FilesAreReplacedOrForTextOptionallyAppendedTo)
{
    AddPaleAle();
    const QString path = File("report.txt");
    WriteFile(path, "earlier report\r\n");
    ASSERT_TRUE(WriteReportFile(db, path, rtText, {"Pale Ale"}, ReportUnits()));
    const QByteArray one = FileBytes(path);
    EXPECT_EQ(QString::fromUtf8(one), Report(rtText, {"Pale Ale"}));

    ReportFormat format = LoadReportFormat(rtText);
    format.Append = true;
    SaveReportFormat(rtText, format);
    ASSERT_TRUE(WriteReportFile(db, path, rtText, {"Pale Ale"}, ReportUnits()));
    EXPECT_EQ(FileBytes(path), one + one);
    ASSERT_TRUE(WriteReportFile(db, File("new.txt"), rtText, {"Pale Ale"}, ReportUnits())) << "appending creates";
    EXPECT_EQ(FileBytes(File("new.txt")), one);

    const QString html = File("report.htm");
    WriteFile(html, "earlier");
    ASSERT_TRUE(WriteReportFile(db, html, rtHTML, {"Pale Ale"}, ReportUnits())) << "HTML ignores appending";
    EXPECT_TRUE(FileBytes(html).startsWith("<HTML>"));
}

TEST_F(ReportFileTest, AFailureStopsTheReportWithAMessageAndKeepsTheOldFile)
{
    AddPaleAle();
    const QString missing = File("no such folder/report.txt");
    {
        ScriptedMessages msgs;
        msgs.expect(QStringLiteral("Could not create report file \"%1\"").arg(missing), vbOK, "Error");
        EXPECT_FALSE(WriteReportFile(db, missing, rtText, {"Pale Ale"}, ReportUnits()));
    }

    const QString path = File("report.rtf");
    WriteFile(path, "earlier");
    db.exec(QStringLiteral("DROP TABLE RECIPES"));
    {
        ScriptedMessages msgs;
        msgs.expectContaining(QStringLiteral("Could not write report file \"%1\":\r\n").arg(path), vbOK, "Error");
        EXPECT_FALSE(WriteReportFile(db, path, rtRTF, {"Pale Ale"}, ReportUnits()));
    }
    EXPECT_EQ(FileBytes(path), QByteArray("earlier"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"report.rtf"});

    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full to fill";
    ReportFormat format = LoadReportFormat(rtText);
    format.Append = true;
    SaveReportFormat(rtText, format);
    ScriptedMessages msgs;
    msgs.expectContaining(QStringLiteral("Could not write report file \"/dev/full\":\r\n"), vbOK, "Error");
    EXPECT_FALSE(WriteReportFile(db, QStringLiteral("/dev/full"), rtText, {"x"}, ReportUnits()));
}

} // namespace
