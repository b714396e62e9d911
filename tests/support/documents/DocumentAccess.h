#pragma once
// The tests' one way to a document window's controls, state and editor-internal members,
// which frmDocument keeps private: Inside(doc).txtOG, Inside(doc)->MarkChanged()
// (editor/DocumentInside.h).
#include "editor/DocumentInside.h"

#include <QPointer>

#include <memory>

// The same for the owning and guarding pointers the tests hold windows in.
inline DocumentInside *Inside(const std::unique_ptr<frmDocument> &doc)
{
    return Inside(doc.get());
}
inline DocumentInside *Inside(const QPointer<frmDocument> &doc)
{
    return Inside(doc.data());
}
