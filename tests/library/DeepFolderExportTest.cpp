// Exports into folders of any depth the system takes: SQLite's file layer takes paths of at
// most 512 bytes, while a brewer's synced and shared folders may lie far deeper. A target
// the system cannot reach is refused in words that say why.
#include "DeepFolders.h"
#include "ExchangeTestSupport.h"

#include "library/ExchangeCommands.h"
#include "library/ExchangeFile.h"
#include "library/ExportWorkingFile.h"

namespace {

class DeepFolderExportTest : public ExchangeTest
{
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        for (const char *name : {"Alt", "Bock"})
            Store(main, SampleRecipe(QString::fromLatin1(name)));
    }

    void TearDown() override
    {
        SetWorkingFileFeatures({});
        ExchangeTest::TearDown();
    }

    // The export's refusal, or empty when it wrote the file.
    QString Refusal(const QStringList &names, const QString &target, bool append)
    {
        try {
            ExportRecipesToFile(main, names, target, append);
        } catch (const AppError &e) {
            return e.description();
        }
        return QString();
    }
};

// Targets whose paths have from 471 bytes, which SQLite's layer still took, to 4,095, the
// longest the system takes: a new file, one in place of the older and recipes added to it
// are written whole and leave nothing else in the folder, and the file imports again.
TEST_F(DeepFolderExportTest, ExportsAndImportsWorkAtEveryPathLengthTheSystemTakes)
{
    const QString name = QStringLiteral("mine.mwr");
    for (const int bytes : {471, 507, 531, 600, 4000, 4095}) {
        SCOPED_TRACE(testing::Message() << "a target's path of " << bytes << " bytes");
        const QString folder = DeepFolder(Path(QString::number(bytes)), bytes - 1 - name.size());
        const QString target = folder + QLatin1Char('/') + name;
        ASSERT_EQ(QFile::encodeName(target).size(), bytes);
        const struct {
            const char *what;
            QStringList names;
            bool append;
            QStringList written;
        } steps[] = {
            {"a new file", {"Alt"}, false, {"Alt"}},
            {"in place of the older", {"Bock"}, false, {"Bock"}},
            {"added to the older", {"Alt"}, true, {"Alt", "Bock"}},
        };
        bool written = true;
        for (const auto &step : steps) {
            SCOPED_TRACE(step.what);
            const QString refusal = Refusal(step.names, target, step.append);
            EXPECT_EQ(refusal, QString());
            if (!refusal.isEmpty()) {
                written = false;
                break;
            }
            Database file = OpenExchangeFile(target);
            EXPECT_EQ(StoredRecipeNames(file), step.written);
            EXPECT_EQ(EntryNames(folder), QStringList{name});
        }
        if (!written)
            continue;

        Database into = CreateDatabaseFromSchema(Path(QStringLiteral("into %1.db").arg(bytes)));
        SetMainDatabase(&into);
        const ImportOutcome outcome = ImportRecipeFile(target);
        SetMainDatabase(&main);
        EXPECT_TRUE(outcome.Transferred);
        EXPECT_EQ(StoredRecipeNames(into), (QStringList{"Alt", "Bock"}));
    }
}

// A target whose folder's path alone passes what the system takes, or does with the file's
// name, is refused, replacing and appending alike: the refusal names the chosen file and
// says its folder's path is too long, and nothing is written.
TEST_F(DeepFolderExportTest, ATargetPastWhatTheSystemTakesIsRefusedInWords)
{
    const FolderPastThePathLimit past(Path(QStringLiteral("past")), 4200);
    const QString near = DeepFolder(Path(QStringLiteral("near")), 4090);
    const QString targets[] = {past.path() + QStringLiteral("/mine.mwr"), near + QStringLiteral("/mine.mwr")};
    for (const QString &target : targets) {
        SCOPED_TRACE(testing::Message() << "a target's path of " << QFile::encodeName(target).size() << " bytes");
        for (const bool append : {false, true})
            EXPECT_EQ(Refusal({QStringLiteral("Alt")}, target, append),
                      QStringLiteral("Could not write \"%1\": the path of its folder is too long. Choose a folder "
                                     "with a shorter path.")
                          .arg(target));
    }
    EXPECT_EQ(EntryNames(near), QStringList());
}

// Where the system follows no name through a folder's descriptor (/proc is not mounted),
// SQLite is given the working file's path, whose journal's its file layer takes up to 512
// bytes: targets of up to 496 bytes are replaced and appended to as deeper ones are with
// /proc, and deeper ones are refused in the words above, the older file staying as it was
// and alone in its folder.
TEST_F(DeepFolderExportTest, WithoutProcTargetsDeeperThanSQLiteTakesAreRefusedInWords)
{
    const QString name = QStringLiteral("mine.mwr");
    for (const int bytes : {471, 496, 497, 600}) {
        SCOPED_TRACE(testing::Message() << "a target's path of " << bytes << " bytes");
        const QString folder = DeepFolder(Path(QString::number(bytes)), bytes - 1 - name.size());
        const QString target = folder + QLatin1Char('/') + name;
        ASSERT_EQ(QFile::encodeName(target).size(), bytes);
        SetWorkingFileFeatures({});
        ASSERT_EQ(Refusal({QStringLiteral("Bock")}, target, false), QString());
        const QByteArray older = FileBytes(target);

        SetWorkingFileFeatures({.NamesThroughFolder = false});
        const struct {
            QStringList names;
            bool append;
            QStringList written;
        } steps[] = {{{"Alt"}, false, {"Alt"}}, {{"Bock"}, true, {"Alt", "Bock"}}};
        for (const auto &step : steps) {
            SCOPED_TRACE(step.append ? "appending" : "replacing");
            const QString refusal = Refusal(step.names, target, step.append);
            if (bytes <= 496) {
                EXPECT_EQ(refusal, QString());
                Database file = OpenExchangeFile(target);
                EXPECT_EQ(StoredRecipeNames(file), step.written);
            } else {
                EXPECT_EQ(refusal, QStringLiteral("Could not write \"%1\": the path of its folder is too long. "
                                                  "Choose a folder with a shorter path.")
                                       .arg(target));
                EXPECT_EQ(FileBytes(target), older);
            }
            EXPECT_EQ(EntryNames(folder), QStringList{name});
        }
    }
}

} // namespace
