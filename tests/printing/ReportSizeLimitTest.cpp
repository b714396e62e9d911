// A report file that would grow past the process's file size limit: refused in the system's
// words, as a full disk is, and the file keeps what it held.
#include "FileSizeLimit.h"
#include "ReportTestSupport.h"
#include "ScriptedMessages.h"

#include "printing/ReportFile.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

class ReportSizeLimitTest : public ReportTest
{
protected:
    QTemporaryDir dir;
};

// Replaced in each type, or appended to as text: 'Could not write report file "<file>":
// File too large', the earlier file as it was and nothing beside it; with room again, the
// same report is written.
TEST_F(ReportSizeLimitTest, AReportGrownPastTheLimitIsRefusedAsFileTooLargeAndKeepsTheFile)
{
    QStringList names;
    for (int i = 1; i <= 40; ++i) {
        names << QStringLiteral("Pale Ale %1").arg(i);
        AddPaleAle(names.last());
    }
    const QByteArray earlier("earlier report\r\n");
    const struct {
        const char *name;
        int type;
        bool append;
    } cases[] = {{"text, replaced", rtText, false},
                 {"text, appended to", rtText, true},
                 {"HTML", rtHTML, false},
                 {"rich text", rtRTF, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ReportFormat format = LoadReportFormat(c.type);
        format.Append = c.append;
        SaveReportFormat(c.type, format);
        const QString path = dir.filePath(QStringLiteral("report.out"));
        WriteFile(path, earlier);
        {
            FileSizeLimit full(8192);
            ScriptedMessages msgs;
            msgs.expect(QStringLiteral("Could not write report file \"%1\":\r\nFile too large").arg(path), vbOK,
                        "Error");
            EXPECT_FALSE(WriteReportFile(db, path, c.type, names, ReportUnits()));
        }
        EXPECT_EQ(FileBytes(path), earlier);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                  QStringList{"report.out"});
        ASSERT_TRUE(WriteReportFile(db, path, c.type, names, ReportUnits()));
        EXPECT_GT(FileBytes(path).size(), 8192);
    }
}

} // namespace
