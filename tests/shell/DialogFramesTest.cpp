// Every modal window of the program as RunModal shows it: a title bar with its close button
// alone (none for the name-conflict question, which is answered only through its buttons),
// never a minimise or maximise button, and a fixed size, except the windows the brewer may
// resize, which show a size grip.
#include "MainWindowDocumentFixture.h"

#include "core/MainDatabase.h"
#include "editor/frmCannotUndo.h"
#include "ingredients/IngredientEditor.h"
#include "ingredients/RecordKinds.h"
#include "ingredients/ShowIngredientForm.h"
#include "ingredients/frmDBSetup.h"
#include "ingredients/frmLvShow.h"
#include "library/frmChooseFolder.h"
#include "library/frmExplorer.h"
#include "library/frmImportExport.h"
#include "library/frmNameConflict.h"
#include "library/frmOpenSave.h"
#include "library/frmStylesNotImported.h"
#include "platform/SystemServices.h"
#include "printing/frmChooseFont.h"
#include "printing/frmPrintFmtOptions.h"
#include "printing/frmPrintWizard.h"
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

#include <QColorDialog>
#include <QWindow>

#include <functional>
#include <memory>

namespace {

// Fixture for the frame checks; it holds the options settings that the frmOptions case passes by
// reference, so they stay alive while that dialog is built and shown.
class DialogFramesTest : public MainWindowTreeFixture
{
protected:
    OptionsSettings optionsSettings;
};

// Returns a factory rather than a window, so each dialog is built only when the loop calls make,
// inside its own SCOPED_TRACE, and is destroyed at the end of that iteration.
template <class W> std::function<std::unique_ptr<QDialog>()> Plain()
{
    return [] { return std::unique_ptr<QDialog>(std::make_unique<W>()); };
}

// Factory for an ingredient editor of the given record kind, loaded with an empty key before its
// frame is checked.
std::function<std::unique_ptr<QDialog>()> Editor(int kind)
{
    return [kind] {
        std::unique_ptr<IngredientEditor> editor = MakeIngredientEditor(kind);
        // A failed load is reported, but the editor is still returned, so its frame is checked
        // anyway.
        EXPECT_TRUE(editor->LoadRecord(QString()));
        return std::unique_ptr<QDialog>(std::move(editor));
    };
}

} // namespace

TEST_F(DialogFramesTest, EveryModalWindowIsShownFixedWithItsCloseButtonAloneUnlessTheBrewerMayResizeIt)
{
    // Names for the resizable column, so each row reads as fixed or sizable instead of a bare
    // bool.
    constexpr bool sizable = true, fixed = false;
    const struct {
        const char *window;
        std::function<std::unique_ptr<QDialog>()> make;
        bool resizable;
        // Defaults to true; only the frmNameConflict row passes false.
        bool closeButton = true;
    } cases[] = {
        {"frmAssistant", [] { return std::unique_ptr<QDialog>(std::make_unique<frmAssistant>(true)); }, fixed},
        {"frmAbout", Plain<frmAbout>(), fixed},
        {"frmCannotUndo", Plain<frmCannotUndo>(), fixed},
        {"frmOptions",
         [this] { return std::unique_ptr<QDialog>(std::make_unique<frmOptions>(optionsSettings, MainDatabase())); },
         fixed},
        {"frmAutoSave", Plain<frmAutoSave>(), fixed},
        {"frmChooseFolder", Plain<frmChooseFolder>(), fixed},
        {"frmStylesNotImported", Plain<frmStylesNotImported>(), fixed},
        {"frmNameConflict", Plain<frmNameConflict>(), fixed, false},
        {"frmPrintWizard", Plain<frmPrintWizard>(), fixed},
        {"frmPrintFmtOptions", Plain<frmPrintFmtOptions>(), fixed},
        {"frmChooseFont", Plain<frmChooseFont>(), fixed},
        {"QColorDialog", Plain<QColorDialog>(), fixed},
        {"frmColor", Plain<frmColor>(), fixed},
        {"frmConvertUnits", Plain<frmConvertUnits>(), fixed},
        {"frmHydrometer", Plain<frmHydrometer>(), fixed},
        {"frmHopUtil", Plain<frmHopUtil>(), fixed},
        {"frmResizeRecipe", Plain<frmResizeRecipe>(), fixed},
        {"frmChangeOG", Plain<frmChangeOG>(), fixed},
        {"frmChangeIBU", Plain<frmChangeIBU>(), fixed},
        {"frmChangeCO2", Plain<frmChangeCO2>(), fixed},
        {"frmStrengthDetails", Plain<frmStrengthDetails>(), fixed},
        {"frmHopDetails", Plain<frmHopDetails>(), fixed},
        {"frmFinalVolDetails", Plain<frmFinalVolDetails>(), fixed},
        {"frmOpenSave", Plain<frmOpenSave>(), sizable},
        {"frmExplorer", Plain<frmExplorer>(), sizable},
        {"frmImportExport",
         [] {
             // This dialog is given the main database before RunModal shows it, unlike the Plain
             // factories, which only construct.
             auto dialog = std::make_unique<frmImportExport>();
             dialog->SetDB(MainDatabase());
             return std::unique_ptr<QDialog>(std::move(dialog));
         },
         sizable},
        {"frmHelpContents", Plain<frmHelpContents>(), sizable},
        {"frmDBSetup", Plain<frmDBSetup>(), sizable},
        {"frmLvShow", Plain<frmLvShow>(), sizable},
        {"frmGrain", Editor(rkGrain), sizable},
        {"frmHop", Editor(rkHop), sizable},
        {"frmStyle", Editor(rkStyle), sizable},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        std::unique_ptr<QDialog> dialog = c.make();
        // Filled in by the onModal handler and read after RunModal returns.
        Qt::WindowFlags flags;
        QSize minimum, maximum;
        // Stands in for the modal loop: show() gives the dialog a native window whose flags can be
        // read, and hide() plus Rejected lets RunModal return without a brewer.
        onModal = [&](QDialog &shown) {
            shown.show();
            flags = shown.windowHandle()->flags();
            minimum = shown.minimumSize();
            maximum = shown.maximumSize();
            shown.hide();
            return int(QDialog::Rejected);
        };
        RunModal(*dialog);
        // Cleared at once because the handler captures this iteration's locals by reference.
        onModal = nullptr;
        // The mask keeps only the window-type bits, so hint flags don't affect this comparison.
        EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
        EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                              | Qt::WindowContextHelpButtonHint))
            << flags;
        EXPECT_EQ(bool(flags & Qt::WindowCloseButtonHint), c.closeButton) << flags;
        // Resizable means the size limits differ: a fixed 400x300 window has minimum and maximum
        // both 400x300, so minimum != maximum is false.
        EXPECT_EQ(minimum != maximum, c.resizable)
            << minimum.width() << "x" << minimum.height() << " to " << maximum.width() << "x" << maximum.height();
    }
}
