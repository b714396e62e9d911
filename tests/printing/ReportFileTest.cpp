// Report files: the three formats of one stored recipe against golden files, creating,
// replacing and appending (appends at once landing whole, one after another), and failures
// that stop with a message and keep the old file.
#include "FileGroups.h"
#include "FileSizeLimit.h"
#include "ForkAlone.h"
#include "QueuedInput.h"
#include "ReportTestSupport.h"
#include "ScriptedMessages.h"
#include "ToldInChild.h"
#include "UmaskFor.h"

#include "core/FileInPlace.h"
#include "core/MainDatabase.h"
#include "core/WorkingFile.h"
#include "platform/FileDescriptor.h"
#include "platform/Schema.h"
#include "platform/WaitBound.h"
#include "platform/WaitClock.h"
#include "platform/WorkingFileLock.h"
#include "printing/AppendedFile.h"
#include "printing/ReportFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

mode_t Mode(const QString &path)
{
    struct stat info {
    };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// What act(i) returns in each of count forked children, released at once: each child
// waits until every one is there, as programs started together would. Past the bound (for a
// regression that hangs) the children still there are killed and said to have hung.
std::vector<std::optional<QString>>
ToldInChildrenAtOnce(int count, const std::function<std::optional<QString>(int)> &act, std::chrono::milliseconds bound)
{
    auto told = std::vector<std::optional<QString>>(size_t(count));
    int release[2];
    if (::pipe2(release, O_CLOEXEC) != 0)
        return told;
    struct Child {
        pid_t Pid = -1;
        int Report = -1;
        QByteArray Said;
    };
    auto children = std::vector<Child>(size_t(count));
    for (int i = 0; i < count; ++i) {
        int report[2];
        if (::pipe2(report, O_CLOEXEC) != 0)
            break;
        const pid_t pid = ForkAlone();
        if (pid == 0) {
            ::close(release[1]);
            ::close(report[0]);
            char none;
            while (::read(release[0], &none, 1) < 0 && errno == EINTR) {
            }
            const std::optional<QString> said = act(i);
            const QByteArray bytes = said ? said->toUtf8() : QByteArray();
            for (qsizetype done = 0; done < bytes.size();) {
                const ssize_t wrote = ::write(report[1], bytes.constData() + done, size_t(bytes.size() - done));
                if (wrote <= 0 && errno != EINTR)
                    std::_Exit(1);
                done += std::max<ssize_t>(wrote, 0);
            }
            std::_Exit(said ? 0 : 1);
        }
        ::close(report[1]);
        children[size_t(i)] = {pid, report[0], {}};
    }
    // Every child forked: they go together.
    ::close(release[1]);
    ::close(release[0]);
    const auto end = std::chrono::steady_clock::now() + bound;
    for (Child &child : children) {
        while (child.Report >= 0) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            pollfd ready{child.Report, POLLIN, 0};
            const int polled = left.count() > 0 ? ::poll(&ready, 1, int(left.count())) : 0;
            if (polled < 0 && errno == EINTR)
                continue;
            char buffer[4096];
            const ssize_t got = polled > 0 ? ::read(child.Report, buffer, sizeof buffer) : -1;
            if (got < 0 && polled > 0 && errno == EINTR)
                continue;
            if (got > 0) {
                child.Said.append(buffer, got);
                continue;
            }
            if (polled == 0 && child.Pid > 0)
                ::kill(child.Pid, SIGKILL);
            ::close(child.Report);
            child.Report = polled == 0 ? -2 : -1; // -2: hung
        }
    }
    for (size_t i = 0; i < children.size(); ++i) {
        int status = 0;
        while (children[i].Pid > 0 && ::waitpid(children[i].Pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (children[i].Report == -2)
            told[i] = HungInChild();
        else if (children[i].Pid > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0)
            told[i] = QString::fromUtf8(children[i].Said);
    }
    return told;
}

class ReportFileTest : public ReportTest
{
protected:
    QString File(const QString &name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

// A new report file gets the mode the umask gives and the group the system gives it (the
// writer's here); a file replaced or appended to keeps its own mode and group; a name that is
// a link is written through to the file the last link leads to (made where it is not there
// yet), and every link stays as it was.
TEST_F(ReportFileTest, AReportHasTheModeAndGroupOfItsFileOrANewFilesAndIsWrittenThroughLinks)
{
    AddPaleAle();
    const QString real = File("real"), target = File("real/target.txt");
    ASSERT_TRUE(QDir().mkpath(real));
    const QString link = File("link.txt"), between = File("between.txt");
    const gid_t own = ::getegid(), other = GivableGroup();
    const struct {
        const char *name;
        std::vector<LinkAt> links;
        mode_t umask;
        mode_t before; // of the target; 0: none yet
        gid_t group;   // of the target before, where there is one, and after
        bool append;
        mode_t after;
    } cases[] = {
        {"a new file, umask 022", {}, 022, 0, own, false, 0644},
        {"a new file, umask 077", {}, 077, 0, own, false, 0600},
        {"a new file appended to, umask 077", {}, 077, 0, own, true, 0600},
        {"a 0664 file of another group replaced, umask 077", {}, 077, 0664, other, false, 0664},
        {"a 0664 file of another group appended to, umask 022", {}, 022, 0664, other, true, 0664},
        {"a 0640 file appended to, umask 022", {}, 022, 0640, own, true, 0640},
        {"through a link, a 0640 file of another group replaced", {{target, link}}, 022, 0640, other, false, 0640},
        {"through a link to a link, appended to",
         {{target, between}, {"between.txt", link}},
         022,
         0600,
         own,
         true,
         0600},
        {"through a relative link, a file not there yet", {{"real/target.txt", link}}, 002, 0, own, false, 0664},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ReportFormat format = LoadReportFormat(rtText);
        format.Append = c.append;
        SaveReportFormat(rtText, format);
        QFile::remove(target);
        if (c.before != 0) {
            WriteFile(target, "earlier\r\n");
            ASSERT_EQ(::chown(QFile::encodeName(target).constData(), uid_t(-1), c.group), 0);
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
        EXPECT_EQ(GroupOf(target), c.group);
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
    const QString create = QStringLiteral("Could not create report file"),
                  write = QStringLiteral("Could not write report file");
    const QString earlier = File("report.txt"), folder = File("a folder");
    const QString missing = File("no such folder/report.txt"), circle = File("c1.out"), intoNothing = File("into.txt");
    ASSERT_TRUE(QDir().mkpath(folder + "/inside"));
    MakeLinks({{"c2.out", circle}, {"c1.out", File("c2.out")}, {missing, intoNothing}});
    const auto failingSync = [](int) {
        errno = EIO;
        return -1;
    };
    // A folder put under the name while the report is written: the rename fails.
    const QString came = File("came.txt");
    const auto folderComes = [&came](int) { return QDir().mkdir(came) ? 0 : -1; };
    const struct {
        const char *name;
        QString path;
        bool append;
        QString what, reason;
        std::function<int(int)> sync;
    } cases[] = {
        {"a folder not there",
         missing,
         false,
         create,
         QStringLiteral("The folder \"%1\" does not exist.").arg(File("no such folder")),
         {}},
        {"appended to, a folder not there",
         missing,
         true,
         create,
         QStringLiteral("The folder \"%1\" does not exist.").arg(File("no such folder")),
         {}},
        {"links in a circle",
         circle,
         false,
         create,
         QStringLiteral("It is a link, and the links it leads through go round in a circle."),
         {}},
        {"appended to, links in a circle",
         circle,
         true,
         create,
         QStringLiteral("It is a link, and the links it leads through go round in a circle."),
         {}},
        {"a link into a folder not there",
         intoNothing,
         false,
         create,
         QStringLiteral("It is a link to \"%1\", and the folder \"%2\" does not exist.")
             .arg(missing, File("no such folder")),
         {}},
        {"a folder by that name", folder, false, create, QStringLiteral("It is a folder, not a file."), {}},
        {"appended to, a folder by that name", folder, true, create, QStringLiteral("It is a folder, not a file."), {}},
        {"a folder by that name as it is put in place: the rename fails", came, false, write,
         QStringLiteral("It is a folder, not a file."), folderComes},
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
        QDir().rmdir(came);
        EXPECT_EQ(FileBytes(earlier), QByteArray("earlier"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                  (QStringList{"a folder", "c1.out", "c2.out", "into.txt", "report.txt"}));
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{"inside"});
    }

    // A device is no file to append to (nor to replace).
    if (QFileInfo::exists(QStringLiteral("/dev/full"))) {
        for (const bool append : {true, false}) {
            ReportFormat format = LoadReportFormat(rtText);
            format.Append = append;
            SaveReportFormat(rtText, format);
            ScriptedMessages msgs;
            msgs.expect(QStringLiteral("Could not create report file \"/dev/full\":\r\nIt is not a file."), vbOK,
                        "Error");
            EXPECT_FALSE(WriteReportFile(db, QStringLiteral("/dev/full"), rtText, {"Pale Ale"}, ReportUnits()));
        }
    }

    // A disk that fills up half-way (a size limit, as a full disk fails a write), in the
    // system's words: the file replaced keeps its contents, the file appended to is cut back
    // to what it held.
    for (const bool append : {true, false}) {
        SCOPED_TRACE(append ? "appended to, the disk full" : "the disk full");
        ReportFormat format = LoadReportFormat(rtText);
        format.Append = append;
        SaveReportFormat(rtText, format);
        WriteFile(earlier, "earlier");
        ScriptedMessages msgs;
        msgs.expect(QStringLiteral("Could not write report file \"%1\":\r\nFile too large").arg(earlier), vbOK,
                    "Error");
        {
            const FileSizeLimit full(64);
            EXPECT_FALSE(WriteReportFile(db, earlier, rtText, {"Pale Ale"}, ReportUnits()));
        }
        EXPECT_EQ(FileBytes(earlier), QByteArray("earlier"));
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
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
              (QStringList{"a folder", "c1.out", "c2.out", "into.txt", "report.rtf", "report.txt"}));
}

// A report appended to that fails half-way (a disk that fills up, as a size limit fails a
// write) takes back only what it wrote itself, where its bytes are one run that the file
// still ends with. Another program's report that landed meanwhile, where appends do not wait
// for each other (a file held whole by another program, which the append takes for a share
// refusing every lock, or a program that appends without a lock), stays whole, between its
// pieces or after the last one that landed; where some of this report must then stay with
// it, the refusal says so. A report of which nothing landed (the file at the limit already)
// has nothing to take back, nor to say. The other program has no size limit: its write
// lifts this process's meanwhile.
TEST_F(ReportFileTest, AFailedAppendTakesBackOnlyWhatItWroteItself)
{
    const QString recipe = QStringLiteral("Long Ale");
    AddRecipe(recipe, {{"NOTES", QStringLiteral("Long Ale notes\r\n").repeated(8000)}});
    const QByteArray report = Report(rtText, {recipe}).toUtf8();
    constexpr qsizetype kPiece = 64 * 1024, kLimit = 96 * 1024; // pieces of DescriptorOutput
    ASSERT_GT(report.size(), kLimit);
    ReportFormat format = LoadReportFormat(rtText);
    format.Append = true;
    SaveReportFormat(rtText, format);
    const QString path = File("report.txt");
    const QByteArray earlier = "earlier report\r\n", others = "another program's report\r\n";
    const QString full = QStringLiteral("Could not write report file \"%1\":\r\nFile too large").arg(path);
    const QString part = full + QStringLiteral("\r\nPart of the report was written to the file.");
    const QByteArray between =
        earlier + report.left(kPiece) + others + report.mid(kPiece, kLimit - earlier.size() - kPiece - others.size());
    // The second piece lands up to the limit, and the write of its rest fails: the third.
    const QByteArray after = earlier + report.left(kLimit - earlier.size()) + others;
    const struct {
        const char *what;
        bool heldWhole; // by the other program, from the append's lock on
        int othersAt;   // the write of the append before which the other's report lands; 0: none
        QString told;
        QByteArray left;
        rlim_t limit = kLimit;
    } cases[] = {
        {"alone", false, 0, full, earlier},
        {"alone, the file at the limit already", false, 0, full, earlier, rlim_t(earlier.size())},
        {"another's report before its first byte", true, 1, full, earlier + others},
        {"another's report between its pieces", true, 2, part, between},
        {"a report appended without a lock between its pieces", false, 2, part, between},
        {"another's report after its last piece that landed", true, 3, part, after},
        {"a report appended without a lock after its last piece that landed", false, 3, part, after},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(path, earlier);
        const FileDescriptor other(::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC));
        struct flock whole {
        };
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        whole.l_start = off_t(kWorkingLockByte);
        ASSERT_TRUE(!c.heldWhole || ::fcntl(other.get(), F_OFD_SETLK, &whole) == 0);
        int writes = 0;
        bool landed = false;
        SetAppendWriteHook([&] {
            if (++writes != c.othersAt)
                return;
            const FileSizeLimit none(RLIM_INFINITY);
            landed = ::write(other.get(), others.constData(), size_t(others.size())) == others.size();
        });
        {
            ScriptedMessages msgs;
            msgs.expect(c.told, vbOK, "Error");
            const FileSizeLimit full(c.limit);
            EXPECT_FALSE(WriteReportFile(db, path, rtText, {recipe}, ReportUnits()));
        }
        SetAppendWriteHook({});
        EXPECT_EQ(landed, c.othersAt != 0);
        const QByteArray left = FileBytes(path);
        EXPECT_EQ(left.contains(others), c.othersAt != 0) << "the other program's report";
        EXPECT_EQ(left.size(), c.left.size());
        EXPECT_TRUE(left == c.left);
    }
}

// An appended report opens what its name leads to without waiting, through its folder
// without following a link that came after the look at the name, and looks at what it
// opened. A FIFO is refused as no file, with a reader or without (its open would wait for a
// reader for ever: each case runs in a child, ended at a bound, so that a wait fails the
// test instead of hanging it); a name that becomes a link to the recipe database, or
// another name of it, between the look and the open is refused as the database, which
// stays as it was; a link to another file that came is followed, as the system leads it.
TEST_F(ReportFileTest, AnAppendedReportNeverWaitsOnAFifoNorOpensTheRecipeDatabase)
{
    using namespace std::chrono_literals;
    AddPaleAle();
    Database main = CreateDatabaseFromSchema(File("Maltwright.db"));
    SetMainDatabase(&main);
    const QByteArray mainBytes = FileBytes(main.path());
    ReportFormat format = LoadReportFormat(rtText);
    format.Append = true;
    SaveReportFormat(rtText, format);
    const QString report = File("report.txt"), fifo = File("fifo.txt"), other = File("other.txt");
    const QString aside = File("aside");
    const QByteArray named = QFile::encodeName(report), put = QFile::encodeName(aside);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    WriteFile(other, "other\r\n");
    const auto putOverTheName = [&] { return ::rename(put.constData(), named.constData()) == 0; };
    const QString notAFile = QStringLiteral("It is not a file."), itIs = QStringLiteral("It is the recipe database.");
    const struct {
        const char *name;
        QString path;
        std::function<bool()> between; // the look at the name and its open
        QString reason;                // none: written
        bool fifoLeft;                 // a FIFO has the name afterwards
    } cases[] = {
        {"a FIFO", fifo, {}, notAFile, true},
        {"a FIFO that came, no reader", report,
         [&] { return ::mkfifo(put.constData(), 0600) == 0 && putOverTheName(); }, notAFile, true},
        {"a FIFO that came, with a reader", report,
         [&] {
             return ::mkfifo(put.constData(), 0600) == 0 && ::open(put.constData(), O_RDONLY | O_NONBLOCK) >= 0
                    && putOverTheName();
         },
         notAFile, true},
        {"a link to the recipe database that came", report,
         [&] {
             return ::symlink(QFile::encodeName(main.path()).constData(), put.constData()) == 0 && putOverTheName();
         },
         itIs, false},
        {"another name of the recipe database that came", report,
         [&] { return ::link(QFile::encodeName(main.path()).constData(), put.constData()) == 0 && putOverTheName(); },
         itIs, false},
        {"a link to another file that came",
         report,
         [&] { return ::symlink("other.txt", put.constData()) == 0 && putOverTheName(); },
         {},
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(report, "earlier\r\n");
        const std::optional<QString> told = ToldInChild(
            [&]() -> std::optional<QString> {
                bool came = !c.between;
                SetAppendOpenHook([&] { came = came || c.between(); });
                QStringList boxes;
                SetMessageResponder([&](const MessageRequest &box) {
                    boxes << box.text;
                    return vbOK;
                });
                const bool written = WriteReportFile(db, c.path, rtText, {"Pale Ale"}, ReportUnits());
                if (!came)
                    return std::nullopt;
                return written ? QStringLiteral("(written)") : boxes.join(QLatin1Char('\n'));
            },
            60s);
        EXPECT_EQ(told, c.reason.isEmpty()
                            ? QStringLiteral("(written)")
                            : QStringLiteral("Could not create report file \"%1\":\r\n%2").arg(c.path, c.reason));
        struct stat left {
        };
        ASSERT_EQ(::lstat(QFile::encodeName(c.path).constData(), &left), 0);
        EXPECT_EQ(S_ISFIFO(left.st_mode), c.fifoLeft);
        EXPECT_EQ(FileBytes(main.path()), mainBytes);
        ASSERT_TRUE(QFile::remove(report));
    }
    EXPECT_TRUE(FileBytes(other).startsWith("other\r\n"));
    EXPECT_TRUE(FileBytes(other).contains("Pale Ale"));
    SetMainDatabase(nullptr);
}

// The reports of three programs (or brewers on a share) appended to one file at the same
// moment: each is written whole, one after another, the pieces of none (64 KiB each) between
// those of another. Each program is a child process, all released at once.
TEST_F(ReportFileTest, ReportsAppendedAtOnceLandWholeOneAfterAnother)
{
    using namespace std::chrono_literals;
    const QStringList recipes{"Ale A", "Ale B", "Ale C"};
    QByteArrayList reports;
    for (const QString &recipe : recipes) {
        AddRecipe(recipe, {{"NOTES", (recipe + QStringLiteral(" notes\r\n")).repeated(11000)}});
        reports << Report(rtText, {recipe}).toUtf8();
        ASSERT_GT(reports.back().size(), 2 * 65536);
    }
    ReportFormat format = LoadReportFormat(rtText);
    format.Append = true;
    SaveReportFormat(rtText, format);
    const QString path = File("report.txt");
    WriteFile(path, "earlier report\r\n");

    const std::vector<std::optional<QString>> told = ToldInChildrenAtOnce(
        int(recipes.size()),
        [&](int i) -> std::optional<QString> {
            SetWaitBound(std::numeric_limits<int>::max()); // however busy the machine
            QStringList boxes;
            SetMessageResponder([&](const MessageRequest &box) {
                boxes << box.text;
                return vbOK;
            });
            return WriteReportFile(db, path, rtText, {recipes[i]}, ReportUnits()) ? QStringLiteral("(written)")
                                                                                  : boxes.join('\n');
        },
        120s);
    for (const auto &said : told)
        EXPECT_EQ(said, QStringLiteral("(written)"));

    QByteArray left = FileBytes(path);
    ASSERT_TRUE(left.startsWith("earlier report\r\n"));
    left.remove(0, 16);
    EXPECT_EQ(left.size(), reports[0].size() + reports[1].size() + reports[2].size());
    QStringList order;
    while (!left.isEmpty()) {
        const auto whole =
            std::find_if(reports.begin(), reports.end(), [&](const QByteArray &r) { return left.startsWith(r); });
        if (whole == reports.end())
            break;
        order << recipes[whole - reports.begin()];
        left.remove(0, whole->size());
    }
    EXPECT_EQ(order.size(), 3) << "after " << order.join(", ").toStdString()
                               << " pieces mixed: " << left.left(80).toStdString();
}

// An append finds the file held by another program's append: it waits for that one's end and
// lands after it, or, past its bound (ten seconds of the waits' clock, which the test moves),
// is refused in words with the file as it was; keys typed into a window as it waits, held
// meanwhile, are handled by the time it is done. A look at the file's locks under way
// meanwhile changes nothing: another program's (its lock held), nor a second append's while
// this one's own look is under way (appends waiting at once look at the same moment; this
// process's descriptors meet as two programs' do, each lock owned by its open file
// description). Where every lock is refused (a share's server answering so), it goes on at
// once. The other program's hold is a descriptor of this process that the child shares, which
// lets go once the child has waited a moment.
TEST_F(ReportFileTest, AnAppendWaitsForAnotherHoldingTheFileOrIsRefusedInWords)
{
    using namespace std::chrono_literals;
    AddPaleAle();
    ReportFormat format = LoadReportFormat(rtText);
    format.Append = true;
    SaveReportFormat(rtText, format);
    const QString path = File("report.txt");
    const QByteArray report = Report(rtText, {"Pale Ale"}).toUtf8();
    const QByteArray earlier = "earlier report\r\nanother program's report\r\n";
    const auto lock = [](int fd, short type, long long at, off_t length) {
        struct flock lock {
        };
        lock.l_type = type;
        lock.l_whence = SEEK_SET;
        lock.l_start = off_t(at);
        lock.l_len = length;
        return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
    };
    enum class Look {
        None,
        Held,     // another program's look at the file's locks holds its lock
        Appending // a second append looks while the append's own look is under way
    };
    const struct {
        const char *what;
        int bound;  // of the wait, in milliseconds; -1: the program's own
        off_t held; // by the other from the append's lock on; 0: every byte from there
        Look look;
        QString told;
        QByteArray left;
        bool typing = false; // "ab" typed into a window as it waits
        // The waits' clock as each moment of the wait ends, from 0, in milliseconds (the last
        // for every later one); the other never lets go. None: the steady clock, and the other
        // lets go at the first moment.
        std::vector<qint64> clock = {};
    } cases[] = {
        {"waits", 600000, 1, Look::None, QStringLiteral("(written) | waited 1"), earlier + report},
        {"waits as keys are typed", 600000, 1, Look::None, QStringLiteral("(written) | waited 1 | typed ab"),
         earlier + report, true},
        {"waits while another program looks", 600000, 1, Look::Held, QStringLiteral("(written) | waited 1"),
         earlier + report},
        {"waits while another append looks", 600000, 1, Look::Appending,
         QStringLiteral("(written) | waited 2 | the second waited 1"), earlier + report},
        {"past the bound", 0, 1, Look::None,
         QStringLiteral("Could not create report file \"%1\":\r\nIt is in use by another program. Try again once that "
                        "program is done with it. | waited 0")
             .arg(path),
         earlier},
        {"past the program's bound, by the waits' clock",
         -1,
         1,
         Look::None,
         QStringLiteral("Could not create report file \"%1\":\r\nIt is in use by another program. Try again once that "
                        "program is done with it. | waited 2 | at 10000 ms")
             .arg(path),
         earlier,
         false,
         {9999, 10000, 3600000}},
        {"every lock refused", 600000, 0, Look::None, QStringLiteral("(written) | waited 0"), earlier + report},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(path, earlier);
        const QByteArray name = QFile::encodeName(path);
        const FileDescriptor other(::open(name.constData(), O_WRONLY | O_APPEND | O_CLOEXEC));
        ASSERT_TRUE(lock(other.get(), F_WRLCK, kWorkingLockByte, c.held));
        const FileDescriptor looker(::open(name.constData(), O_RDONLY | O_CLOEXEC));
        ASSERT_TRUE(c.look != Look::Held || lock(looker.get(), F_RDLCK, kLockProbeByte, 1));
        const std::optional<QString> told = ToldInChild(
            [&]() -> std::optional<QString> {
                int waits = 0;
                std::optional<QLineEdit> typed;
                if (c.typing) {
                    typed.emplace();
                    typed->show();
                    typed->activateWindow();
                    typed->setFocus();
                    if (!QTest::qWaitForWindowActive(&*typed))
                        return QStringLiteral("(no window for the keys)");
                }
                if (c.bound >= 0)
                    SetWaitBound(c.bound);
                qint64 now = 0;
                if (!c.clock.empty())
                    SetWaitClock([&] { return std::optional<qint64>(now); });
                SetAppendWaitHook([&] {
                    ++waits;
                    if (!c.clock.empty()) {
                        now = c.clock[std::min(size_t(waits), c.clock.size()) - 1];
                        return;
                    }
                    if (waits != 1)
                        return;
                    if (typed) {
                        QueueKeyClick(typed->windowHandle(), Qt::Key_A, QStringLiteral("a"));
                        QueueKeyClick(typed->windowHandle(), Qt::Key_B, QStringLiteral("b"));
                    }
                    lock(other.get(), F_UNLCK, kWorkingLockByte, 1);
                });
                QString second;
                if (c.look == Look::Appending)
                    SetLockProbeHook([&] {
                        if (!std::exchange(second, QStringLiteral("looking")).isEmpty())
                            return;
                        const int before = waits;
                        const AppendedFile appended = OpenToAppend(path);
                        second = appended.File.get() < 0
                                     ? QStringLiteral(" | the second refused: %1").arg(appended.Refusal)
                                     : QStringLiteral(" | the second waited %1").arg(waits - before);
                    });
                QStringList boxes;
                SetMessageResponder([&](const MessageRequest &box) {
                    boxes << box.text;
                    return vbOK;
                });
                const bool written = WriteReportFile(db, path, rtText, {"Pale Ale"}, ReportUnits());
                // What was typed as it waits, handled by the time the report is done.
                if (typed)
                    second += QStringLiteral(" | typed ") + typed->text();
                if (!c.clock.empty())
                    second += QStringLiteral(" | at %1 ms").arg(now);
                return QStringLiteral("%1 | waited %2%3")
                    .arg(written ? QStringLiteral("(written)") : boxes.join('\n'))
                    .arg(waits)
                    .arg(second);
            },
            60s);
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(FileBytes(path), c.left);
    }
}

} // namespace
