// The recent-recipe list: MRUList holds the names, most recent first; the six File
// menu entries show them.
#include "shell/frmMain.h"

#include "editor/frmDocument.h"

#include <QAction>

QString frmMain::MRUCaption(int index, const QString &name)
{
    QString shown = name;
    // A single ampersand in a name would mark a mnemonic; doubled, it shows as itself, while the
    // leading one makes the digit the accelerator.
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QLatin1Char('&') + QString::number(index + 1) + QLatin1Char(' ') + shown;
}

QString frmMain::MRUNameFromCaption(const QString &caption)
{
    // Skips the three characters "&N " that MRUCaption puts in front, a length that holds for
    // single-digit numbers only.
    QString name = caption.mid(3);
    name.replace(QStringLiteral("&&"), QStringLiteral("&"));
    return name;
}

void frmMain::RefreshMRUMenu()
{
    bool any = false;
    for (int i = 0; i < 6; ++i) {
        QAction *entry = mnuFileMRU[i];
        if (!entry)
            continue;
        // A slot shows only while both the list and MaxMRU reach it; the rest are hidden with
        // empty text.
        const bool used = i < MRUList.size() && i < MaxMRU;
        entry->setText(used ? MRUCaption(i, RecipeNameKey(MRUList.at(i))) : QString());
        entry->setVisible(used);
        any = any || used;
    }
    if (mnuFileBar7)
        mnuFileBar7->setVisible(any);
}

void frmMain::AddToMRU(const QString &name)
{
    // The recipe already on top keeps its place and the letter case shown.
    if (!MRUList.isEmpty() && SameRecipeName(MRUList.first(), name))
        return;
    // Starts at 1 because the top entry was checked above; only the first match is removed.
    for (int i = 1; i < MRUList.size(); ++i) {
        if (SameRecipeName(MRUList.at(i), name)) {
            MRUList.removeAt(i);
            break;
        }
    }
    MRUList.prepend(name);
    // Trimmed after prepending, so the newest name always stays; with MaxMRU 4 and four names, a
    // fifth pushes out the oldest.
    while (MRUList.size() > MaxMRU)
        MRUList.removeLast();
    RefreshMRUMenu();
}

void frmMain::RemoveFromMRU(const QString &name)
{
    for (int i = 0; i < MRUList.size(); ++i) {
        if (SameRecipeName(MRUList.at(i), name)) {
            MRUList.removeAt(i);
            break;
        }
    }
    RefreshMRUMenu();
}

void frmMain::RenameInMRU(const QString &oldName, const QString &newName)
{
    // The entry keeps its position and takes the new name's letter case.
    for (QString &entry : MRUList) {
        if (SameRecipeName(entry, oldName)) {
            entry = newName;
            break;
        }
    }
    RefreshMRUMenu();
}
