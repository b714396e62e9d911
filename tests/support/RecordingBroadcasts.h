/*
 * Each override adds one line to heard, so a test compares heard with the notices it expects, in
 * order of arrival. For example, NotifyRecipeMoved("Stout", 3) adds "moved Stout 3". No override
 * passes a notice on; the recording is the whole effect.
 */
#pragma once
// Keeps what the recipe library tells the main window, one line per notice, for tests
// that register it with SetBroadcasts.
#include "library/LibraryBroadcasts.h"

#include <QStringList>

class RecordingBroadcasts : public LibraryBroadcasts
{
public:
    // Grows for the object's life; nothing here clears it.
    QStringList heard;
    void NotifyRecipeMoved(const QString &Name, int NewFolderID) override
    {
        heard << QStringLiteral("moved %1 %2").arg(Name).arg(NewFolderID);
    }
    void NotifyRecipeNewStyle(const QString &Name, int NewStyleID) override
    {
        heard << QStringLiteral("new style %1 %2").arg(Name).arg(NewStyleID);
    }
    void NotifyRecipeRenamed(const QString &oldName, const QString &newName) override
    {
        // The two-string arg fills %1 and %2 in one pass.
        heard << QStringLiteral("renamed %1 > %2").arg(oldName, newName);
    }
    void NotifyStyleRenamed(int ID, const QString &newName) override
    {
        heard << QStringLiteral("style renamed %1 %2").arg(ID).arg(newName);
    }
    void NotifyStyleChanged(int ID) override { heard << QStringLiteral("style changed %1").arg(ID); }
    void NotifyRecipeDeleted(const QString &Name) override { heard << QStringLiteral("deleted %1").arg(Name); }
    void NotifyRecipeFolderDeleted(int ID) override { heard << QStringLiteral("folder deleted %1").arg(ID); }
    void NotifyStyleDeleted(int ID) override { heard << QStringLiteral("style deleted %1").arg(ID); }
};
