// Help pages and context help: the look-up of a window's page, the start page, the
// generated page and its template, and every failure reported rather than dropped.
#include "HelpTestFolder.h"
#include "ScriptedMessages.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// This title is used for failures finding a window's page: a topic with no row, or a missing help
// database. kShowTitle is used for failures writing or opening a page.
const QString kLookupTitle = QStringLiteral("Error Loading Help Topic");
const QString kShowTitle = QStringLiteral("Error Showing Help");

TEST(ContextHelpTest, EmptyWindowNameOpensTheStartPageWithoutTheDatabase)
{
    HelpTestFolder help;
    // The help database is removed first. The start page must then open without reading it, and
    // the file must not be created again.
    QFile::remove(help.Path(QStringLiteral("help.db")));
    ShowContextHelp(QString(), QStringLiteral("Tab3"));
    EXPECT_EQ(help.opened, QStringList{help.StartPage()});
    EXPECT_FALSE(QFileInfo::exists(help.Path(QStringLiteral("help.db"))));
}

TEST(ContextHelpTest, StoredPagesOpenThroughTheGeneratedPageOrAsTheStartPage)
{
    // url is the stored page. A null or empty value, or Home.HTML in any letter case with blanks
    // around it, opens the start page and leaves the generated page alone. Any other value is
    // written into the generated page untrimmed and HTML-escaped.
    const struct {
        const char *form;
        QVariant url;
        bool startPage;
        QByteArray written; // the name as the generated page holds it
    } cases[] = {
        {"frmNull", QVariant(), true, {}},
        {"frmEmpty", QStringLiteral(""), true, {}},
        {"frmHome", QStringLiteral("  Home.HTML "), true, {}},
        {"frmHops", QStringLiteral("recipe-hops.html"), false, "recipe-hops.html"},
        {"frmBlank", QStringLiteral(" lead.html"), false, " lead.html"},
        {"frmAnchor", QStringLiteral("options.html#settings"), false, "options.html#settings"},
        // The page name goes into an attribute: it can never close it or open a tag.
        {"frmHostile", QStringLiteral("x.html\"><script>alert('x')</script>"), false,
         "x.html&quot;&gt;&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.form);
        HelpTestFolder help;
        // Writing a known generated page first shows whether each case rewrites it or keeps it.
        help.WriteGenerated("previous");
        help.AddContext(QLatin1String(c.form), QStringLiteral("?"), c.url);
        ShowContextHelp(QLatin1String(c.form), QStringLiteral("?"));
        if (c.startPage) {
            EXPECT_EQ(help.opened, QStringList{help.StartPage()});
            EXPECT_EQ(help.Generated(), QByteArray("previous"));
        } else {
            EXPECT_EQ(help.opened, QStringList{help.GeneratedPage()});
            EXPECT_EQ(help.Generated(), help.PageFor(c.written));
        }
    }
}

TEST(ContextHelpTest, LookUpFailuresAreReported)
{
    HelpTestFolder help;
    help.AddContext(QStringLiteral("frmAbout"), QStringLiteral("?"), QStringLiteral("about.html"));
    help.AddContext(QStringLiteral("frmAbout"), QStringLiteral("?"), QStringLiteral("second.html"));
    {
        // Values are bound: a quote in a name is only a name that has no page.
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("Error: Topic Not Found"), vbOK, kLookupTitle);
        boxes.expect(QStringLiteral("Error: Topic Not Found"), vbOK, kLookupTitle);
        // frmAbout has rows only for "?", so the topic Tab1 finds nothing and gets the same box as
        // a name with no row.
        ShowContextHelp(QStringLiteral("frmAbout"), QStringLiteral("Tab1"));
        ShowContextHelp(QStringLiteral("frm'About"), QStringLiteral("?' OR '1'='1"));
    }
    EXPECT_TRUE(help.opened.isEmpty());

    // The first of several rows is used.
    ShowContextHelp(QStringLiteral("frmAbout"), QStringLiteral("?"));
    EXPECT_TRUE(help.Generated().contains("about.html"));

    // A missing help database is reported and never created.
    QFile::remove(help.Path(QStringLiteral("help.db")));
    {
        ScriptedMessages boxes;
        // Only the "Error: " prefix of this box is fixed; the rest of its text is not checked.
        boxes.expectContaining(QStringLiteral("Error: "), vbOK, kLookupTitle);
        ShowContextHelp(QStringLiteral("frmAbout"), QStringLiteral("?"));
    }
    EXPECT_FALSE(QFileInfo::exists(help.Path(QStringLiteral("help.db"))));
}

TEST(ContextHelpTest, HelpDatabaseIsOnlyRead)
{
    HelpTestFolder help;
    help.AddContext(QStringLiteral("frmAbout"), QStringLiteral("?"), QStringLiteral("about.html"));
    // The database is opened read-only. The delete throws DbError, and the single row remains.
    Database db = OpenHelpDatabase();
    EXPECT_THROW(db.exec(QStringLiteral("DELETE FROM CONTEXT_HELP")), DbError);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM CONTEXT_HELP")).toInt(), 1);
}

TEST(ContextHelpTest, TemplateReplacesEveryMarkerAndCopiesTheRest)
{
    HelpTestFolder help;
    const QString out = help.Path(QStringLiteral("out.html"));
    // Only the exact upper-case $START_PAGE is a marker. Each of its three occurrences is
    // replaced, and the lower-case one is copied as plain text.
    help.Write(QStringLiteral("three.dat"), "$START_PAGE|$START_PAGE|$start_page|$START_PAGE");
    EXPECT_TRUE(WriteHelpIndex(out, QStringLiteral("a.html"), help.Path(QStringLiteral("three.dat"))));
    EXPECT_EQ(help.Read(QStringLiteral("out.html")), QByteArray("a.html|a.html|$start_page|a.html"));

    // With no marker, the template is copied unchanged, trailing newline included.
    help.Write(QStringLiteral("plain.dat"), "no marker\n");
    EXPECT_TRUE(WriteHelpIndex(out, QStringLiteral("a.html"), help.Path(QStringLiteral("plain.dat"))));
    EXPECT_EQ(help.Read(QStringLiteral("out.html")), QByteArray("no marker\n"));
}

TEST(ContextHelpTest, MissingTemplateOrFolderIsReportedAndOpensNothing)
{
    HelpTestFolder help;
    help.AddContext(QStringLiteral("frmAbout"), QStringLiteral("?"), QStringLiteral("about.html"));
    help.WriteGenerated("previous");
    // Without the template no page is written. The previous generated page stays and nothing is
    // opened.
    QFile::remove(help.Path(QStringLiteral("index_template.dat")));
    {
        ScriptedMessages boxes;
        boxes.expectContaining(QStringLiteral("Error Browsing to Help Page: "), vbOK, kShowTitle);
        ShowContextHelp(QStringLiteral("frmAbout"), QStringLiteral("?"));
    }
    EXPECT_EQ(help.Generated(), QByteArray("previous"));

    HelpTestFolder noPages;
    // Removing OnlineHelp leaves no pages to point at, so ShowHelpPage reports the failure instead
    // of opening anything.
    QDir(noPages.Path(QStringLiteral("OnlineHelp"))).removeRecursively();
    {
        ScriptedMessages boxes;
        boxes.expectContaining(QStringLiteral("Error Browsing to Help Page: "), vbOK, kShowTitle);
        ShowHelpPage(QStringLiteral("about.html"));
    }
    EXPECT_TRUE(help.opened.isEmpty());
    EXPECT_TRUE(noPages.opened.isEmpty());
}

TEST(ContextHelpTest, UnwritableProgramFolderWritesThePageForTheUser)
{
    HelpTestFolder help;
    // A generated page that cannot be replaced (here a folder in its place).
    QDir(help.Path(QStringLiteral("OnlineHelp"))).mkdir(QStringLiteral("temp_index.html"));
    ShowHelpPage(QStringLiteral("recipe-hops.html"));
    // The page then goes to the user folder. Its base href points back into OnlineHelp, so the
    // topic's relative src still resolves against the program's pages.
    const QString written = help.GeneratedPage();
    ASSERT_EQ(help.opened, QStringList{written});
    const QByteArray page = help.Generated();
    const QByteArray base =
        "<base href=\"" + QUrl::fromLocalFile(help.Path(QStringLiteral("OnlineHelp/"))).toEncoded() + "\">";
    EXPECT_TRUE(page.startsWith("<html><head>" + base + "<title>")) << page.toStdString();
    EXPECT_TRUE(page.contains("src=\"recipe-hops.html\""));
}

// Every file below a folder with its size and time of change.
QStringList FilesBelow(const QString &folder)
{
    QStringList files;
    // Folders and hidden entries are listed too, so a new folder also changes the list. Sorting
    // makes the comparison independent of iteration order.
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo file(it.next());
        // Recording size and change time exposes a rewrite of a file that already existed, even
        // when its name stays the same.
        files << QStringLiteral("%1 %2 %3")
                     .arg(file.filePath())
                     .arg(file.size())
                     .arg(file.lastModified().toMSecsSinceEpoch());
    }
    files.sort();
    return files;
}

// An installed program's folder is read-only, so help writes its generated pages into the
// user's cache folder, and never into the program's folder, writable or not.
TEST(ContextHelpTest, HelpWritesNothingIntoTheProgramsFolder)
{
    HelpTestFolder help;
    help.AddContext(QStringLiteral("frmAbout"), QStringLiteral("?"), QStringLiteral("about.html"));
    // This snapshot of the program's folder must match after all three help calls.
    const QStringList before = FilesBelow(help.Path(QString()));
    ShowContextHelp(QStringLiteral("frmAbout"), QStringLiteral("?")); // F1
    ShowHelpPage(QStringLiteral("units.html"));                       // a topic of Help Contents
    ShowHelpPage(QString());                                          // the start page
    EXPECT_EQ(FilesBelow(help.Path(QString())), before);
    // A context page and a topic page both open through the one generated page, so it ends up
    // holding units.html. The start page opens directly.
    EXPECT_EQ(help.opened, QStringList({help.GeneratedPage(), help.GeneratedPage(), help.StartPage()}));
    EXPECT_EQ(help.Generated(), help.PageFor("units.html"));

    // Without a test's folder: the user's cache, under the organisation and the program.
    SetHelpUserFolder(QString());
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    EXPECT_TRUE(HelpUserFolder().startsWith(QDir(cache).filePath(QStringLiteral("Quellmoor/Maltwright"))))
        << HelpUserFolder().toStdString();
}

TEST(ContextHelpTest, PagesThatCannotBeOpenedAreReported)
{
    HelpTestFolder help;
    {
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("An error occurred opening the help document ")
                         + QDir::toNativeSeparators(help.StartPage())
                         + QStringLiteral("\r\nNo Program is Associated with this File Extension"),
                     vbOK, kShowTitle);
        // The page exists, but opening it fails. The box names it with native separators, followed
        // by \r\n and the reason.
        help.openSucceeds = false;
        ShowHelpPage(QString());
    }
    // With the start page gone, home.html still resolves to the start page, like Home.HTML above.
    // It fails before reaching the browser, so opened gains nothing.
    QFile::remove(help.StartPage());
    {
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("An error occurred opening the help document ")
                         + QDir::toNativeSeparators(help.StartPage()) + QStringLiteral("\r\nFile or Path Not Found"),
                     vbOK, kShowTitle);
        ShowHelpPage(QStringLiteral("home.html"));
    }
    EXPECT_EQ(help.opened.size(), 1); // only the attempt that reached the browser
}

TEST(ContextHelpTest, OnlyPlainF1AsksForHelp)
{
    // Only F1 with no modifier, or with the keypad flag alone, asks for help. Shift, Control, Alt
    // or any other key does not.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool help;
    } cases[] = {
        {Qt::Key_F1, Qt::NoModifier, true},     {Qt::Key_F1, Qt::KeypadModifier, true},
        {Qt::Key_F1, Qt::ShiftModifier, false}, {Qt::Key_F1, Qt::ControlModifier, false},
        {Qt::Key_F1, Qt::AltModifier, false},   {Qt::Key_F2, Qt::NoModifier, false},
    };
    for (const auto &c : cases) {
        QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(IsContextHelpKey(&event), c.help) << c.key << " " << int(c.modifiers);
    }
}

} // namespace
