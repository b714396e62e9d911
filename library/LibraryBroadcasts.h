#pragma once
#include <QString>
class LibraryBroadcasts {
public:
    virtual ~LibraryBroadcasts() = default;
    virtual void NotifyRecipeMoved(const QString &Name, int NewFolderID) = 0;
    virtual void NotifyRecipeNewStyle(const QString &Name, int NewStyleID) = 0;
    virtual void NotifyRecipeRenamed(const QString &oldName, const QString &newName) = 0;
    virtual void NotifyStyleRenamed(int ID, const QString &newName) = 0;
    virtual void NotifyRecipeDeleted(const QString &Name) = 0;
    virtual void NotifyRecipeFolderDeleted(int ID) = 0;
    virtual void NotifyStyleDeleted(int ID) = 0;
};
// The main window while it exists; nullptr otherwise (nobody to tell).
LibraryBroadcasts *Broadcasts();
void SetBroadcasts(LibraryBroadcasts *target);
