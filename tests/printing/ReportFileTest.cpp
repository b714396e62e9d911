// Report files: the three formats of one stored recipe against golden files, creating,
// replacing and appending (appends at once landing whole, one after another), and failures
// that stop with a message and keep the old file.
#include "FileGroups.h"
#include "FileSizeLimit.h"
#include "ReportTestSupport.h"
#include "ScriptedMessages.h"
#include "ToldInChild.h"
#include "UmaskFor.h"

#include "core/FileInPlace.h"
#include "core/MainDatabase.h"
#include "core/WorkingFile.h"
#include "platform/FileDescriptor.h"
#include "platform/Schema.h"
#include "platform/WorkingFileLock.h"
#include "printing/AppendedFile.h"
#include "printing/ReportFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <functional>
#include <limits>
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
        const pid_t pid = ::fork();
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
            SetAppendWaitBound(std::numeric_limits<int>::max()); // however busy the machine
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
// lands after it, or, past its bound, is refused in words with the file as it was; another
// append looking at the file at that moment, as appends waiting at once do, changes nothing.
// Where every lock is refused (a share's server answering so), it goes on at once. The other
// program's hold is a descriptor of this process that the child shares, which lets go once
// the child has waited a moment.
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
    const auto hold = [](int fd, long long at, off_t length) {
        struct flock lock {
        };
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = off_t(at);
        lock.l_len = length;
        return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
    };
    const struct {
        const char *what;
        int bound;    // of the wait, in milliseconds
        off_t held;   // by the other from the append's lock on; 0: every byte from there
        bool looking; // another append holds the neighbour byte, as its look at the file does
        QString told;
        QByteArray left;
    } cases[] = {
        {"waits", 600000, 1, false, QStringLiteral("(written) | waited 1"), earlier + report},
        {"waits while another looks", 600000, 1, true, QStringLiteral("(written) | waited 1"), earlier + report},
        {"past the bound", 0, 1, false,
         QStringLiteral("Could not create report file \"%1\":\r\nIt is in use by another program. Try again once that "
                        "program is done with it. | waited 0")
             .arg(path),
         earlier},
        {"every lock refused", 600000, 0, false, QStringLiteral("(written) | waited 0"), earlier + report},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(path, earlier);
        const QByteArray name = QFile::encodeName(path);
        const FileDescriptor other(::open(name.constData(), O_WRONLY | O_APPEND | O_CLOEXEC));
        ASSERT_TRUE(hold(other.get(), kWorkingLockByte, c.held));
        const FileDescriptor looker(::open(name.constData(), O_WRONLY | O_APPEND | O_CLOEXEC));
        ASSERT_TRUE(!c.looking || hold(looker.get(), kWorkingLockByte + 1, 1));
        const std::optional<QString> told = ToldInChild(
            [&]() -> std::optional<QString> {
                int waits = 0;
                SetAppendWaitBound(c.bound);
                SetAppendWaitHook([&] {
                    if (++waits == 1) {
                        struct flock done {
                        };
                        done.l_type = F_UNLCK;
                        done.l_whence = SEEK_SET;
                        done.l_start = off_t(kWorkingLockByte);
                        done.l_len = 1;
                        ::fcntl(other.get(), F_OFD_SETLK, &done);
                    }
                });
                QStringList boxes;
                SetMessageResponder([&](const MessageRequest &box) {
                    boxes << box.text;
                    return vbOK;
                });
                const bool written = WriteReportFile(db, path, rtText, {"Pale Ale"}, ReportUnits());
                return QStringLiteral("%1 | waited %2")
                    .arg(written ? QStringLiteral("(written)") : boxes.join('\n'))
                    .arg(waits);
            },
            60s);
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(FileBytes(path), c.left);
    }
}

} // namespace
