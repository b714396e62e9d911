// The working file of an export beside its target: never taken from an export that is
// still making it, and, where it is made under a name of its own first, what a kill left
// under that name goes with the next export while every file of the user's stays.
#include "ExchangeTestSupport.h"

#include "library/ExchangeCommands.h"
#include "library/ExchangeFile.h"
#include "library/ExportWorkingFile.h"

#include <QDir>

#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

class ExportWorkingFileTest : public ExchangeTest
{
protected:
    void TearDown() override
    {
        SetWorkingFileStepHook(nullptr);
        SetWorkingFileFeatures({});
        ExchangeTest::TearDown();
    }

    QStringList WorkingNamed() const
    {
        QStringList names = QDir(dir.path()).entryList({QStringLiteral(".mine.mwr.*")}, QDir::Files | QDir::Hidden);
        names.sort();
        return names;
    }

    // Opens and locks, as another export's remover does before it looks at a file, every
    // file named like a working file of mine.mwr; the locks last until the files close.
    std::vector<int> LockWorkingNamed() const
    {
        std::vector<int> held;
        for (const QString &name : WorkingNamed()) {
            const int fd = ::open(QFile::encodeName(Path(name)).constData(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
                held.push_back(fd);
            else if (fd >= 0)
                ::close(fd);
        }
        return held;
    }

    static void Release(std::vector<int> &held)
    {
        for (const int fd : held)
            ::close(fd);
        held.clear();
    }

    static bool LockedByAnother(const QString &path)
    {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        const bool locked = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        if (fd >= 0)
            ::close(fd);
        return locked;
    }
};

const struct Way {
    const char *name;
    WorkingFileFeatures features;
} kWays[] = {
    {"made without a name", {true, true}},
    {"made under a name of its own first", {false, true}},
    {"made under a name first where a rename may replace", {false, false}},
};

// Another export of the same target at work at any step of the making: it locks every
// file named like a working file, as its remover does before it looks at one, and at that
// step or a later one lets go of them and removes what it takes for a killed export's
// leftovers. The working file made is there, locked and whole, and nothing else stays.
TEST_F(ExportWorkingFileTest, AWorkingFileIsNeverTakenFromTheExportMakingIt)
{
    const QFileInfo target(Path(QStringLiteral("mine.mwr")));
    for (const Way &way : kWays) {
        SCOPED_TRACE(way.name);
        SetWorkingFileFeatures(way.features);
        int steps = 0;
        SetWorkingFileStepHook([&] { ++steps; });
        {
            const ExportWorkingFile working(target);
            SetWorkingFileStepHook(nullptr);
        }
        ASSERT_GT(steps, 0);

        // Step 0: before the making starts; steps + 1: once it is made.
        for (int lockAt = 0; lockAt <= steps + 1; ++lockAt) {
            for (int removeAt = lockAt; removeAt <= steps + 1; ++removeAt) {
                SCOPED_TRACE(testing::Message() << "locked at step " << lockAt << ", removed at step " << removeAt);
                std::vector<int> held;
                int step = 0;
                bool other = false; // the other export's own steps are not counted
                const auto atStep = [&] {
                    if (step == lockAt)
                        held = LockWorkingNamed();
                    if (step == removeAt) {
                        Release(held);
                        RemoveStaleWorkingFiles(target);
                    }
                };
                SetWorkingFileStepHook([&] {
                    if (other)
                        return;
                    ++step;
                    other = true;
                    atStep();
                    other = false;
                });
                step = 0;
                atStep();
                std::optional<ExportWorkingFile> working;
                EXPECT_NO_THROW(working.emplace(target));
                SetWorkingFileStepHook(nullptr);
                step = steps + 1;
                atStep();
                Release(held);
                if (!working)
                    continue;
                EXPECT_TRUE(QFileInfo::exists(working->path()));
                EXPECT_TRUE(LockedByAnother(working->path()));
                EXPECT_NO_THROW(OpenExchangeFile(working->path()));
                working.reset();
                EXPECT_EQ(WorkingNamed(), QStringList());
                for (const QString &name : WorkingNamed())
                    QFile::remove(Path(name));
            }
        }
    }
}

// What a kill can leave under the name a working file is made under first, the working
// name followed by ".new", is removed: nothing, a beginning, or all of the empty working
// file of that working name. Every other file stays, however it is named.
TEST_F(ExportWorkingFileTest, AKilledExportsFileUnderItsFirstNameGoesAndNoOtherFile)
{
    Store(main, SampleRecipe(QStringLiteral("Alt")));
    const QString targetPath = Path(QStringLiteral("mine.mwr"));
    const QFileInfo target(targetPath);
    ExportRecipesToFile(main, {QStringLiteral("Alt")}, targetPath, false);
    const QByteArray exported = FileBytes(targetPath);

    // The empty working file of a working name, as the export makes it.
    SetWorkingFileFeatures({false, true});
    QString working;
    QByteArray whole;
    {
        const ExportWorkingFile made(target);
        working = QFileInfo(made.path()).fileName();
        whole = FileBytes(made.path());
    }
    ASSERT_GT(whole.size(), 100);
    const QString other = working.chopped(6) + (working.endsWith(QLatin1String("Zz9Zz9")) ? "Yy8Yy8" : "Zz9Zz9");
    QByteArray changed = whole;
    changed[whole.size() - 1] = char(changed[whole.size() - 1] ^ 1);

    const struct {
        QString name;
        QByteArray bytes;
        bool removed;
    } files[] = {
        {working + ".new", {}, true},
        {other + ".new", whole.left(40), true}, // before the code of the name
        {other + ".new", whole.left(99), false},
        {other + ".new", whole, false},
        {working + ".new", whole + "x", false},
        {working + ".new", changed, false},
        {working + ".new", exported, false},
        {working + ".New", {}, false},
        {working.chopped(1) + ".new", {}, false},
        {working + ".new-journal", {}, false},
        {working, {}, false},
        {working, whole.left(50), false},
    };
    // Each file on its own, as several are named alike.
    for (const auto &file : files) {
        SCOPED_TRACE(file.name.toStdString());
        WriteFile(Path(file.name), file.bytes);
        RemoveStaleWorkingFiles(target);
        EXPECT_EQ(QFileInfo::exists(Path(file.name)), !file.removed);
        QFile::remove(Path(file.name));
    }
    for (const int size : {0, 1, 16, 99, 100, 4096, int(whole.size())}) {
        SCOPED_TRACE(size);
        const QString path = Path(working + ".new");
        WriteFile(path, whole.left(size));
        // Locked by the export making it: it stays.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        RemoveStaleWorkingFiles(target);
        EXPECT_TRUE(QFileInfo::exists(path));
        ::close(fd);
        // A link to such a file, and one of another user, stay too.
        const QString link = Path(other + ".new");
        ASSERT_TRUE(QFile::link(path, link));
        if (::geteuid() == 0)
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        RemoveStaleWorkingFiles(target);
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(QFileInfo::exists(path), ::geteuid() == 0);
        if (::geteuid() == 0)
            EXPECT_EQ(FileBytes(path), whole.left(size));
        QFile::remove(link);
        QFile::remove(path);
    }
    EXPECT_EQ(FileBytes(targetPath), exported);
}

} // namespace
