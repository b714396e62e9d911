// F1 in every window that has a help page shows that page: the key pressed in the shown
// window, through the help hooks the main window installs, to the page the shipped help
// table names. Every row of that table is reached by some window here.
#include "HelpTestFolder.h"
#include "MainWindowDocumentFixture.h"

#include "core/MainDatabase.h"
#include "editor/frmCannotUndo.h"
#include "ingredients/IngredientEditor.h"
#include "ingredients/RecordKinds.h"
#include "ingredients/ShowIngredientForm.h"
#include "ingredients/frmDBSetup.h"
#include "ingredients/frmLvShow.h"
#include "library/MWTree.h"
#include "library/frmChooseFolder.h"
#include "library/frmExplorer.h"
#include "library/frmImportExport.h"
#include "library/frmNameConflict.h"
#include "library/frmOpenSave.h"
#include "library/frmStylesNotImported.h"
#include "shell/frmAbout.h"
#include "shell/frmAssistant.h"
#include "shell/frmAutoSave.h"
#include "shell/frmHelpContents.h"
#include "shell/frmOptions.h"
#include "tools/DetailWindows.h"
#include "tools/NewValueDialogs.h"
#include "tools/frmColor.h"
#include "tools/frmConvertUnits.h"
#include "tools/frmHopUtil.h"
#include "tools/frmHydrometer.h"

#include <QApplication>
#include <QComboBox>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Starts the main window over the recipe tree, loads the shipped help rows into the help folder,
// and owns each window Keep is given until its row ends.
class WindowHelpTest : public MainWindowDocumentFixture
{
protected:
    void SetUp() override
    {
        MainWindowDocumentFixture::SetUp();
        // A fatal failure in the fixture's own SetUp leaves nothing fit to start, so the rest is
        // skipped.
        if (HasFatalFailure())
            return;
        // Built before the main window is shown, and removed in TearDown after the kept windows.
        CreateRecipeTree();
        // The main window's start-up installs the help hooks (splash and assistant closed at once).
        onModal = [](QDialog &) { return int(QDialog::Accepted); };
        main->show();
        QApplication::processEvents();
        // Every row depends on the start-up having run, so the test stops here if it did not.
        ASSERT_TRUE(main->Started());
        // Cleared so that accepting handler applies to the start-up alone.
        onModal = nullptr;
        // The shipped table of pages, and a contents topic for the contents window.
        for (const QStringList &row : ShippedRows())
            help.AddContext(row[0], row[1], row[2]);
        help.AddTopic(1, -1, QStringLiteral("Welcome"), QStringLiteral("index.html"));
    }
    void TearDown() override
    {
        // Kept windows are destroyed first, while the recipe tree and the fixture's main window
        // still exist.
        windows.clear();
        DestroyRecipeTree();
        MainWindowDocumentFixture::TearDown();
    }

    // The rows of data/help/context_help.tsv that name a window.
    static QList<QStringList> ShippedRows()
    {
        // A line is a row only with exactly three tab-separated fields, no leading '#', and a
        // non-empty first field: "frmHop\t?\thop-editor.html" is kept, a blank line or a comment
        // is dropped.
        QList<QStringList> rows;
        const QByteArray table = FileBytes(QStringLiteral(MW_SOURCE_DIR "/data/help/context_help.tsv"));
        for (const QString &line : QString::fromUtf8(table).split(u'\n')) {
            const QStringList fields = line.split(u'\t');
            if (fields.size() == 3 && !line.startsWith(u'#') && !fields[0].isEmpty())
                rows << fields;
        }
        return rows;
    }

    // Keeps a window for the row under test.
    template <class W> W &Keep(std::unique_ptr<W> window)
    {
        // The reference is taken before the move; the object stays where it is inside windows, so
        // it holds until windows is cleared.
        W &kept = *window;
        windows.push_back(std::move(window));
        return kept;
    }

    // Records each page F1 opens, in opened.
    HelpTestFolder help;
    OptionsSettings optionsSettings;
    // Given to frmImportExport for the import rows, so its database differs from MainDatabase().
    Database exchange = Database::openMemory(); // a file being imported: not the main database
    std::vector<std::unique_ptr<QWidget>> windows;
};

// Each case opens a window, presses F1 in it, and checks that exactly one page opened and that it
// names the case's page; then every shipped row must have been reached by some case.
TEST_F(WindowHelpTest, F1InEveryWindowShowsItsPage)
{
    // Each row opens a window in one context and gives the control F1 is pressed in.
    using Opener = std::function<QWidget *()>;
    // The window made is both kept and the F1 target, so the loop later sends the key to its focus
    // widget.
    const auto plain = [this](auto make) -> Opener {
        return [this, make] {
            QWidget &w = Keep(make());
            return static_cast<QWidget *>(&w);
        };
    };
    // The editor kind picks the context: rkGrain and rkExtract both open frmGrain, as the Grain
    // and Extract rows.
    const auto editor = [this](int kind) -> Opener {
        return [this, kind] {
            IngredientEditor &w = Keep(MakeIngredientEditor(kind));
            // An empty name is loaded; a failed load is reported but the row still goes on.
            EXPECT_TRUE(w.LoadRecord(QString()));
            return static_cast<QWidget *>(&w);
        };
    };
    // ViewType is set before the window is shown; the eight kinds give the rows View0 to View7.
    const auto chooser = [this](int kind) -> Opener {
        return [this, kind] {
            auto &w = Keep(std::make_unique<frmLvShow>());
            w.ViewType = kind;
            return static_cast<QWidget *>(&w);
        };
    };
    // The document's tab index gives the context, 0 for Tab1 through 8 for Tab9; the tab widget
    // itself is the F1 target, so no focus widget replaces it.
    const auto document = [this](int tab) -> Opener {
        return [this, tab] {
            frmDocument &doc = NewDoc();
            main->SetActiveChild(&doc);
            Inside(doc).SSTab1->setCurrentIndex(tab);
            main->activateWindow();
            // The main window must be active before F1, since it is shown already and the loop
            // will not wait for it.
            EXPECT_TRUE(QTest::qWaitForWindowActive(main.get()));
            return static_cast<QWidget *>(Inside(doc).SSTab1);
        };
    };
    // Tab index 0, 1 and 2 give the contexts Tab1, Tab2 and Tab3.
    const auto options = [this](int tab) -> Opener {
        return [this, tab] {
            auto &w = Keep(std::make_unique<frmOptions>(optionsSettings, MainDatabase()));
            w.SSTab1->setCurrentIndex(tab);
            return static_cast<QWidget *>(&w);
        };
    };
    const auto openSave = [this](int style) -> Opener {
        return [this, style] {
            auto &w = Keep(std::make_unique<frmOpenSave>());
            // Style 0, 1 and 2 give the contexts Style0, Style1 and Style2.
            w.SetStyle(style);
            return static_cast<QWidget *>(&w);
        };
    };
    const auto transfer = [this](bool import) -> Opener {
        return [this, import] {
            auto &w = Keep(std::make_unique<frmImportExport>());
            // The database decides the direction: exchange for the Import row, MainDatabase() for
            // the Export row.
            w.SetDB(import ? &exchange : MainDatabase());
            return static_cast<QWidget *>(&w);
        };
    };
    const auto conflict = [this](bool import) -> Opener {
        return [this, import] {
            auto &w = Keep(std::make_unique<frmNameConflict>());
            w.SetRecipeName(QStringLiteral("Alt"));
            // true gives the Import context, false the Export one.
            w.SetDirIn(import);
            return static_cast<QWidget *>(&w);
        };
    };
    const auto explorer = [this](bool styles) -> Opener {
        return [this, styles] {
            auto &w = Keep(std::make_unique<frmExplorer>());
            // Clicking optStyles gives the Styles context; left alone the window is in Recipes.
            if (styles)
                w.optStyles->click();
            return static_cast<QWidget *>(&w);
        };
    };
    const auto converter = [this](int type) -> Opener {
        return [this, type] {
            auto &w = Keep(std::make_unique<frmConvertUnits>());
            // Index 0 to 4 gives Mass/Weight, Volume, Gravity, Temperature and Pressure.
            w.cmbType->setCurrentIndex(type);
            return static_cast<QWidget *>(&w);
        };
    };

    // The window, context and page of each case are the three fields of a shipped row, compared as
    // they stand; page is what the opened file must name in its src attribute.
    const struct {
        const char *window, *context, *page;
        Opener open;
    } cases[] = {
        {"frmDocument", "Tab1", "recipe-general.html", document(0)},
        {"frmDocument", "Tab2", "recipe-malts.html", document(1)},
        {"frmDocument", "Tab3", "recipe-extracts.html", document(2)},
        {"frmDocument", "Tab4", "recipe-hops.html", document(3)},
        {"frmDocument", "Tab5", "recipe-water.html", document(4)},
        {"frmDocument", "Tab6", "recipe-co2.html", document(5)},
        {"frmDocument", "Tab7", "recipe-adjuncts.html", document(6)},
        {"frmDocument", "Tab8", "recipe-brewlog.html", document(7)},
        {"frmDocument", "Tab9", "recipe-notes.html", document(8)},
        {"frmOptions", "Tab1", "options.html#brewhouse", options(0)},
        {"frmOptions", "Tab2", "options.html#settings", options(1)},
        {"frmOptions", "Tab3", "options.html#appearance", options(2)},
        {"frmAbout", "?", "about.html", plain([] { return std::make_unique<frmAbout>(); })},
        {"frmAssistant", "?", "assistant.html", plain([] { return std::make_unique<frmAssistant>(false); })},
        {"frmHelpContents", "?", "help-contents.html", plain([] { return std::make_unique<frmHelpContents>(); })},
        {"frmAutoSave", "?", "autosave.html",
         [this] {
             // It closes itself once it has been painted: F1 comes before that.
             auto &w = Keep(std::make_unique<frmAutoSave>());
             // Shown here, the window is already visible in the loop, which then skips its wait
             // for activation, a wait that runs events and could let it paint and close first.
             w.show();
             return static_cast<QWidget *>(&w);
         }},
        {"frmCannotUndo", "?", "cannot-undo.html", plain([] { return std::make_unique<frmCannotUndo>(); })},
        {"frmDBSetup", "?", "database-setup.html", plain([] { return std::make_unique<frmDBSetup>(); })},
        {"frmPrimingSugar", "?", "sugar-editor.html", editor(rkSugar)},
        {"frmStyle", "?", "style-editor.html", editor(rkStyle)},
        {"frmHop", "?", "hop-editor.html", editor(rkHop)},
        {"frmYeast", "?", "yeast-editor.html", editor(rkYeast)},
        {"frmGrain", "Grain", "grain-editor.html#grain", editor(rkGrain)},
        {"frmGrain", "Extract", "grain-editor.html#extract", editor(rkExtract)},
        {"frmWater", "Profile", "water-editor.html#profile", editor(rkWater)},
        {"frmWater", "Treatment", "water-editor.html#treatment", editor(rkSalt)},
        {"frmChooseFolder", "?", "choose-folder.html", plain([] { return std::make_unique<frmChooseFolder>(); })},
        {"frmStylesNotImported", "?", "styles-not-imported.html",
         plain([] { return std::make_unique<frmStylesNotImported>(); })},
        {"frmColor", "?", "colour-scales.html", plain([] { return std::make_unique<frmColor>(); })},
        {"frmResizeRecipe", "?", "resize-recipe.html", plain([] { return std::make_unique<frmResizeRecipe>(); })},
        {"frmChangeOG", "?", "adjust-strength.html", plain([] { return std::make_unique<frmChangeOG>(); })},
        {"frmChangeIBU", "?", "adjust-bitterness.html", plain([] { return std::make_unique<frmChangeIBU>(); })},
        {"frmChangeCO2", "?", "adjust-carbonation.html", plain([] { return std::make_unique<frmChangeCO2>(); })},
        {"frmStrengthDetails", "?", "strength-details.html",
         plain([] { return std::make_unique<frmStrengthDetails>(); })},
        {"frmHopDetails", "?", "bitterness-details.html", plain([] { return std::make_unique<frmHopDetails>(); })},
        {"frmFinalVolDetails", "?", "final-volume-details.html",
         plain([] { return std::make_unique<frmFinalVolDetails>(); })},
        {"frmHydrometer", "?", "hydrometer.html", plain([] { return std::make_unique<frmHydrometer>(); })},
        {"frmHopUtil", "?", "hop-utilisation.html", plain([] { return std::make_unique<frmHopUtil>(); })},
        {"frmLvShow", "View0", "chooser.html#styles", chooser(rkStyle)},
        {"frmLvShow", "View1", "chooser.html#grains", chooser(rkGrain)},
        {"frmLvShow", "View2", "chooser.html#extracts", chooser(rkExtract)},
        {"frmLvShow", "View3", "chooser.html#hops", chooser(rkHop)},
        {"frmLvShow", "View4", "chooser.html#yeasts", chooser(rkYeast)},
        {"frmLvShow", "View5", "chooser.html#water", chooser(rkWater)},
        {"frmLvShow", "View6", "chooser.html#salts", chooser(rkSalt)},
        {"frmLvShow", "View7", "chooser.html#sugars", chooser(rkSugar)},
        {"frmOpenSave", "Style0", "open-save.html#open", openSave(0)},
        {"frmOpenSave", "Style1", "open-save.html#save", openSave(1)},
        {"frmOpenSave", "Style2", "open-save.html#delete", openSave(2)},
        {"frmImportExport", "Import", "import-export.html#import", transfer(true)},
        {"frmImportExport", "Export", "import-export.html#export", transfer(false)},
        {"frmNameConflict", "Import", "name-conflict.html#import", conflict(true)},
        {"frmNameConflict", "Export", "name-conflict.html#export", conflict(false)},
        {"frmExplorer", "Recipes", "explorer.html#recipes", explorer(false)},
        {"frmExplorer", "Styles", "explorer.html#styles", explorer(true)},
        {"frmConvertUnits", "Mass/Weight", "convert-units.html#weight", converter(0)},
        {"frmConvertUnits", "Volume", "convert-units.html#volume", converter(1)},
        {"frmConvertUnits", "Gravity", "convert-units.html#gravity", converter(2)},
        {"frmConvertUnits", "Temperature", "convert-units.html#temperature", converter(3)},
        {"frmConvertUnits", "Pressure", "convert-units.html#pressure", converter(4)},
    };

    // Each case's three fields as a QStringList, to compare with the shipped rows.
    QSet<QStringList> reached;
    for (const auto &c : cases) {
        // Every failure below carries the window and context of its row.
        SCOPED_TRACE(std::string(c.window) + " " + c.context);
        QWidget *target = c.open();
        QWidget *window = target->window();
        if (!window->isVisible()) {
            window->show();
            window->activateWindow();
            // ASSERT ends the whole test, so a window that never becomes active stops all later
            // rows too.
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        }
        // Where an opener returns the window itself, F1 goes to its focus widget, the control a
        // user would press it in.
        if (QWidget *focus = window->focusWidget(); focus && target == window)
            target = focus;
        // Cleared so the count below is for this key press alone.
        help.opened.clear();
        QTest::keyClick(target, Qt::Key_F1);
        EXPECT_EQ(help.opened.size(), 1);
        // With no page opened, shown stays empty so the next check fails with empty output instead
        // of reading a missing first entry.
        const QByteArray shown = help.opened.isEmpty() ? QByteArray() : FileBytes(help.opened.first());
        // For frmHop the opened file must hold src="hop-editor.html".
        EXPECT_TRUE(shown.contains("src=\"" + QByteArray(c.page) + "\"")) << shown.toStdString();
        // Recorded even when the checks above failed, so a failing row is reported once, not again
        // as unreached.
        reached.insert({QString::fromLatin1(c.window), QString::fromLatin1(c.context), QString::fromLatin1(c.page)});
        // The main window stays shown, since later document rows use it.
        if (window != main.get())
            window->hide();
        // Destroys this row's kept windows before the next row opens its own.
        windows.clear();
    }
    // A shipped row that no case opens fails here with its three fields.
    for (const QStringList &row : ShippedRows())
        EXPECT_TRUE(reached.contains(row)) << "no window shows " << row.join(u' ').toStdString();
}

} // namespace
