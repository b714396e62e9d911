#pragma once
// Shared pieces of the document window's grid handlers.
#include "platform/GuardedCall.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

class Database;
class EditTracker;
class FlexGrid;
class frmDocument;

inline QString InvalidEntryTitle()
{
    return QStringLiteral("Invalid Entry");
}

// The box of a failed event handler of the window (an edit, a click, a choice):
// "Error during edit:" above the error.
ErrorBox EditErrorBox(frmDocument &doc);

// Runs a reference-data query on the main database. A failure is reported in a box and
// gives False; no exception leaves it. False also when no database is open.
bool RunLookup(frmDocument &doc, const std::function<void(Database &)> &work);
// Puts a looked-up number (null: empty text, data 0) into a cell, recording the change.
void SetLookedUpNumber(frmDocument &doc, FlexGrid *grid, int Row, int Col, const QVariant &number);

// While it lives, `head` (the record of the edited cell) is the open compound edit, so the
// cells a look-up fills undo together with it; nothing changes when a compound edit is open
// already or head is null. Closed again also when something throws.
class JoinCompound
{
public:
    JoinCompound(frmDocument &doc, EditTracker *head);
    ~JoinCompound();
    JoinCompound(const JoinCompound &) = delete;
    JoinCompound &operator=(const JoinCompound &) = delete;

private:
    frmDocument &m_doc;
    bool m_opened;
};

// BeginEdit on construction, EndEdit on destruction: a command's compound edit is closed
// also when something throws, so no stale open edit catches later records.
class CompoundEditScope
{
public:
    CompoundEditScope(frmDocument &doc, int changeType);
    ~CompoundEditScope();
    CompoundEditScope(const CompoundEditScope &) = delete;
    CompoundEditScope &operator=(const CompoundEditScope &) = delete;

private:
    frmDocument &m_doc;
    bool m_opened;
};
