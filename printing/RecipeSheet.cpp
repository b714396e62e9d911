#include "printing/RecipeSheet.h"

#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/GuardedCall.h"
#include "platform/WaitCursor.h"
#include "printing/MWPrinter.h"
#include "printing/SheetLayout.h"
#include "editor/RecipeCalc.h"
#include "editor/frmDocument.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTextEdit>

#include <algorithm>
#include <optional>

namespace {

QString Text(const QLineEdit *box)
{
    return box->text();
}

// Rows of a grid between its fixed rows and its closing rows (Total, Residual).
struct GridRows {
    const FlexGrid *Grid;
    int Closing;

    int Count() const { return std::max(0, Grid->Rows() - Grid->FixedRows() - Closing); }
    QString Cell(int dataRow, int col) const { return Grid->TextMatrix(Grid->FixedRows() + dataRow, col); }
    bool Checked(int dataRow, int col) const { return Grid->CellChecked(Grid->FixedRows() + dataRow, col) == flexChecked; }
};

class RecipeSheet
{
public:
    RecipeSheet(const frmDocument &window, const DocumentControls &doc, SheetLayout &out)
        : window(window), doc(doc), out(out)
    {
    }

    void Print()
    {
        Titles();
        General();
        WaterTreatment();
        GrainsAndExtracts();
        Hops();
        Adjuncts();
        CarbonDioxide();
        Notes();
    }

private:
    // Notes are indented by their two leading blanks and printed small and italic.
    void Note(const QString &text)
    {
        out.Printer.FontSize(SheetLayout::SmallSize);
        out.Printer.FontItalic(true);
        out.PrintLine(text);
        out.SetBodyFont();
    }

    // Entries "<left> - <right>", the first half of the rows in the left column.
    void TwoColumnList(const GridRows &rows, int rightCol)
    {
        const int n = rows.Count();
        const int half = (n + 1) / 2;
        const auto entry = [&](int r) { return rows.Cell(r, 0) + QStringLiteral(" - ") + rows.Cell(r, rightCol); };
        for (int i = 0; i < half; ++i) {
            out.StartTwoColumnRow();
            out.PrintText(entry(i));
            if (i + half < n) {
                out.TabToSecondColumn();
                out.PrintText(entry(i + half));
            }
            out.PrintNewLine();
        }
    }

    void LabelAndValue(const QString &label, const QString &value)
    {
        out.PrintBoldText(label);
        out.PrintText(value);
    }

    void Titles()
    {
        out.PrintTitle(window.BeerName(), 18);
        out.PrintTitle(window.BeerStyle(), 14);
        out.PrintRule();
    }

    void General()
    {
        out.PrintSectionHeading(QStringLiteral("General"));
        const QString finalVol = Text(doc.txtFinalVol);
        out.PrintBoldText(QStringLiteral("Final Volume: "));
        out.PrintLine(finalVol.isEmpty() ? Text(doc.txtTotalVol) : finalVol);

        out.StartTwoColumnRow();
        LabelAndValue(QStringLiteral("OG: "), Text(doc.txtOG));
        out.TabToSecondColumn();
        out.PrintBoldText(QStringLiteral("IBUs: "));
        out.PrintLine(Text(doc.txtIBU));

        out.StartTwoColumnRow();
        LabelAndValue(QStringLiteral("FG: "), Text(doc.txtFG));
        out.TabToSecondColumn();
        out.PrintBoldText(QStringLiteral("CO"));
        out.PrintSubscript(QStringLiteral("2"));
        out.PrintBoldText(QStringLiteral(" Amount: "));
        out.PrintLine(Text(doc.txtCO2));

        out.StartTwoColumnRow();
        LabelAndValue(QStringLiteral("Alcohol Content: "), Text(doc.txtABV));
        out.TabToSecondColumn();
        LabelAndValue(QStringLiteral("Color: "), Text(doc.txtColor) + QLatin1Char(' '));
        out.PrintColorBox(SwatchColor(window));
        out.PrintNewLine();
        out.PrintRule();
    }

    void WaterTreatment()
    {
        const QString source = doc.gridWater->TextMatrix(1, 1);
        const GridRows salts{doc.gridTreatment, 0};
        if (IsBlankText(source) && salts.Count() == 0)
            return;
        out.PrintSectionHeading(QStringLiteral("Water Treatment"));
        if (!IsBlankText(source)) {
            out.PrintBoldText(QStringLiteral("Source Water: "));
            out.PrintLine(source.trimmed());
        }
        if (salts.Count() > 0) {
            Note(QStringLiteral("  Amounts are in grams by default"));
            TwoColumnList(salts, 1);
        }
        out.PrintRule();
    }

    void GrainsAndExtracts()
    {
        const GridRows grains{doc.gridGrain, 1}, extracts{doc.gridExtract, 1};
        if (grains.Count() == 0 && extracts.Count() == 0)
            return;
        const QString boil = Text(doc.txtBoilVol);
        out.PrintSectionHeading(QStringLiteral("Grains and Extracts"));
        Note(QStringLiteral("  Amounts are in pounds by default"));
        if (grains.Count() > 0) {
            TwoColumnList(grains, 1);
            if (!IsBlankText(boil))
                Note(QStringLiteral("  Sparge grains with or top off with enough water for a boil volume of ") + boil);
        } else if (!IsBlankText(boil)) {
            Note(QStringLiteral("  Add enough water for a boil volume of ") + boil);
        }
        if (extracts.Count() > 0)
            TwoColumnList(extracts, 1);
        out.PrintRule();
    }

    void Hops()
    {
        const GridRows hops{doc.gridHops, 1};
        if (hops.Count() == 0)
            return;
        out.PrintSectionHeading(QStringLiteral("Hops"));
        Note(QStringLiteral("  Amounts are in ounces by default"));
        for (int r = 0; r < hops.Count(); ++r) {
            out.PrintText(hops.Cell(r, 0));
            if (!IsBlankText(hops.Cell(r, 1)))
                out.PrintText(QStringLiteral(" (") + hops.Cell(r, 1) + QStringLiteral(" AA%)"));
            out.PrintText(QStringLiteral(" ") + hops.Cell(r, 2) + QStringLiteral(" Hops - ") + hops.Cell(r, 4));
            out.PrintText(hops.Checked(r, 5) ? QStringLiteral(" - Dry Hop") : QStringLiteral(" - Boil"));
            if (!IsBlankText(hops.Cell(r, 6)))
                out.PrintText(QStringLiteral(" For ") + hops.Cell(r, 6));
            if (hops.Checked(r, 3))
                out.PrintText(QStringLiteral(" (use hop socks)"));
            out.PrintNewLine();
        }
        out.PrintRule();
    }

    void Adjuncts()
    {
        const GridRows adjuncts{doc.gridAdjuncts, 0};
        if (adjuncts.Count() == 0)
            return;
        out.PrintSectionHeading(QStringLiteral("Other Adjuncts"));
        for (int r = 0; r < adjuncts.Count(); ++r) {
            QString line = adjuncts.Cell(r, 0) + QStringLiteral(" - ") + adjuncts.Cell(r, 1);
            const QString when = adjuncts.Cell(r, 2), time = adjuncts.Cell(r, 3);
            if (!IsBlankText(when) || !IsBlankText(time)) {
                line += QStringLiteral(" (");
                if (!IsBlankText(when))
                    line += when.trimmed() + (IsBlankText(time) ? QString() : QStringLiteral(" - "));
                if (!IsBlankText(time))
                    line += QStringLiteral("For ") + time.trimmed();
                line += QLatin1Char(')');
            }
            out.PrintText(line);
            out.PrintNewLine();
        }
        out.PrintRule();
    }

    void CarbonDioxide()
    {
        if (IsBlankText(Text(doc.txtCO2)))
            return;
        out.PrintSectionHeading(QStringLiteral("Carbon Dioxide"));
        const QString temp = Text(doc.txtTemp);
        if (doc.optBottle->isChecked()) {
            out.PrintText(QStringLiteral("Bottle beer at a temperature of ") + temp);
            const GridRows sugars{doc.gridPriming, 2};
            if (sugars.Count() > 0) {
                out.PrintLine(QStringLiteral(" and prime with the following"));
                Note(QStringLiteral("  Amounts are in ounces by default"));
                TwoColumnList(sugars, 2);
            } else {
                out.PrintNewLine();
            }
        } else {
            Note(QStringLiteral("  Pressure is in PSI by default"));
            out.PrintLine(QStringLiteral("Keg beer - store at a temperature of ") + temp
                          + QStringLiteral(" and a pressure of ") + doc.gridPressure->TextMatrix(1, 0));
        }
        out.PrintRule();
    }

    void Notes()
    {
        const QString notes = doc.txtNotes->toPlainText();
        const FlexGrid *log = doc.gridLog;
        const GridRows entries{log, 0};
        if (IsBlankText(notes) && entries.Count() == 0)
            return;
        out.PrintSectionHeading(QStringLiteral("Notes"));
        const QString total = Text(doc.txtTotalVol);
        if (!IsBlankText(total))
            Note(QStringLiteral("  After boil, top off to a total volume of ") + total);
        for (int r = 0; r < entries.Count(); ++r) {
            const QString date = entries.Cell(r, 0), action = entries.Cell(r, 1), text = entries.Cell(r, 2);
            QString line = date;
            if (!IsBlankText(date))
                line += QStringLiteral(" - ");
            if (!IsBlankText(action))
                line += action + (IsBlankText(text) ? QString() : QStringLiteral(" - "));
            if (!IsBlankText(text))
                line += text;
            out.PrintText(line);
            out.PrintNewLine();
        }
        out.PrintNewLine();
        out.PrintParagraph(notes);
    }

    const frmDocument &window;
    const DocumentControls &doc;
    SheetLayout &out;
};

} // namespace

bool PrintRecipeSheet(frmDocument *doc, QPrinter &device)
{
    std::optional<WaitCursor> wait(std::in_place);
    MWPrinter printer;
    SheetLayout layout(printer);
    try {
        if (doc == nullptr)
            throw AppError(91, QStringLiteral("PrintRecipeSheet"), QStringLiteral("No recipe window is active"));
        layout.StartPrintJob(device, doc->BeerName());
        layout.PageTitle = doc->BeerName();
        RecipeSheet(*doc, *doc, layout).Print();
        layout.EndPrintJob();
        return true;
    } catch (...) {
        wait.reset();
        ReportCurrentError(ErrorBox{.title = QStringLiteral("Error During Print Job"),
                                    .lead = QStringLiteral("Error:"),
                                    .style = vbOKOnly});
    }
    // The job is given up either way; a second report would say nothing new.
    GuardedCall(ErrorBox{.quiet = true}, [&] { layout.AbortPrintJob(); });
    return false;
}
