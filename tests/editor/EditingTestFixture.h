#pragma once
// One document window for the editing tests (fields, grids, rows,
// sorting), with the small steps a user takes.
#include "DocumentFixture.h"

#include "editor/EditTracker.h"
#include "editor/UndoStack.h"
#include "platform/FlexGrid.h"

#include <QLineEdit>

#include <memory>

class EditingTest : public DocumentFixture
{
protected:
    void SetUp() override { doc = std::make_unique<frmDocument>(); }

    // Data rows added with Append on Insert, then the step count starts from none.
    void AddRows(FlexGrid *grid, int count)
    {
        for (int i = 0; i < count; ++i)
            AddRow(*doc, grid);
        Inside(doc)->EditStack->Clear();
    }

    // Text typed into a field as the user types it (each key recorded on its release).
    void TypeInto(QLineEdit *field, const QString &text)
    {
        Inside(doc)->TextField_GotFocus(field);
        field->selectAll();
        field->insert(text);
        Inside(doc)->TextField_KeyUp(field);
    }

    // Enter in a quantity field.
    void PressEnter(QLineEdit *field)
    {
        int key = 13;
        Inside(doc)->TextField_KeyPress(field, key);
        EXPECT_EQ(key, 0);
    }

    std::unique_ptr<frmDocument> doc;
};
