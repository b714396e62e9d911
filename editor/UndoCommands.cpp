// The Undo and Redo commands of a document window.
#include "editor/DocumentInside.h"

#include "editor/UndoStack.h"

namespace {

// Recording stays off for exactly one undo or redo, also when applying a step throws.
class RecordingOff
{
public:
    explicit RecordingOff(frmDocument &doc) : m_doc(doc), m_was(Inside(doc).RecordingEdits)
    {
        Inside(m_doc).RecordingEdits = false;
    }
    ~RecordingOff() { Inside(m_doc).RecordingEdits = m_was; }
    RecordingOff(const RecordingOff &) = delete;
    RecordingOff &operator=(const RecordingOff &) = delete;

private:
    frmDocument &m_doc;
    bool m_was;
};

} // namespace

void frmDocument::Undo()
{
    // An edit in progress becomes the step that is undone. Quietly: a refused text in the
    // focused field is already recorded as typing, and undo takes it away.
    FlushEdits(true);
    if (EditStack) {
        RecordingOff off(*this);
        EditStack->Undo(*this);
    }
    UpdateUndoRedoMenu();
}

void frmDocument::Redo()
{
    FlushEdits(true);
    if (EditStack) {
        RecordingOff off(*this);
        EditStack->Redo(*this);
    }
    UpdateUndoRedoMenu();
}
