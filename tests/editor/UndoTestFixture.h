#pragma once
// Document windows for the undo tests, and the edits a user makes,
// each driven through the same recording calls the window's own handlers use.
#include "DocumentFixture.h"

#include "editor/EditTracker.h"
#include "editor/UndoStack.h"
#include "platform/FlexGrid.h"

#include <QLineEdit>
#include <QTextEdit>

class EditUndoTest : public DocumentFixture
{
public:
    // The field gets the focus: its text is what the next typing is measured from.
    static void Enter(frmDocument &doc, QWidget *field)
    {
        if (auto *line = qobject_cast<QLineEdit *>(field))
            Inside(doc).EditStartText = line->text();
        else if (auto *notes = qobject_cast<QTextEdit *>(field))
            Inside(doc).EditStartText = notes->toPlainText();
    }

    // One key stroke (a character, or "\b" for Backspace) and its key release.
    static void Key(frmDocument &doc, QWidget *field, const QString &key)
    {
        if (auto *line = qobject_cast<QLineEdit *>(field)) {
            if (key == QLatin1String("\b"))
                line->backspace();
            else
                line->insert(key);
        } else if (auto *notes = qobject_cast<QTextEdit *>(field)) {
            if (key == QLatin1String("\b"))
                notes->textCursor().deletePreviousChar();
            else
                notes->insertPlainText(key);
        }
        Inside(doc).RecordTextEdit(field);
    }

    static void Type(frmDocument &doc, QWidget *field, const QString &text)
    {
        Enter(doc, field);
        for (QChar c : text)
            Key(doc, field, QString(c));
    }

    // Leaving a validated field: quiet validation that puts the accepted text back on failure.
    static void Leave(frmDocument &doc, QLineEdit *field)
    {
        bool cancel = false;
        if (field == Inside(doc).txtBoilVol)
            Inside(doc).ValidateBoilVol(cancel, true, true);
        else if (field == Inside(doc).txtTotalVol)
            Inside(doc).ValidateTotalVol(cancel, true, true);
        else if (field == Inside(doc).txtExtract)
            Inside(doc).ValidateExtractionRate(cancel, true, true);
        else if (field == Inside(doc).txtHopExtraction)
            Inside(doc).ValidateHopExtraction(cancel, true, true);
    }

    // A typed cell of the water grid: BeforeEdit keeps the old text, AfterEdit records.
    static void EditWaterCell(frmDocument &doc, int row, int col, const QString &text)
    {
        FlexGrid *grid = Inside(doc).gridWater;
        grid->Select(row, col, row, col);
        Inside(doc).EditStartText = grid->TextMatrix(row, col);
        // As the cell editor's validation keeps the number behind an ion.
        ASSERT_TRUE(Inside(doc).ValidateWaterCell(row, col, text, true, true));
        grid->SetTextMatrix(row, col, text);
        Inside(doc).Grid_AfterEdit(Inside(doc).gridWater, row, col);
    }

    // A typed cell of a free-text grid (brew log, adjuncts), as their after-edit handlers record it.
    static void EditFreeCell(frmDocument &doc, FlexGrid *grid, int row, int col, const QString &text)
    {
        grid->Select(row, col, row, col);
        const QString old = grid->TextMatrix(row, col);
        grid->SetTextMatrix(row, col, text);
        if (text != old)
            Inside(doc).RecordGridCellEdit(grid, row, col, old);
    }
};
