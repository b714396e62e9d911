// What the brewer names through a link in a shared folder (tests/support/SharedFolderLinks.h),
// at the last name or at a folder on the way, by every writer and the reader: a PDF, a report
// replaced or appended to, an export replacing or appending, an import. Where another user
// made the link, each is refused in its words, naming the folder, and the brewer's file
// stays as it was, nothing made or changed anywhere; where the brewer or the folder's owner
// made it, each is done on the brewer's file through the link, and the links stay links.
#include "PrintTestSupport.h"
#include "ReportTestSupport.h"
#include "SharedFolderLinks.h"
#include "UnwritableNames.h"

#include "core/FileInPlace.h"
#include "core/MainDatabase.h"
#include "library/ExchangeCommands.h"
#include "library/ExchangeFile.h"
#include "platform/MessageBox.h"

#include <QTemporaryDir>

#include <functional>
#include <vector>

namespace {

class SharedFolderLinkTest : public ReportTest
{
protected:
    void SetUp() override
    {
        AddPaleAle();
        AddRecipe(QStringLiteral("Brewers Own"), {{"STYLE_ID", 1}});
        SetMainDatabase(&db);
    }
    void TearDown() override { SetMainDatabase(nullptr); }

    // What an import of path offered ("(offered: <recipes>)"; it is then cancelled), or the
    // boxes it showed.
    static QString ImportTold(const QString &path)
    {
        QStringList told;
        const MessageResponder previous = SetMessageResponder([&](const MessageRequest &box) {
            told << box.text;
            return vbOK;
        });
        ExchangeSteps steps;
        steps.ChooseRecipes = [&](Database &file, bool) -> std::optional<ExchangeChoice> {
            told << QStringLiteral("(offered: %1)").arg(RecipeNames(file).join(QStringLiteral(", ")));
            return std::nullopt;
        };
        ImportRecipeFile(path, steps);
        SetMessageResponder(previous);
        return told.join(QLatin1Char('\n'));
    }

    static QStringList RecipeNames(Database &file)
    {
        QStringList names;
        Statement s = file.query(QStringLiteral("SELECT NAME FROM RECIPES ORDER BY NAME"));
        while (s.next())
            names << s.text(0);
        return names;
    }

    // What the brewer's file holds: the recipes of an exchange file and a text appended after
    // its pages, a PDF, or a text.
    static QString Holds(const QString &file)
    {
        const QByteArray bytes = FileBytes(file);
        const auto text = [](const QByteArray &from) {
            return QStringLiteral("a text: ") + QString::fromUtf8(from.trimmed().left(8));
        };
        if (bytes.startsWith("%PDF"))
            return QStringLiteral("a PDF");
        if (!bytes.startsWith("SQLite format 3") || bytes.size() < 100)
            return text(bytes);
        Database read = OpenExchangeFile(file);
        QString holds = QStringLiteral("recipes: ") + RecipeNames(read).join(QStringLiteral(", "));
        // The header's page size (bytes 16-17) and count (28-31), big-endian.
        const auto number = [&bytes](int at, int size) {
            qint64 n = 0;
            for (int i = at; i < at + size; ++i)
                n = n * 256 + quint8(bytes[i]);
            return n;
        };
        if (const qint64 pages = number(16, 2) * number(28, 4); bytes.size() > pages)
            holds += QStringLiteral(", then ") + text(bytes.mid(pages));
        return holds;
    }

    static QString ReportRefused(const QString &path, const QString &reason)
    {
        return QStringLiteral("Could not create report file \"%1\":\r\n%2").arg(path, reason);
    }

    struct Use {
        const char *name;
        std::function<QString(const QString &path)> Told;
        std::function<QString(const QString &path, const QString &reason)> Refused;
        QString told, holds; // where done, what it said, and what the brewer's file holds then
    };
    std::vector<Use> Uses()
    {
        return {
            {"a PDF", PdfJobTold, CannotWriteText, QStringLiteral("(written)"), QStringLiteral("a PDF")},
            {"a report replacing", [this](const QString &path) { return ReportTold(path, false); }, ReportRefused,
             QStringLiteral("(written)"), QStringLiteral("a text: Pale Ale")},
            {"a report appended", [this](const QString &path) { return ReportTold(path, true); }, ReportRefused,
             QStringLiteral("(written)"), QStringLiteral("recipes: Brewers Own, then a text: Pale Ale")},
            {"an export replacing", [this](const QString &path) { return ExportTold(path, false); }, CannotWriteText,
             QStringLiteral("(written)"), QStringLiteral("recipes: Pale Ale")},
            {"an export appending", [this](const QString &path) { return ExportTold(path, true); }, CannotWriteText,
             QStringLiteral("(written)"), QStringLiteral("recipes: Brewers Own, Pale Ale")},
            {"an import", ImportTold, NotRecognizedText, QStringLiteral("(offered: Brewers Own)"),
             QStringLiteral("recipes: Brewers Own")},
        };
    }
};

TEST_F(SharedFolderLinkTest, EveryWriterAndTheImportRefuseAnotherUsersLinkThereAndFollowTheBrewersAndTheOwners)
{
    SKIP_UNLESS_ROOT_MAKES_OTHERS_LINKS();
    for (const Use &use : Uses())
        for (const LinkMaker &maker : LinkMakers())
            for (const bool onTheWay : {false, true}) {
                SCOPED_TRACE(testing::Message() << use.name << ", " << maker.name
                                                << (onTheWay ? ", at a folder on the way" : ", at the last name"));
                const QTemporaryDir dir;
                const SharedFolderLinks made = MakeSharedFolderLinks(dir.path(), maker.uid);
                // The brewer's file: an exchange file of a recipe of the brewer's own.
                ExportRecipesToFile(db, {QStringLiteral("Brewers Own")}, made.Mine(), false);
                ASSERT_EQ(ImportTold(made.Mine()), QStringLiteral("(offered: Brewers Own)"));
                const QString path = onTheWay ? made.OnTheWay() : made.AtTheLastName();
                const QStringList before = TreeOf(dir.path());
                if (maker.uid == kLinkMaker) {
                    EXPECT_EQ(use.Told(path), use.Refused(path, NotFollowedText(made.Shared())));
                    EXPECT_EQ(TreeOf(dir.path()), before);
                    continue;
                }
                EXPECT_EQ(use.Told(path), use.told);
                EXPECT_EQ(Holds(made.Mine()), use.holds);
                EXPECT_EQ(LinkText(made.AtTheLastName()), QFile::encodeName(made.Mine()));
                EXPECT_EQ(LinkText(made.FolderLink()), QFile::encodeName(made.Private()));
                EXPECT_EQ(QDir(made.Private()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                          QStringList{QStringLiteral("mine.out")});
            }
}

// Another user's link there to a file not there yet is refused alike, and nothing is made:
// the import says why in the same words, not that there is no such file.
TEST_F(SharedFolderLinkTest, AnotherUsersLinkThereToAFileNotThereYetIsRefusedAlike)
{
    SKIP_UNLESS_ROOT_MAKES_OTHERS_LINKS();
    const QTemporaryDir dir;
    const SharedFolderLinks made = MakeSharedFolderLinks(dir.path(), kLinkMaker);
    const QString path = made.ToNoFile();
    const QStringList before = TreeOf(dir.path());
    for (const Use &use : Uses()) {
        SCOPED_TRACE(use.name);
        EXPECT_EQ(use.Told(path), use.Refused(path, NotFollowedText(made.Shared())));
        EXPECT_EQ(TreeOf(dir.path()), before);
    }
}

} // namespace
