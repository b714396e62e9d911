/*
 * Sets up a shared test ground for document windows and tears it down in a fixed order. The
 * constructor registers the fixture's recording host and settings. The destructor destroys the
 * owned windows first, then unregisters the main database, settings and host. A test picks a
 * database with UseDatabaseCopy or UseFreshDatabase, and that database stays registered until
 * teardown. Windows come from NewDoc, which only owns them, or NewWindow, which also puts them in
 * the host's Opened list and makes them active.
 */
#include "DocumentFixture.h"

#include "core/MainDatabase.h"
#include "platform/FlexGrid.h"
#include "platform/Schema.h"

#include <QCoreApplication>
#include <QFile>

DocumentFixture::DocumentFixture()
{
    SetHost(&host);
    SetSettings(&settings);
}

DocumentFixture::~DocumentFixture()
{
    // Clearing docs first destroys every window while host, settings and database are still
    // registered, so no window is torn down against null registrations.
    docs.clear();
    // The members are destroyed after this body runs, so db is unregistered while it still exists.
    SetMainDatabase(nullptr);
    SetSettings(nullptr);
    SetHost(nullptr);
}

void DocumentFixture::UseDatabaseCopy()
{
    ASSERT_TRUE(dir.isValid());
    // The copy sits in this test's own temporary folder, so a test that writes to the database
    // never touches the file beside the test program.
    const QString copy = dir.filePath(QStringLiteral("Maltwright.db"));
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/Maltwright.db"), copy))
        << "the build must put Maltwright.db beside the test program";
    // Owner read and write are set so the copy can be written whatever permissions came over from
    // the source file.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    db = Database::openExisting(copy);
    // db is a fixture member, so the registered pointer stays valid until the destructor
    // unregisters it.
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
    frmDocument &doc = NewDoc();
    host.Opened.append(&doc);
    host.Active = &doc;
    return doc;
}

int DocumentFixture::AddRow(frmDocument &doc, FlexGrid *grid)
{
    Inside(doc).InsertRowForGrid(grid, true);
    // InsertRowForGrid puts the row just above the closing rows, so it is found from the bottom.
    // With six rows and one closing row, row = 6 - 1 - 1 = 4, directly above closing row 5.
    const int row = grid->Rows() - 1 - Inside(doc).ClosingRows(grid);
    grid->Select(row, 0, row, 0);
    // Reset after the insertion so that a test starts from an unchanged document, whatever the
    // insertion set.
    Inside(doc).Changed = false;
    return row;
}

QStringList DocumentFixture::Column(const FlexGrid *grid, int col)
{
    QStringList texts;
    // Starts at FixedRows, so header rows are skipped but closing rows are included.
    for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
        texts << grid->TextMatrix(r, col);
    return texts;
}
