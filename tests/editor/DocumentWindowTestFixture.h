#pragma once
// A main window over a temporary copy of the program's database, and document windows
// inside it, for the tests of the document window and its ingredient grids.
#include "DocumentFixture.h"

#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "platform/SystemServices.h"

#include <QDialog>

#include <functional>

class DocumentWindowFixture : public DocumentFixture
{
protected:
    void SetUp() override
    {
        previousModal = SetModalHandler([this](QDialog &d) {
            if (onModal)
                return onModal(d);
            ADD_FAILURE() << "unexpected dialog " << d.objectName().toStdString();
            return int(QDialog::Rejected);
        });
        UseDatabaseCopy();
    }

    void TearDown() override { SetModalHandler(previousModal); }

    // Its documents live inside the (hidden) main window.
    frmDocument &NewDoc() { return NewWindow(); }

    std::function<int(QDialog &)> onModal;
    std::function<int(QDialog &)> previousModal;
};
