#pragma once
// Document windows inside a hidden main window over a temporary copy of the program's
// database, for the tests of what the main window does with its documents: their
// frames, closing with unsaved changes, saving through the open/save dialog. The main
// window takes the place of the recording host while the test runs.
#include "DocumentFixture.h"
#include "ScriptedDialogs.h"

#include "library/MWTree.h"
#include "shell/frmMain.h"

#include <memory>

class MainWindowDocumentFixture : public DocumentFixture
{
protected:
    void SetUp() override
    {
        main = std::make_unique<frmMain>();
        SetMainForm(main.get());
        UseDatabaseCopy();
    }

    void TearDown() override
    {
        // No "Unsaved Changes" question while the main window takes its documents with it.
        for (frmDocument *doc : main->Documents())
            Inside(doc)->Changed = false;
        SetMainForm(nullptr);
        main.reset();
    }

    // A document window inside the (hidden) main window.
    frmDocument &NewDoc() { return *main->NewDocumentWindow(); }

    std::unique_ptr<frmMain> main;
    ScriptedDialogs dialogs;
    std::function<int(QDialog &)> &onModal = dialogs.onModal;
};

// The same with the application-wide recipe tree, for the windows that show the library.
class MainWindowTreeFixture : public MainWindowDocumentFixture
{
protected:
    void SetUp() override
    {
        MainWindowDocumentFixture::SetUp();
        if (!HasFatalFailure())
            CreateRecipeTree();
    }
    void TearDown() override
    {
        DestroyRecipeTree();
        MainWindowDocumentFixture::TearDown();
    }
};
