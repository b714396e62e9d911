#pragma once
// A main window over a temporary copy of the program's database, and document windows
// inside it, for the tests of the document window and its ingredient grids.
#include "ScriptedMessages.h"

#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "platform/SystemServices.h"
#include "recipe/frmDocument.h"
#include "shell/frmMain.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

class DocumentWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString copy = dir.filePath(QStringLiteral("Maltwright.db"));
        ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/Maltwright.db"), copy));
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        db = Database::openExisting(copy);
        previousModal = SetModalHandler([this](QDialog &d) {
            if (onModal)
                return onModal(d);
            ADD_FAILURE() << "unexpected dialog " << d.objectName().toStdString();
            return int(QDialog::Rejected);
        });
        main = std::make_unique<frmMain>();
        SetMainForm(main.get());
        main->DB = &db;
    }

    void TearDown() override
    {
        for (frmDocument *doc : main->Documents())
            doc->Changed = false;
        main->DB = nullptr;
        main.reset();
        SetMainForm(nullptr);
        SetModalHandler(previousModal);
    }

    // A new document window inside the (hidden) main window.
    frmDocument &NewDoc() { return *main->NewDocumentWindow(); }

    // One data row directly above the closing rows of a grid, current row on it; the
    // document counts as unchanged afterwards.
    static int AddRow(frmDocument &doc, FlexGrid *grid)
    {
        doc.InsertRowForGrid(grid);
        const int closing = grid == doc.gridPriming ? 2
            : (grid == doc.gridGrain || grid == doc.gridExtract || grid == doc.gridHops) ? 1
                                                                                        : 0;
        const int row = grid->Rows() - 1 - closing;
        grid->Select(row, 0, row, 0);
        doc.Changed = false;
        return row;
    }

    QTemporaryDir dir;
    Database db;
    std::unique_ptr<frmMain> main;
    std::function<int(QDialog &)> onModal;
    std::function<int(QDialog &)> previousModal;
};
