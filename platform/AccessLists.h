#pragma once
// A file's access list (POSIX ACL): besides its owner, group and others, named users and
// groups, each with read, write and execute, all of them but the owner and the others within
// a mask. Where a file has one, the group bits of its mode show that mask, not what its
// group may do: a file shown 0660 may give its group nothing and one named user read and
// write. A folder may hold a default list too, which every file made in it takes (the
// creating mode narrowing it), in place of what the umask would give.
//
// Kept as the system keeps them, in the extended attributes "system.posix_acl_access" and
// "system.posix_acl_default": a version word, then entries of a tag, a permission and an id,
// copied as they are.
#include <QByteArray>

#include <sys/types.h>

struct AccessList {
    enum class State {
        None,    // the mode alone says who may do what (no list, or no lists on that file system)
        Held,    // Value holds the list
        Unknown, // it could not be read
    };
    State Kind = State::None;
    QByteArray Value;
};

// The access list of the file under name in the folder open at folder, which must still be
// the file seen (else Unknown), read without following a link and without opening anything
// but a plain file; and the default list of the folder open at folder. A descriptor opened
// only to name a file (O_PATH) is read through /proc/self/fd where the file cannot be opened.
struct stat;
AccessList AccessListNamed(int folder, const QByteArray &name, const struct stat &seen);
AccessList DefaultListOf(int folder);

// Gives the file open at fd the list (Held) or takes any list it has away (None): false, with
// errno, where the system does not. No list to take away is no failure, nor is a file system
// without lists where the list is None.
bool GiveAccessList(int fd, const AccessList &list);

// What the file's group gets (0 to 7): the list's group entry within its mask, or the group
// bits of mode where there is no list.
int GroupGranted(const AccessList &list, mode_t mode);
// The permissions (0 to 7) that every one but the owner is sure of: the least that the list's
// group entry, each named user and group (within the mask) and the others get; for a file
// without a list (None), the least of the group bits and the others' bits of mode; nothing
// for a list that could not be read.
int LeastGranted(const AccessList &list, mode_t mode);

// The list with its group's entry given no more than perms (0 to 7), nor more than any named
// group gets: the entry of a group the file is given instead of its own, whose members must
// get no more than before, whichever other group they are also in.
AccessList WithGroupEntryAtMost(const AccessList &list, int perms);

// The permissions a file made with mode 0666 gets under a folder's default list (Held): the
// list's owner, mask (its group entry where it has no mask) and others, narrowed by 0666, as
// the system gives them in place of the umask.
mode_t NewFileModeUnder(const AccessList &defaults);
