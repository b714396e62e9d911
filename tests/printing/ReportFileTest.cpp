// Report files: the three formats of one stored recipe against golden files, creating,
// replacing and appending, and failures that stop with a message and keep the old file.
#include "ReportTestSupport.h"
#include "ScriptedMessages.h"
#include "UmaskFor.h"

#include "core/FileInPlace.h"
#include "core/WorkingFile.h"
#include "printing/ReportFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <functional>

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

// A report that cannot be created or written says why, in the system's words or the link's,
// is not reported written, and leaves the file as it was with nothing beside it: also where
// the report was whole but could not be put in place (its sync or its rename failing).
TEST_F(ReportFileTest, AFailureIsToldWithItsReasonAndKeepsTheOldFile)
{
    AddPaleAle();
    const QString create = QStringLiteral("Could not create report file"), write = QStringLiteral("Could not write report file");
    const QString earlier = File("report.txt"), folder = File("a folder");
    const QString missing = File("no such folder/report.txt"), circle = File("c1.out"), intoNothing = File("into.txt");
    ASSERT_TRUE(QDir().mkpath(folder + "/inside"));
    MakeLinks({{"c2.out", circle}, {"c1.out", File("c2.out")}, {missing, intoNothing}});
    const auto failingSync = [](int) {
        errno = EIO;
        return -1;
    };
    const struct {
        const char *name;
        QString path;
        bool append;
        QString what, reason;
        std::function<int(int)> sync;
    } cases[] = {
        {"a folder not there", missing, false, create,
         QStringLiteral("The folder \"%1\" does not exist.").arg(File("no such folder")), {}},
        {"appended to, a folder not there", missing, true, create,
         QStringLiteral("The folder \"%1\" does not exist.").arg(File("no such folder")), {}},
        {"links in a circle", circle, false, create,
         QStringLiteral("It is a link, and the links it leads through go round in a circle."), {}},
        {"appended to, links in a circle", circle, true, create,
         QStringLiteral("It is a link, and the links it leads through go round in a circle."), {}},
        {"a link into a folder not there", intoNothing, false, create,
         QStringLiteral("It is a link to \"%1\", and the folder \"%2\" does not exist.")
             .arg(missing, File("no such folder")), {}},
        {"a folder by that name: the rename fails", folder, false, write, QStringLiteral("It is a folder, not a file."), {}},
        {"the sync fails", earlier, false, write, QStringLiteral("Input/output error"), failingSync},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ReportFormat format = LoadReportFormat(rtText);
        format.Append = c.append;
        SaveReportFormat(rtText, format);
        WriteFile(earlier, "earlier");
        SetWorkingFileFeatures({.Sync = c.sync});
        {
            ScriptedMessages msgs;
            msgs.expect(QStringLiteral("%1 \"%2\":\r\n%3").arg(c.what, c.path, c.reason), vbOK, "Error");
            EXPECT_FALSE(WriteReportFile(db, c.path, rtText, {"Pale Ale"}, ReportUnits()));
        }
        SetWorkingFileFeatures({});
        EXPECT_EQ(FileBytes(earlier), QByteArray("earlier"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                  (QStringList{"a folder", "c1.out", "c2.out", "into.txt", "report.txt"}));
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"inside"});
    }

    // A full disk, in the system's words.
    if (QFileInfo::exists(QStringLiteral("/dev/full"))) {
        ReportFormat format = LoadReportFormat(rtText);
        format.Append = true;
        SaveReportFormat(rtText, format);
        ScriptedMessages msgs;
        msgs.expect(QStringLiteral("Could not write report file \"/dev/full\":\r\nNo space left on device"), vbOK,
                    "Error");
        EXPECT_FALSE(WriteReportFile(db, QStringLiteral("/dev/full"), rtText, {"Pale Ale"}, ReportUnits()));
    }

    // A failure while it is written.
    const QString path = File("report.rtf");
    WriteFile(path, "earlier");
    db.exec(QStringLiteral("DROP TABLE RECIPES"));
    {
        ScriptedMessages msgs;
        msgs.expectContaining(QStringLiteral("Could not write report file \"%1\":\r\n").arg(path), vbOK, "Error");
        EXPECT_FALSE(WriteReportFile(db, path, rtRTF, {"Pale Ale"}, ReportUnits()));
    }
    EXPECT_EQ(FileBytes(path), QByteArray("earlier"));
    EXPECT_FALSE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).join(' ').contains("report.rtf."));

}

} // namespace
