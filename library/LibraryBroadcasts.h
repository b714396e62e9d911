#pragma once
// The notices the recipe library sends after it renamed, moved or deleted something in
// the database: the main window passes each on to every open document and keeps its own
// recent list and remembered folder in step.
#include "core/ProgramWide.h"

#include <QString>

class LibraryBroadcasts
{
public:
    virtual ~LibraryBroadcasts() = default;
    virtual void NotifyRecipeMoved(const QString &Name, int NewFolderID) = 0;
    virtual void NotifyRecipeNewStyle(const QString &Name, int NewStyleID) = 0;
    virtual void NotifyRecipeRenamed(const QString &oldName, const QString &newName) = 0;
    virtual void NotifyStyleRenamed(int ID, const QString &newName) = 0;
    // A stored style's contents changed (its ranges, type, water, description), its name not.
    virtual void NotifyStyleChanged(int ID) = 0;
    virtual void NotifyRecipeDeleted(const QString &Name) = 0;
    virtual void NotifyRecipeFolderDeleted(int ID) = 0;
    virtual void NotifyStyleDeleted(int ID) = 0;
};
// The main window while it exists; nullptr otherwise (nobody to tell).
inline LibraryBroadcasts *Broadcasts()
{
    return ProgramWide<LibraryBroadcasts>::Get();
}
inline void SetBroadcasts(LibraryBroadcasts *target)
{
    ProgramWide<LibraryBroadcasts>::Set(target);
}
