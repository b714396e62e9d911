/*
 * Lays out a recipe's sheet through SheetLayout on an MWPrinter. PrintSheet opens one job on the
 * chosen QPrinter, RecipeSheet walks the record's sections in a fixed order, and each section
 * writes its heading and lines and closes with a rule, except Notes. After any exception the error
 * is reported, and the job is aborted quietly. SheetRows holds pointers into the record's child
 * tables, so the record must outlive both SheetRows and RecipeSheet.
 */
#include "printing/RecipeSheet.h"

#include "editor/DocumentRecord.h"
#include "editor/frmDocument.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/GuardedCall.h"
#include "platform/WaitCursor.h"
#include "printing/MWPrinter.h"
#include "printing/SheetLayout.h"

#include <optional>
#include <vector>

namespace {

QString Text(const QVariant &value)
{
    return value.toString();
}

// The data rows of one grid, as the record holds them.
struct SheetRows {
    // Pointers into the record's rows, in table order; they are valid only while the record lives.
    std::vector<const RecipeRow *> Rows;

    int Count() const { return int(Rows.size()); }
    QString Cell(int dataRow, int column) const { return Rows[size_t(dataRow)]->at(size_t(column)).toString(); }
    bool Checked(int dataRow, int column) const { return Rows[size_t(dataRow)]->at(size_t(column)).toBool(); }
};

SheetRows RowsOf(const RecipeRecord &rec, RecipeChildTable table)
{
    SheetRows rows;
    for (const RecipeRow &row : rec.Rows[size_t(table)])
        rows.Rows.push_back(&row);
    return rows;
}

// The grain grid's rows, or the extract grid's: both are kept in one table.
SheetRows FermentableRows(const RecipeRecord &rec, bool grain)
{
    SheetRows rows;
    // Grains and extracts share the grains table; the gcGRAIN flag splits them, and rows whose
    // flag reads false go to the extract list.
    for (const RecipeRow &row : rec.Rows[ctGrains]) {
        if (row[gcGRAIN].toBool() == grain)
            rows.Rows.push_back(&row);
    }
    return rows;
}

class RecipeSheet
{
public:
    RecipeSheet(const DocumentRecord &record, SheetLayout &out) : doc(record), rec(record.Recipe), out(out) {}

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
        // Switches to small italic and restores the body font afterwards, so whatever follows a
        // note prints in the body font.
        out.Printer.FontSize(SheetLayout::SmallSize);
        out.Printer.FontItalic(true);
        out.PrintLine(text);
        out.SetBodyFont();
    }

    // Entries "<name> - <amount>", the first half of the rows in the left column.
    void TwoColumnList(const SheetRows &rows, int nameColumn, int amountColumn)
    {
        const int n = rows.Count();
        // The left column gets the extra entry when the count is odd. With 5 rows, half is 3: the
        // rows print as 0|3, 1|4, then 2 alone, since 2+3 is not below 5.
        const int half = (n + 1) / 2;
        const auto entry = [&](int r) {
            return rows.Cell(r, nameColumn) + QStringLiteral(" - ") + rows.Cell(r, amountColumn);
        };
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
        // Beer name at 18 points, style at 14, then a rule under both.
        out.PrintTitle(doc.BeerName, 18);
        out.PrintTitle(doc.BeerStyle, 14);
        out.PrintRule();
    }

    void General()
    {
        out.PrintSectionHeading(QStringLiteral("General"));
        const QString finalVol = Text(rec[rcFV]);
        out.PrintBoldText(QStringLiteral("Final Volume: "));
        // The total volume stands in only when the final volume is exactly empty; a final volume
        // of blanks still prints as given.
        out.PrintLine(finalVol.isEmpty() ? Text(rec[rcTV]) : finalVol);

        out.StartTwoColumnRow();
        LabelAndValue(QStringLiteral("OG: "), Text(rec[rcOG]));
        out.TabToSecondColumn();
        out.PrintBoldText(QStringLiteral("IBUs: "));
        out.PrintLine(Text(rec[rcIBU]));

        out.StartTwoColumnRow();
        LabelAndValue(QStringLiteral("FG: "), Text(rec[rcFG]));
        out.TabToSecondColumn();
        out.PrintBoldText(QStringLiteral("CO"));
        // The 2 of CO2 is printed as a subscript between two bold pieces.
        out.PrintSubscript(QStringLiteral("2"));
        out.PrintBoldText(QStringLiteral(" Amount: "));
        out.PrintLine(Text(rec[rcCO2_VOLS]));

        out.StartTwoColumnRow();
        LabelAndValue(QStringLiteral("Alcohol Content: "), Text(rec[rcABV]));
        out.TabToSecondColumn();
        // The trailing space keeps the color value apart from the swatch box drawn after it.
        LabelAndValue(QStringLiteral("Color: "), Text(rec[rcCOLOR]) + QLatin1Char(' '));
        out.PrintColorBox(doc.Swatch);
        out.PrintNewLine();
        out.PrintRule();
    }

    void WaterTreatment()
    {
        const QString source = Text(rec[rcSRC_PROFILE_NAME]);
        const SheetRows salts = RowsOf(rec, ctSalts);
        // The section is left out entirely when there is no source water and no salts.
        if (IsBlankText(source) && salts.Count() == 0)
            return;
        out.PrintSectionHeading(QStringLiteral("Water Treatment"));
        if (!IsBlankText(source)) {
            out.PrintBoldText(QStringLiteral("Source Water: "));
            out.PrintLine(source.trimmed());
        }
        if (salts.Count() > 0) {
            Note(QStringLiteral("  Amounts are in grams by default"));
            TwoColumnList(salts, scNAME, scAMOUNT);
        }
        out.PrintRule();
    }

    void GrainsAndExtracts()
    {
        // With grains, the boil-volume note follows the grain list as a sparge note. Without
        // grains it reads "Add enough water..." and comes before the extracts.
        const SheetRows grains = FermentableRows(rec, true), extracts = FermentableRows(rec, false);
        if (grains.Count() == 0 && extracts.Count() == 0)
            return;
        const QString boil = Text(rec[rcBV]);
        out.PrintSectionHeading(QStringLiteral("Grains and Extracts"));
        Note(QStringLiteral("  Amounts are in pounds by default"));
        if (grains.Count() > 0) {
            TwoColumnList(grains, gcNAME, gcAMOUNT);
            if (!IsBlankText(boil))
                Note(QStringLiteral("  Sparge grains with or top off with enough water for a boil volume of ") + boil);
        } else if (!IsBlankText(boil)) {
            Note(QStringLiteral("  Add enough water for a boil volume of ") + boil);
        }
        if (extracts.Count() > 0)
            TwoColumnList(extracts, gcNAME, gcAMOUNT);
        out.PrintRule();
    }

    void Hops()
    {
        const SheetRows hops = RowsOf(rec, ctHops);
        if (hops.Count() == 0)
            return;
        out.PrintSectionHeading(QStringLiteral("Hops"));
        Note(QStringLiteral("  Amounts are in ounces by default"));
        for (int r = 0; r < hops.Count(); ++r) {
            // Hop forms are matched to rows by index; a row beyond HopForms gets an empty form,
            // which leaves two blanks before "Hops".
            const QString form = size_t(r) < doc.HopForms.size() ? doc.HopForms[size_t(r)] : QString();
            out.PrintText(hops.Cell(r, hcNAME));
            if (!IsBlankText(hops.Cell(r, hcAA)))
                out.PrintText(QStringLiteral(" (") + hops.Cell(r, hcAA) + QStringLiteral(" AA%)"));
            // A row with name Cascade, AA 5.5, amount 1 and duration 60, not dry, gives "Cascade
            // (5.5 AA%)  Hops - 1 - Boil For 60", with the form between the two blanks.
            out.PrintText(QStringLiteral(" ") + form + QStringLiteral(" Hops - ") + hops.Cell(r, hcAMOUNT));
            out.PrintText(hops.Checked(r, hcDRY) ? QStringLiteral(" - Dry Hop") : QStringLiteral(" - Boil"));
            if (!IsBlankText(hops.Cell(r, hcDURATION)))
                out.PrintText(QStringLiteral(" For ") + hops.Cell(r, hcDURATION));
            if (hops.Checked(r, hcHOP_SOCK))
                out.PrintText(QStringLiteral(" (use hop socks)"));
            out.PrintNewLine();
        }
        out.PrintRule();
    }

    void Adjuncts()
    {
        const SheetRows adjuncts = RowsOf(rec, ctAdjuncts);
        if (adjuncts.Count() == 0)
            return;
        out.PrintSectionHeading(QStringLiteral("Other Adjuncts"));
        for (int r = 0; r < adjuncts.Count(); ++r) {
            QString line = adjuncts.Cell(r, acNAME) + QStringLiteral(" - ") + adjuncts.Cell(r, acAMOUNT);
            const QString when = adjuncts.Cell(r, acWHEN), time = adjuncts.Cell(r, acDURATION);
            // The parentheses appear only when there is a time of addition or a duration. Example:
            // when "Boil" and no duration give "Name - 2 (Boil)"; with duration 15 it reads "(Boil
            // - For 15)".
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
        // Carbon dioxide prints only with a CO2 amount; the bottled flag then picks priming sugars
        // or keg pressure.
        if (IsBlankText(Text(rec[rcCO2_VOLS])))
            return;
        out.PrintSectionHeading(QStringLiteral("Carbon Dioxide"));
        const QString temp = Text(rec[rcTEMPERATURE]);
        if (rec[rcBOTTLED].toBool()) {
            out.PrintText(QStringLiteral("Bottle beer at a temperature of ") + temp);
            const SheetRows sugars = RowsOf(rec, ctSugars);
            if (sugars.Count() > 0) {
                // Ends the "Bottle beer..." line with the priming phrase; without sugars a bare
                // newline ends it instead.
                out.PrintLine(QStringLiteral(" and prime with the following"));
                Note(QStringLiteral("  Amounts are in ounces by default"));
                TwoColumnList(sugars, ucNAME, ucAMOUNT);
            } else {
                out.PrintNewLine();
            }
        } else {
            Note(QStringLiteral("  Pressure is in PSI by default"));
            out.PrintLine(QStringLiteral("Keg beer - store at a temperature of ") + temp
                          + QStringLiteral(" and a pressure of ") + Text(rec[rcKEG_PSI]));
        }
        out.PrintRule();
    }

    void Notes()
    {
        const QString notes = Text(rec[rcNOTES]);
        const SheetRows entries = RowsOf(rec, ctLog);
        if (IsBlankText(notes) && entries.Count() == 0)
            return;
        out.PrintSectionHeading(QStringLiteral("Notes"));
        const QString total = Text(rec[rcTV]);
        if (!IsBlankText(total))
            Note(QStringLiteral("  After boil, top off to a total volume of ") + total);
        for (int r = 0; r < entries.Count(); ++r) {
            const QString date = entries.Cell(r, lcLOGDATE), action = entries.Cell(r, lcACTION),
                          text = entries.Cell(r, lcNOTES);
            // Blank parts drop out along with their separators. Example: blank date, action
            // "Racked" and no text give just "Racked".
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
        // A blank line separates the log from the notes paragraph; no rule follows the last
        // section.
        out.PrintNewLine();
        out.PrintParagraph(notes);
    }

    const DocumentRecord &doc;
    const RecipeRecord &rec;
    SheetLayout &out;
};

// One print job of record's sheet; no record is a failure as well.
bool PrintSheet(const DocumentRecord *record, QPrinter &device)
{
    // Kept optional so the wait cursor can be dropped before the error box is shown.
    std::optional<WaitCursor> wait(std::in_place);
    MWPrinter printer;
    SheetLayout layout(printer);
    try {
        // A missing record is thrown, so it takes the same report-and-abort path as a printer
        // error.
        if (record == nullptr)
            throw AppError(ErrorCode::NoObject, QStringLiteral("PrintRecipeSheet"),
                           QStringLiteral("No recipe window is active"));
        // The job and every page's title carry the beer name.
        layout.StartPrintJob(device, record->BeerName);
        layout.PageTitle = record->BeerName;
        RecipeSheet(*record, layout).Print();
        layout.EndPrintJob();
        return true;
    } catch (...) {
        wait.reset();
        ReportCurrentError(PrintJobErrorBox());
    }
    // The job is given up either way; a second report would say nothing new.
    GuardedCall(ErrorBox{.quiet = true}, [&] { layout.AbortPrintJob(); });
    return false;
}

} // namespace

ErrorBox PrintJobErrorBox(QWidget *parent)
{
    return ErrorBox{.title = QStringLiteral("Error During Print Job"),
                    .lead = QStringLiteral("Error:"),
                    .style = vbOKOnly,
                    .parent = parent};
}

bool PrintRecipeSheet(const DocumentRecord &record, QPrinter &device)
{
    return PrintSheet(&record, device);
}

bool PrintRecipeSheet(frmDocument *doc, QPrinter &device)
{
    if (doc == nullptr)
        return PrintSheet(nullptr, device);
    // The record is held in a local here so the row pointers the sheet takes stay valid for the
    // whole job.
    const DocumentRecord record = doc->Record();
    return PrintSheet(&record, device);
}
