// The PDF file the real print dialog proposes for a recipe's sheet: named after the recipe,
// in the folder last chosen for a PDF (from one run to the next), else the documents or home
// folder, never the current folder (the program's own); and the names made of recipe names.
#include "FileSizeLimit.h"
#include "PrintThroughDialog.h"
#include "TestFiles.h"

#include "printing/MWPrinter.h"
#include "printing/PdfProposal.h"

#include <QDir>
#include <QFile>

namespace {

class PdfProposalTest : public PrintThroughDialog
{
};

TEST_F(PdfProposalTest, TheSheetIsProposedUnderTheRecipesNameInTheHomeOrDocumentsFolderNeverTheCurrentOne)
{
    frmDocument &pale = Recipe(QStringLiteral("Cascade Pale Ale"));
    PrinterSetup setup;
    EXPECT_EQ(Print(pale, setup, std::nullopt), home + QStringLiteral("/Cascade Pale Ale.pdf"));

    // With a documents folder, there; printed where proposed.
    const QString documents = home + QStringLiteral("/Documents");
    ASSERT_TRUE(QDir().mkpath(documents));
    EXPECT_EQ(Print(pale, setup), documents + QStringLiteral("/Cascade Pale Ale.pdf"));
    EXPECT_TRUE(QFile::exists(documents + QStringLiteral("/Cascade Pale Ale.pdf")));
    EXPECT_EQ(QDir(programFolder).entryList(QDir::Files | QDir::Hidden), QStringList());

    // An untitled window's sheet takes its caption.
    frmDocument &untitled = NewDoc();
    untitled.SetUntitledNumber(3);
    untitled.UpdateCaption();
    EXPECT_EQ(Print(untitled, setup, std::nullopt), documents + QStringLiteral("/Untitled 3.pdf"));
}

TEST_F(PdfProposalTest, TheFolderLastChosenServesTheNextRecipesAndTheNextRunUntilItIsGone)
{
    frmDocument &pale = Recipe(QStringLiteral("Cascade Pale Ale"));
    frmDocument &ipa = Recipe(QStringLiteral("IPA / Double: \"West\""));
    const QString sheets = dir.filePath(QStringLiteral("sheets"));
    ASSERT_TRUE(QDir().mkpath(sheets));
    PrinterSetup setup;
    Print(pale, setup, sheets + QStringLiteral("/first.pdf"));
    ASSERT_TRUE(QFile::exists(sheets + QStringLiteral("/first.pdf")));

    // The same recipe again: the file chosen for it; another: its own name in that folder.
    EXPECT_EQ(Print(pale, setup, std::nullopt), sheets + QStringLiteral("/first.pdf"));
    EXPECT_EQ(Print(ipa, setup, std::nullopt), sheets + QStringLiteral("/IPA _ Double_ _West_.pdf"));
    // A print on no file (cancelled here) leaves the choice as it was.
    EXPECT_EQ(Print(pale, setup, std::nullopt), sheets + QStringLiteral("/first.pdf"));

    // The next run starts with a set-up of its own, in the same folder.
    PrinterSetup nextRun;
    EXPECT_EQ(Print(pale, nextRun, std::nullopt), sheets + QStringLiteral("/Cascade Pale Ale.pdf"));

    // A folder since removed is not proposed.
    ASSERT_TRUE(QDir(sheets).removeRecursively());
    PrinterSetup afterwards;
    EXPECT_EQ(Print(pale, afterwards, std::nullopt), home + QStringLiteral("/Cascade Pale Ale.pdf"));
}

// A PDF that was not written, for whatever reason, is neither proposed again for its recipe
// in the run nor keeps its folder for the next run: the proposals stay with the last PDF
// written (or, before any, the home folder), never where the brewer was turned away.
TEST_F(PdfProposalTest, APdfThatWasNotWrittenIsNeitherProposedAgainNorKeepsItsFolder)
{
    UseDatabaseCopy(); // the recipe database, in a data folder of its own
    const QString database = dir.filePath(QStringLiteral("Maltwright.db"));
    const QByteArray databaseBytes = FileBytes(database);
    frmDocument &pale = Recipe(QStringLiteral("Cascade Pale Ale"));
    const QString sheets = dir.filePath(QStringLiteral("sheets")), taken = dir.filePath(QStringLiteral("taken"));
    ASSERT_TRUE(QDir().mkpath(sheets));
    ASSERT_TRUE(QDir().mkpath(taken + QStringLiteral("/by a folder.pdf/inside")));
    const QString link = dir.filePath(QStringLiteral("elsewhere/link.pdf"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(link).absolutePath()));
    MakeLinks({{database, link}});
    const auto refused = [](const QString &file) {
        return QStringLiteral("Error:\r\nCould not write \"%1\": It is the recipe database. (%2)")
            .arg(file)
            .arg(PrinterErrorNumber);
    };
    const QString full = sheets + QStringLiteral("/full.pdf");
    const QString noRoom =
        QStringLiteral("Error:\r\nCould not write \"%1\": File too large (%2)").arg(full).arg(PrinterErrorNumber);
    const QString byAFolder = taken + QStringLiteral("/by a folder.pdf");
    const struct {
        const char *name;
        QString file;
        QString told;      // by the program
        QStringList asked; // by the print dialog's own check
        // Cancelled: refused in the print dialog, which stays open (and is cancelled here).
        PrintResult result;
        rlim_t room = RLIM_INFINITY; // on the disk
    } cases[] = {
        {"the recipe database itself", database, refused(database), {}, PrintResult::Cancelled},
        {"a link to the recipe database", link, refused(link), {}, PrintResult::Cancelled},
        {"a disk that fills up half-way", full, noRoom, {}, PrintResult::Failed, 4096},
        {"a name a folder took",
         byAFolder,
         QStringLiteral("Error:\r\nCould not write \"%1\": It is a folder, not a file. (%2)")
             .arg(byAFolder)
             .arg(PrinterErrorNumber),
         {},
         PrintResult::Cancelled},
    };
    const QString home = this->home + QStringLiteral("/Cascade Pale Ale.pdf");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool earlier : {false, true}) {
            SCOPED_TRACE(earlier ? "after a PDF written" : "before any PDF");
            ForgetKeptFolder();
            PrinterSetup run;
            const QString written = sheets + QStringLiteral("/first.pdf");
            if (earlier)
                Print(pale, run, written);
            {
                ScriptedMessages boxes;
                if (!c.told.isEmpty())
                    boxes.expect(c.told, vbOK, QStringLiteral("Error During Print Job"));
                std::optional<FileSizeLimit> full;
                if (c.room != RLIM_INFINITY)
                    full.emplace(c.room);
                Print(pale, run, c.file, c.result);
                EXPECT_EQ(press.stayedOpen, c.result == PrintResult::Cancelled);
                EXPECT_EQ(press.qtBoxes, c.asked);
            }
            // The same recipe again, in the run and in the next.
            EXPECT_EQ(Print(pale, run, std::nullopt), earlier ? written : home);
            PrinterSetup nextRun;
            EXPECT_EQ(Print(pale, nextRun, std::nullopt),
                      earlier ? sheets + QStringLiteral("/Cascade Pale Ale.pdf") : home);
        }
    }
    EXPECT_EQ(FileBytes(database), databaseBytes);
    EXPECT_EQ(LinkText(link), QFile::encodeName(database));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Maltwright.db")});
    EXPECT_EQ(QDir(sheets).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("first.pdf")});
    EXPECT_EQ(QDir(taken).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("by a folder.pdf")});
}

TEST(PdfFileName, IsTheRecipesNameAsAFileNameCanHoldIt)
{
    const QString e(QChar(0xe9));               // é, two bytes
    const QString hop = QString::fromUtf8("🍺"); // four bytes, two UTF-16 units
    const struct {
        QString recipe, file;
    } cases[] = {
        {QStringLiteral("Cascade Pale Ale"), QStringLiteral("Cascade Pale Ale.pdf")},
        {QStringLiteral("  Märzen  "), QStringLiteral("Märzen.pdf")},
        {QStringLiteral("Untitled 3"), QStringLiteral("Untitled 3.pdf")},
        {QStringLiteral("IPA / Double"), QStringLiteral("IPA _ Double.pdf")},
        {QStringLiteral("a\\b:c*d?e\"f<g>h|i"), QStringLiteral("a_b_c_d_e_f_g_h_i.pdf")},
        {QStringLiteral("Tab\tand\nline"), QStringLiteral("Tab_and_line.pdf")},
        {QStringLiteral("../../.bashrc"), QStringLiteral("_.._.bashrc.pdf")},
        {QStringLiteral(".hidden"), QStringLiteral("hidden.pdf")},
        {QStringLiteral("Ends so... "), QStringLiteral("Ends so.pdf")},
        {QStringLiteral(".."), QStringLiteral("Recipe.pdf")},
        {QString(), QStringLiteral("Recipe.pdf")},
        {e.repeated(150), e.repeated(100) + QStringLiteral(".pdf")},
        {QStringLiteral("ab") + hop.repeated(60), QStringLiteral("ab") + hop.repeated(49) + QStringLiteral(".pdf")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.recipe.toStdString());
        EXPECT_EQ(PdfFileNameFor(c.recipe), c.file);
        // Room beside it for the sheet's working file (".name.XXXXXX.pdf") within a name's 255 bytes.
        EXPECT_LE(PdfFileNameFor(c.recipe).toUtf8().size() + 12, 255);
    }
}

} // namespace
