#pragma once
// Where a path the brewer names leads: the file behind every symbolic link of it, as the
// system (and SQLite, which keeps a file's journal, log and shared memory beside the file
// the links lead to) follows them, however many links lead on from one another.
//
// A link to a file not there yet, in a folder that is, leads to that name: a file written
// through the link is made there, as a save through it does. A path that leads into no
// folder leads nowhere, and says why in the brewer's words: 'The folder "<folder>" does
// not exist.', 'It is a link to "<file>", and the folder "<folder>" does not exist.', or,
// for links that lead back to one of them, 'It is a link, and the links it leads through
// go round in a circle.'.
//
// A link is followed as the system follows it with fs.protected_symlinks set (Debian's
// default), whatever this machine's setting: in a folder both sticky and writable by others
// (/tmp), a link that neither the brewer (the effective user) nor the folder's owner made is
// not followed, at the last name or at any folder on the way (as named, in a link's text,
// or one that a ".." climbs out of again): the folder found is opened by the system later,
// which would follow a folder link there itself. Another user's link there would lead the
// brewer's writes into his own file in a folder only he may enter. Such a path leads
// nowhere, EACCES: 'It leads through a link that another user made in the shared folder
// "<folder>", and such links are not followed.'.
#include <QByteArray>
#include <QString>

struct LinkEnd {
    QByteArray Folder; // the folder the last name is in (a path the system takes)
    QByteArray Name;   // the last name there, no link: a file, anything else, or nothing yet
    int Error = 0;     // where it leads nowhere, why: ELOOP, ENOENT or ENOTDIR for no folder, ...
    QString Refusal;   // the same in the brewer's words
    // The link in the way is another user's in a shared folder, not followed (Error is EACCES).
    bool NotFollowed = false;
    QString Path() const;
};

// Every link of the last name of path followed; where it is no link, path itself (a relative
// path taken from the current folder, the folders of an absolute one as they are named). A
// path that names "." or ".." as a folder is read as the system reads it, never cleaned by
// its text: "b/link/../x" is x in the folder above the one b/link leads to, and the end's
// folder is then that folder's own path.
LinkEnd FollowLinks(const QString &path);

// path made absolute as the system reads it: a relative one taken from the current folder,
// nothing of it cleaned away by its text (which QFileInfo's absolute paths do).
QString AbsoluteAsGiven(const QString &path);
// The folder the last name of path lies in, as the system finds it: as named, or where its
// path names "." or ".." as a folder, its own path where the system gives it.
QString FolderOfName(const QString &path);
// The last name of path names a folder by its text alone: path ends in "/", ".", or "..".
// No extension is added to such a name: the brewer is told of the name typed.
bool NamesFolder(const QString &path);
