#pragma once
// The common ground of the tests of document windows: a recording stand-in for the main
// window and the program's settings, both registered while the test runs, document
// windows, optionally a database.
#include "RecordingHost.h"
#include "ScriptedMessages.h"

#include "DocumentAccess.h"
#include "core/AppSettings.h"
#include "platform/Database.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

class FlexGrid;

class DocumentFixture : public ::testing::Test
{
protected:
    DocumentFixture();
    // The documents go first, then the registrations.
    ~DocumentFixture() override;

    // A temporary copy of the program's database (Maltwright.db beside the test program)
    // becomes the main database. Fails the test when it cannot be copied.
    void UseDatabaseCopy();
    // An in-memory database with the program's schema becomes the main database.
    void UseFreshDatabase();

    // A document window of its own, owned by the fixture.
    frmDocument &NewDoc();
    // A document window owned by the fixture and registered in the host's collection.
    frmDocument &NewWindow();

    // Inserts a data row directly above the grid's closing rows, whatever Append on Insert
    // says, and makes it the current row; the document counts as unchanged afterwards.
    static int AddRow(frmDocument &doc, FlexGrid *grid);
    // The texts of a grid's column below its fixed rows.
    static QStringList Column(const FlexGrid *grid, int col);

    QTemporaryDir dir;
    Database db;
    RecordingHost host;
    AppSettings settings;
    std::vector<std::unique_ptr<frmDocument>> docs;
};
