// The Tools menu's brewing commands: the four adjustments of the active recipe and the
// calculator windows.
#include "shell/frmMain.h"

#include "editor/frmDocument.h"
#include "platform/SystemServices.h"
#include "tools/NewValueDialogs.h"
#include "tools/frmColor.h"
#include "tools/frmConvertUnits.h"
#include "tools/frmHopUtil.h"
#include "tools/frmHydrometer.h"

#include <QLineEdit>

#include <optional>

namespace {

// The text of a field when it is not blank: the value the dialog shows as current.
std::optional<QString> FilledText(const QString &text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return text;
}

// One adjustment: the active document's pending edits are committed first; `current` then
// gives the value the dialog shows, or nothing when the command cannot run; unless the
// dialog is cancelled, `apply` scales the document with what it returns.
template <class Dialog, class Current, class Apply>
void RunAdjustment(frmMain &main, Current current, void (Dialog::*setCurrent)(const QString &), Apply apply)
{
    frmDocument *doc = main.ActiveChild();
    if (!doc)
        return;
    doc->FlushEdits();
    const std::optional<QString> shown = current(*doc);
    if (!shown)
        return;
    Dialog dialog(&main);
    (dialog.*setCurrent)(*shown);
    RunModal(dialog);
    if (!dialog.Cancelled())
        apply(*doc, dialog);
}

template <class Window> void ShowCalculator(frmMain &main)
{
    Window window(&main);
    RunModal(window);
}

} // namespace

void frmMain::mnuToolsResizeRecipe_Click()
{
    RunAdjustment(
        *this, [](frmDocument &doc) { return FilledText(doc.FigureText(DocumentFigure::TotalVolume)); },
        &frmResizeRecipe::SetCurSize,
        [](frmDocument &doc, const frmResizeRecipe &d) {
            doc.ScaleRecipe(d.NewSize(), d.NewSizeStr(), d.ScaleBoilVol(), d.PreserveIBU());
        });
}

void frmMain::mnuToolsChangeStrength_Click()
{
    RunAdjustment(
        *this, [](frmDocument &doc) { return FilledText(doc.FigureText(DocumentFigure::OriginalGravity)); },
        &frmChangeOG::SetCurOG,
        [](frmDocument &doc, const frmChangeOG &d) { doc.ScaleOG(d.NewOG(), d.PreserveIBU()); });
}

void frmMain::mnuToolsChangeBitterness_Click()
{
    RunAdjustment(
        *this, [](frmDocument &doc) { return FilledText(doc.FigureText(DocumentFigure::Bitterness)); },
        &frmChangeIBU::SetCurIBU, [](frmDocument &doc, const frmChangeIBU &d) { doc.ScaleIBU(d.NewIBU()); });
}

void frmMain::mnuToolsChangeCO2_Click()
{
    RunAdjustment(
        *this,
        [](frmDocument &doc) -> std::optional<QString> {
            if (!doc.CanEnableCO2())
                return std::nullopt;
            return FilledText(doc.FigureText(DocumentFigure::Carbonation)).value_or(QStringLiteral("0 volumes"));
        },
        &frmChangeCO2::SetCurCO2, [](frmDocument &doc, const frmChangeCO2 &d) { doc.ScaleCO2(d.NewCO2()); });
}

void frmMain::mnuToolsUnits_Click()
{
    ShowCalculator<frmConvertUnits>(*this);
}

void frmMain::mnuToolsHydrometer_Click()
{
    ShowCalculator<frmHydrometer>(*this);
}

void frmMain::mnuToolsColorScale_Click()
{
    ShowCalculator<frmColor>(*this);
}

void frmMain::mnuToolsHopUtil_Click()
{
    frmHopUtil window(this);
    if (const frmDocument *doc = ActiveChild())
        window.SetBoilGravityText(doc->FigureText(DocumentFigure::BoilGravity));
    RunModal(window);
}
