// Report files: the three formats of one stored recipe against golden files, creating,
// replacing and appending, and failures that stop with a message and keep the old file.
#include "ReportTestSupport.h"
#include "ScriptedMessages.h"
#include "UmaskFor.h"

#include "printing/ReportFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

mode_t Mode(const QString &path)
{
    struct stat info {
    };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

class ReportFileTest : public ReportTest
{
protected:
    QString File(const QString &name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

// A new report file gets the mode the umask gives; a file replaced or appended to keeps its
// own; a name that is a link is written through to the file the last link leads to (made
// where it is not there yet), and every link stays as it was.
TEST_F(ReportFileTest, AReportHasTheModeOfItsFileOrTheUmasksAndIsWrittenThroughLinks)
{
    AddPaleAle();
    const QString real = File("real"), target = File("real/target.txt");
    ASSERT_TRUE(QDir().mkpath(real));
    const QString link = File("link.txt"), between = File("between.txt");
    const struct {
        const char *name;
        std::vector<LinkAt> links;
        mode_t umask;
        mode_t before; // of the target; 0: none yet
        bool append;
        mode_t after;
    } cases[] = {
        {"a new file, umask 022", {}, 022, 0, false, 0644},
        {"a new file, umask 077", {}, 077, 0, false, 0600},
        {"a new file appended to, umask 077", {}, 077, 0, true, 0600},
        {"a 0664 file replaced, umask 077", {}, 077, 0664, false, 0664},
        {"a 0640 file appended to, umask 022", {}, 022, 0640, true, 0640},
        {"through a link, a 0640 file replaced", {{target, link}}, 022, 0640, false, 0640},
        {"through a link to a link, appended to", {{target, between}, {"between.txt", link}}, 022, 0600, true, 0600},
        {"through a relative link, a file not there yet", {{"real/target.txt", link}}, 002, 0, false, 0664},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ReportFormat format = LoadReportFormat(rtText);
        format.Append = c.append;
        SaveReportFormat(rtText, format);
        QFile::remove(target);
        if (c.before != 0) {
            WriteFile(target, "earlier\r\n");
            ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), c.before), 0);
        }
        ASSERT_NO_FATAL_FAILURE(MakeLinks(c.links));
        {
            UmaskFor mask(c.umask);
            ASSERT_TRUE(WriteReportFile(db, c.links.empty() ? target : link, rtText, {"Pale Ale"}, ReportUnits()));
        }
        for (const LinkAt &l : c.links) {
            EXPECT_EQ(LinkText(l.Path), QFile::encodeName(l.Text)) << "the link was replaced";
            ASSERT_TRUE(QFile::remove(l.Path));
        }
        EXPECT_EQ(Mode(target), c.after);
        EXPECT_EQ(FileBytes(target).startsWith("earlier"), c.append && c.before != 0);
        EXPECT_TRUE(FileBytes(target).contains("Pale Ale"));
        EXPECT_EQ(QDir(real).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{"target.txt"});
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"real"});
}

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
