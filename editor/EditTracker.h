#pragma once
// One undoable edit of a document window: which control, which cell, the selection,
// the value before and after, the tab page and the kind of change. Records of one
// command are chained behind a head and undone together.
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

class UndoStack;
class frmDocument;

class EditTracker
{
public:
    EditTracker() = default;
    ~EditTracker();
    EditTracker(const EditTracker &) = delete;
    EditTracker &operator=(const EditTracker &) = delete;

    void SetControlID(const QString &aName, int anIndex);
    // The registry key: the name, with "(index)" for an element of a control array.
    QString GetControlID() const;
    QString ControlName() const { return m_controlName; }
    int ControlIndex() const { return m_controlIndex; }

    int ControlType = 0; // EditControlType
    int ChangeType = 0;  // EditChangeType
    int TabNumber = -1;  // page shown when a top-level record was made; -1 in chains
    QVariant OldValue;
    QVariant NewValue;

    void SetLocation(int row, int col);
    int Row() const { return m_row; }
    int Col() const { return m_col; }
    // Row, Height: for a grid the block's top row and row count, for a text box the
    // selection after the change; Col, Width: left column and column count, or the
    // text selection before the change.
    void SetSelection(int row, int height, int col, int width);
    void GetSelection(int &row, int &height, int &col, int &width) const;

    // "Typing", "Selection", ... for the Undo and Redo captions; "" for unknown kinds.
    QString ChangeTypeName() const;
    static QString ChangeTypeName(int changeType);

    // Appends anEdit at the end of this record's chain and takes ownership of it.
    void AddNext(std::unique_ptr<EditTracker> anEdit);
    EditTracker *GetNext() const { return m_next.get(); }
    // True when nothing but compound heads follows this record: applying it changes nothing.
    bool ChainIsEmpty() const;
    // Releases the chain behind this record.
    void Cleanup();

    // Undo applies the chain from its last record back to this one; redo from this one
    // on. theStack (may be null) collects the grids whose painting is held off.
    void ApplyUndo(frmDocument &aDoc, UndoStack *theStack);
    void ApplyRedo(frmDocument &aDoc, UndoStack *theStack);

private:
    // Applies the records in `order`, then once more those a later record overwrote.
    static void ApplyAll(const std::vector<EditTracker *> &order, bool undo, frmDocument &aDoc, UndoStack *theStack);
    // Whether the control still shows value (always True for records that move rows).
    bool Holds(frmDocument &aDoc, const QVariant &value) const;
    void ApplyChange(frmDocument &aDoc, const QVariant &value, const QVariant &otherValue, int selStart, int selLength,
                     UndoStack *theStack);

    QString m_controlName;
    int m_controlIndex = -1;
    int m_row = 0;
    int m_col = 0;
    int m_selRow = 0;
    int m_selHeight = 0;
    int m_selCol = 0;
    int m_selWidth = 0;
    std::unique_ptr<EditTracker> m_next;
};
