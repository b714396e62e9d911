#pragma once
// The Edit commands reach the active document by member name. A member the document
// does not have yet leaves its command disabled instead of doing nothing on a click.
#include "platform/FlexGrid.h"
#include "recipe/frmDocument.h"

#include <QTabWidget>

#define MW_DOCUMENT_MEMBER(Name)                                                                                  \
    template <typename D>                                                                                         \
    concept DocHas##Name = requires(D &d) { d.Name(); };                                                          \
    template <typename D>                                                                                         \
    bool DocCall##Name(D &d)                                                                                      \
    {                                                                                                             \
        if constexpr (DocHas##Name<D>) {                                                                          \
            d.Name();                                                                                             \
            return true;                                                                                          \
        } else {                                                                                                  \
            (void)d;                                                                                              \
            return false;                                                                                         \
        }                                                                                                         \
    }

MW_DOCUMENT_MEMBER(Undo)
MW_DOCUMENT_MEMBER(Redo)
MW_DOCUMENT_MEMBER(Cut)
MW_DOCUMENT_MEMBER(Copy)
MW_DOCUMENT_MEMBER(Paste)
MW_DOCUMENT_MEMBER(Clear)
MW_DOCUMENT_MEMBER(SelectAll)
MW_DOCUMENT_MEMBER(FlushEdits)
MW_DOCUMENT_MEMBER(InsertRow)
MW_DOCUMENT_MEMBER(DeleteRow)

#undef MW_DOCUMENT_MEMBER

template <typename D>
concept DocHasInsertRowForGrid = requires(D &d, FlexGrid *g) { d.InsertRowForGrid(g); };
template <typename D>
concept DocHasDeleteRowForGrid = requires(D &d, FlexGrid *g) { d.DeleteRowForGrid(g); };

// The grid that Insert Row and Delete Row work on: the one of the current tab.
inline FlexGrid *GridOfCurrentTab(frmDocument &d)
{
    switch (d.SSTab1 ? d.SSTab1->currentIndex() : -1) {
    case 1: return d.gridGrain;
    case 2: return d.gridExtract;
    case 3: return d.gridHops;
    case 4: return d.gridTreatment;
    case 5: return d.gridPriming;
    case 6: return d.gridAdjuncts;
    case 7: return d.gridLog;
    default: return nullptr;
    }
}

template <typename D> bool DocInsertRow(D &d)
{
    if constexpr (DocHasInsertRow<D>) {
        d.InsertRow();
        return true;
    } else if constexpr (DocHasInsertRowForGrid<D>) {
        if (FlexGrid *g = GridOfCurrentTab(d))
            d.InsertRowForGrid(g);
        return true;
    } else {
        (void)d;
        return false;
    }
}

template <typename D> bool DocDeleteRow(D &d)
{
    if constexpr (DocHasDeleteRow<D>) {
        d.DeleteRow();
        return true;
    } else if constexpr (DocHasDeleteRowForGrid<D>) {
        if (FlexGrid *g = GridOfCurrentTab(d))
            d.DeleteRowForGrid(g);
        return true;
    } else {
        (void)d;
        return false;
    }
}

constexpr bool DocumentCanUndo = DocHasUndo<frmDocument>;
constexpr bool DocumentCanRedo = DocHasRedo<frmDocument>;
constexpr bool DocumentCanCut = DocHasCut<frmDocument>;
constexpr bool DocumentCanCopy = DocHasCopy<frmDocument>;
constexpr bool DocumentCanPaste = DocHasPaste<frmDocument>;
constexpr bool DocumentCanClear = DocHasClear<frmDocument>;
constexpr bool DocumentCanSelectAll = DocHasSelectAll<frmDocument>;
constexpr bool DocumentCanInsertRow = DocHasInsertRow<frmDocument> || DocHasInsertRowForGrid<frmDocument>;
constexpr bool DocumentCanDeleteRow = DocHasDeleteRow<frmDocument> || DocHasDeleteRowForGrid<frmDocument>;
