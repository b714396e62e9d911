#pragma once
// Document windows over a temporary copy of the program's database, registered with the
// recording host, for the tests of the document window and its ingredient grids.
#include "DocumentFixture.h"
#include "ScriptedDialogs.h"

#include "platform/Database.h"
#include "platform/FlexGrid.h"

class DocumentWindowFixture : public DocumentFixture
{
protected:
    void SetUp() override { UseDatabaseCopy(); }

    // Its documents are in the host's collection.
    frmDocument &NewDoc() { return NewWindow(); }

    ScriptedDialogs dialogs;
    std::function<int(QDialog &)> &onModal = dialogs.onModal;
};

// One such document window, doc, for the tests of its grids and commands.
class OneDocumentFixture : public DocumentWindowFixture
{
protected:
    void SetUp() override
    {
        DocumentWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        doc = &NewDoc();
    }

    frmDocument *doc = nullptr;
};
