// The help shipped beside the program: every (window, context word) pair a window asks
// for has a page, every page the help database names exists, and the contents tree
// hangs together.
#include "platform/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

QString ProgramFile(const QString &name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

// The window names and context words that the program's windows pass to the help and
// that the scan of the code below cannot read from a call (words made while running).
// A pair missing from help.db fails here.
const struct {
    const char *form;
    const char *context;
} kHelpRequests[] = {
    {"", "?"},
    {"frmDocument", "Tab1"},
    {"frmDocument", "Tab2"},
    {"frmDocument", "Tab3"},
    {"frmDocument", "Tab4"},
    {"frmDocument", "Tab5"},
    {"frmDocument", "Tab6"},
    {"frmDocument", "Tab7"},
    {"frmDocument", "Tab8"},
    {"frmDocument", "Tab9"},
    {"frmOptions", "Tab1"},
    {"frmOptions", "Tab2"},
    {"frmOptions", "Tab3"},
    {"frmAbout", "?"},
    {"frmAssistant", "?"},
    {"frmHelpContents", "?"},
    {"frmAutoSave", "?"},
    {"frmCannotUndo", "?"},
    {"frmDBSetup", "?"},
    {"frmPrimingSugar", "?"},
    {"frmStyle", "?"},
    {"frmHop", "?"},
    {"frmYeast", "?"},
    {"frmGrain", "Grain"},
    {"frmGrain", "Extract"},
    {"frmWater", "Profile"},
    {"frmWater", "Treatment"},
    {"frmLvShow", "View0"},
    {"frmLvShow", "View1"},
    {"frmLvShow", "View2"},
    {"frmLvShow", "View3"},
    {"frmLvShow", "View4"},
    {"frmLvShow", "View5"},
    {"frmLvShow", "View6"},
    {"frmLvShow", "View7"},
    {"frmOpenSave", "Style0"},
    {"frmOpenSave", "Style1"},
    {"frmOpenSave", "Style2"},
    {"frmImportExport", "Import"},
    {"frmImportExport", "Export"},
    {"frmNameConflict", "Import"},
    {"frmNameConflict", "Export"},
    {"frmChooseFolder", "?"},
    {"frmStylesNotImported", "?"},
    {"frmExplorer", "Recipes"},
    {"frmExplorer", "Styles"},
    {"frmConvertUnits", "Mass/Weight"},
    {"frmConvertUnits", "Volume"},
    {"frmConvertUnits", "Gravity"},
    {"frmConvertUnits", "Temperature"},
    {"frmConvertUnits", "Pressure"},
    {"frmColor", "?"},
    {"frmHydrometer", "?"},
    {"frmHopUtil", "?"},
    {"frmResizeRecipe", "?"},
    {"frmChangeOG", "?"},
    {"frmChangeIBU", "?"},
    {"frmChangeCO2", "?"},
    {"frmStrengthDetails", "?"},
    {"frmHopDetails", "?"},
    {"frmFinalVolDetails", "?"},
};

class HelpContentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QFileInfo::exists(ProgramFile(QStringLiteral("help.db"))))
            GTEST_SKIP() << "no built help beside the test program";
        db = Database::openExisting(ProgramFile(QStringLiteral("help.db")));
    }

    // A page as the help names it exists among the program's pages.
    static bool PageExists(const QString &page)
    {
        const QString file = page.section(u'#', 0, 0).trimmed();
        if (file.isEmpty() || file.compare(QLatin1String("home.html"), Qt::CaseInsensitive) == 0)
            return QFileInfo(ProgramFile(QStringLiteral("OnlineHelp/index.html"))).isFile();
        return QFileInfo(ProgramFile(QStringLiteral("OnlineHelp/") + file)).isFile();
    }

    Database db;
};

TEST_F(HelpContentTest, EveryWindowContextHasAPage)
{
    for (const auto &request : kHelpRequests) {
        Statement row =
            db.query(QStringLiteral("SELECT HELP_URL FROM CONTEXT_HELP WHERE FORM_NAME = ?1 AND FORM_CONTEXT = ?2"),
                     QString::fromLatin1(request.form), QString::fromLatin1(request.context));
        ASSERT_TRUE(row.next()) << request.form << " / " << request.context;
        EXPECT_TRUE(PageExists(row.text(0))) << row.text(0).toStdString();
    }
}

// The code itself, read: every window it names has help rows, and every request made
// with a window name and a context word written out in the call has its row. Windows
// added later are covered without touching this test.
TEST_F(HelpContentTest, EveryWindowAndWrittenOutRequestOfTheCodeHasARow)
{
    // Windows without an F1 page of their own: the main window (its F1 is the recipe's),
    // the splash, and the report wizard with its format and font dialogs.
    const QSet<QString> withoutHelp = {"frmMain", "frmSplash", "frmPrintWizard", "frmPrintFmtOptions", "frmChooseFont"};
    const QRegularExpression windowName(QStringLiteral(
        R"re((?:setObjectName\(QStringLiteral\(|InitToolWindow\(\*this, |IngredientEditor\(QStringLiteral\()re"
        R"re(|DetailWindow\(|NewValueDialog\(\{)"(frm[A-Z]\w*)")re"));
    const QRegularExpression request(
        QStringLiteral(R"re(\b\w*Help\w*\(\s*QStringLiteral\("([^"]*)"\)\s*,\s*QStringLiteral\("([^"]*)"\)\s*\))re"));
    QSet<QString> windows;
    QSet<QPair<QString, QString>> requests;
    for (const char *folder : {"core", "editor", "ingredients", "library", "printing", "tools", "shell"}) {
        QDirIterator files(QStringLiteral(MW_SOURCE_DIR "/") + QLatin1String(folder), {QStringLiteral("*.cpp")});
        while (files.hasNext()) {
            QFile file(files.next());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
            const QString code = QString::fromUtf8(file.readAll());
            for (auto m = windowName.globalMatch(code); m.hasNext();)
                windows.insert(m.next().captured(1));
            for (auto m = request.globalMatch(code); m.hasNext();) {
                const QRegularExpressionMatch call = m.next();
                requests.insert({call.captured(1), call.captured(2)});
            }
        }
    }
    ASSERT_TRUE(windows.contains(QStringLiteral("frmDocument")));
    ASSERT_TRUE(windows.contains(QStringLiteral("frmAutoSave")));
    ASSERT_TRUE(requests.contains({QStringLiteral("frmChooseFolder"), QStringLiteral("?")}));
    for (const QString &window : std::as_const(windows)) {
        if (withoutHelp.contains(window))
            continue;
        EXPECT_TRUE(db.scalar(QStringLiteral("SELECT 1 FROM CONTEXT_HELP WHERE FORM_NAME = ?1"), window).isValid())
            << window.toStdString() << " has no help";
    }
    for (const auto &[form, context] : std::as_const(requests)) {
        EXPECT_TRUE(db.scalar(QStringLiteral("SELECT 1 FROM CONTEXT_HELP WHERE FORM_NAME = ?1 AND FORM_CONTEXT = ?2"),
                              form, context)
                        .isValid())
            << form.toStdString() << " / " << context.toStdString();
    }
}

TEST_F(HelpContentTest, EveryPageNamedExistsAndTheTreeHangsTogether)
{
    Statement pages = db.query(QStringLiteral("SELECT HELP_URL FROM CONTEXT_HELP UNION "
                                              "SELECT TOPIC_HELP_URL FROM HELP_CONTENTS"));
    while (pages.next())
        EXPECT_TRUE(PageExists(pages.text(0))) << pages.text(0).toStdString();

    QHash<int, int> parentOf;
    Statement topics = db.query(QStringLiteral("SELECT TOPIC_ID, PARENT_TOPIC_ID FROM HELP_CONTENTS"));
    while (topics.next())
        parentOf.insert(topics.int32(0), topics.int32(1));
    ASSERT_FALSE(parentOf.isEmpty());
    for (auto it = parentOf.cbegin(); it != parentOf.cend(); ++it) {
        int depth = 0;
        for (int id = it.key(); parentOf.value(id, -1) != -1; id = parentOf.value(id))
            ASSERT_LT(++depth, 6) << "topic " << it.key() << " nests too deep or in a loop";
        if (it.value() != -1) {
            EXPECT_TRUE(parentOf.contains(it.value())) << "topic " << it.key() << " has no parent";
        }
    }

    QFile templ(ProgramFile(QStringLiteral("index_template.dat")));
    ASSERT_TRUE(templ.open(QIODevice::ReadOnly));
    EXPECT_TRUE(templ.readAll().contains("$START_PAGE"));
}

} // namespace
