// The remover of what a killed writer left (core/WorkingFile.h) and the modes of the files it
// finds under a PDF's working names: a leftover its owner may not read goes, whatever its
// mode, while a file it keeps keeps its mode, a hard link there to a file elsewhere or to
// the PDF's own target among them. As a user without the power to override permissions (the
// tests run as root in CI), who opens a file only by its mode.
#include "TestFiles.h"
#include "ToldInChild.h"

#include "core/FileInPlace.h"
#include "core/WorkingFile.h"
#include "core/WorkingNames.h"
#include "platform/FileDescriptor.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

mode_t ModeOf(const QString &path)
{
    struct stat info {
    };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

bool ChangeMode(const QString &path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

bool MakeOfMode(const QString &path, const QByteArray &bytes, mode_t mode)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size()
           && (file.close(), ChangeMode(path, mode));
}

TEST(LeftWorkingFileModesTest, AFileKeptUnderAWorkingNameKeepsItsModeAndALeftoverGoes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(dir.path()).constData(), kPowerlessUser, kPowerlessGroup), 0);
    }
    const QString sheet = dir.filePath(QStringLiteral("sheet.pdf"));
    const QString elsewhere = dir.filePath(QStringLiteral("kept/other.pdf"));
    enum class At { Own, LinkElsewhere, LinkToSheet };
    const struct {
        const char *what;
        At at;
        mode_t mode; // of the file under the working name
        bool kept;
    } cases[] = {
        {"the writer's own leftover of mode 0000", At::Own, 0000, false},
        {"the writer's own leftover of mode 0200", At::Own, 0200, false},
        {"a hard link to the brewer's file of mode 0000 elsewhere", At::LinkElsewhere, 0000, true},
        {"a hard link to the sheet itself, of mode 0200", At::LinkToSheet, 0200, true},
    };
    const auto rounds = [&]() -> QString {
        QStringList faults;
        if (!QDir().mkpath(QFileInfo(elsewhere).path()))
            return QStringLiteral("no folder elsewhere");
        const FileDescriptor folder(::open(QFile::encodeName(dir.path()).constData(), O_PATH | O_DIRECTORY));
        const QString slot =
            dir.filePath(QFile::decodeName(CodedWorkingNames("sheet.pdf", folder.get(), ".pdf").Slots()[0]));
        for (const bool nameless : {true, false}) {
            for (const auto &c : cases) {
                const QString round =
                    QStringLiteral("%1, %2: ").arg(QLatin1String(c.what), nameless ? "made without a name" : "named");
                const QString linked = c.at == At::LinkToSheet ? sheet : elsewhere;
                const mode_t sheetMode = c.at == At::LinkToSheet ? c.mode : 0644;
                QFile::remove(slot);
                if (!MakeOfMode(sheet, "earlier sheet", sheetMode))
                    return round + QStringLiteral("no sheet");
                const bool made =
                    c.at == At::Own
                        ? MakeOfMode(slot, "half a sheet", c.mode)
                        : (c.at == At::LinkToSheet || MakeOfMode(elsewhere, "another file", c.mode))
                              && ::link(QFile::encodeName(linked).constData(), QFile::encodeName(slot).constData())
                                     == 0;
                if (!made)
                    return round + QStringLiteral("no file under the working name");
                SetWorkingFileFeatures({.NamelessFiles = nameless});
                {
                    FileInPlace next(sheet, ".pdf");
                    if (next.Descriptor() < 0 || ::write(next.Descriptor(), "the next sheet", 14) != 14
                        || !next.PutInPlace())
                        faults << round + QStringLiteral("the write failed: ") + next.Reason();
                }
                SetWorkingFileFeatures({});
                // Read back where its owner may read it.
                if (((sheetMode & S_IRUSR) && FileBytes(sheet) != "the next sheet") || ModeOf(sheet) != sheetMode)
                    faults << round
                                  + QStringLiteral("the sheet has mode %1").arg(ModeOf(sheet), 4, 8, QLatin1Char('0'));
                if (QFileInfo::exists(slot) != c.kept)
                    faults << round + (c.kept ? QStringLiteral("removed") : QStringLiteral("kept"));
                else if (c.kept && ModeOf(slot) != c.mode)
                    faults << round + QStringLiteral("kept with mode %1").arg(ModeOf(slot), 4, 8, QLatin1Char('0'));
                if (c.at == At::LinkElsewhere && ModeOf(elsewhere) != c.mode)
                    faults << round
                                  + QStringLiteral("the file elsewhere has mode %1")
                                        .arg(ModeOf(elsewhere), 4, 8, QLatin1Char('0'));
                // What stays is the brewer's to tidy, as the next round's fixture is made anew.
                ChangeMode(elsewhere, 0600);
                ChangeMode(slot, 0600);
                QFile::remove(elsewhere);
            }
        }
        return faults.join(QLatin1Char('\n'));
    };
    const std::optional<QString> told = ::geteuid() == 0
                                            ? ToldWithoutOverride(rounds)
                                            : ToldInChild([&]() -> std::optional<QString> { return rounds(); });
    ASSERT_TRUE(told.has_value()) << "the writer ended without its report";
    EXPECT_EQ(told->toStdString(), "");
}

} // namespace
