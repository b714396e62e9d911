/*
 * Builds a main window for document tests and tears it down in reverse order: the document forms
 * it made are dropped first, then the main database and form are unset, then the window is
 * destroyed. One of UseDatabaseCopy or UseFreshDatabase sets the database. Forms from NewDoc
 * belong to the fixture, while those from NewWindow belong to the main window.
 */
#include "DocumentFixture.h"

#include "core/MainDatabase.h"
#include "platform/FlexGrid.h"
#include "platform/Schema.h"

#include <QCoreApplication>
#include <QFile>

DocumentFixture::DocumentFixture()
    : main(std::make_unique<frmMain>())
{
    SetMainForm(main.get());
}

DocumentFixture::~DocumentFixture()
{
    docs.clear();
    // No "Unsaved Changes" question while the main window takes its documents with it.
    for (frmDocument *doc : main->Documents())
        doc->Changed = false;
    SetMainDatabase(nullptr);
    SetMainForm(nullptr);
    main.reset();
}

void DocumentFixture::UseDatabaseCopy()
{
    ASSERT_TRUE(dir.isValid());
    const QString copy = dir.filePath(QStringLiteral("Maltwright.db"));
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/Maltwright.db"), copy))
        << "the build must put Maltwright.db beside the test program";
    // The copy gets owner read and write, so it can be written whatever permissions it arrived
    // with.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    db = Database::openExisting(copy);
    SetMainDatabase(&db);
}

void DocumentFixture::UseFreshDatabase()
{
    db = Database::openMemory();
    ApplyMainSchema(db);
    SetMainDatabase(&db);
}

frmDocument &DocumentFixture::NewDoc()
{
    docs.push_back(std::make_unique<frmDocument>());
    return *docs.back();
}

frmDocument &DocumentFixture::NewWindow()
{
    return *main->NewDocumentWindow();
}

int DocumentFixture::AddRow(frmDocument &doc, FlexGrid *grid)
{
    frmMain *form = MainForm();
    // Appending is forced for this one insert, and the form's own setting is put back afterwards.
    const bool append = form->AppendRows;
    form->AppendRows = true;
    doc.InsertRowForGrid(grid);
    form->AppendRows = append;
    // The appended row sits last before the closing rows: with 10 rows and 2 closing rows, it is
    // row 7.
    const int row = grid->Rows() - 1 - doc.ClosingRows(grid);
    grid->Select(row, 0, row, 0);
    // Cleared so that adding the row does not leave the document marked as changed.
    doc.Changed = false;
    return row;
}
