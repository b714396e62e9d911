#pragma once
// The names of working files: a file filled beside the file it is to replace and renamed over
// it once whole. ".<name>." in front, six letters and digits, then what the writer adds.
#include <QByteArray>
#include <QByteArrayList>

#include <array>

#include <sys/types.h>

// ".<name>." in front of the six letters and digits of the name of a working file beside
// the file name in the folder open at folder, where after bytes (the six, a suffix, what a
// program adds to the working file's name) follow it. A name so long that the longest
// name would not fit the folder's limit is cut there at a character's boundary and given
// a code of the whole name ("~" and eight hex digits of its SHA-256), so names alike in
// their first bytes keep apart.
QByteArray WorkingPrefix(const QByteArray &name, int folder, qsizetype after);
// A new working name: the prefix, six letters and digits at random, and suffix; reserve
// bytes more may follow it.
QByteArray WorkingName(const QByteArray &name, int folder, const QByteArray &suffix, qsizetype reserve = 0);

// The working names that tell themselves for those of a file written in place
// (core/FileInPlace.h): the prefix, six letters and digits of which the last three are a code
// of the prefix and the first three, and the suffix. Other programs name their temporary
// files ".<name>.XXXXXX" too (rsync among them); one such name in 238,328 carries the code by
// chance. The first three come from the prefix and a slot's number, one of kSlots fixed names
// per file name, which writers take in order and the next writer looks up by name, so that
// no writer lists the folder; where every slot is taken (writers at work, files of others
// under those names), at random. The prefix is built once.
class CodedWorkingNames
{
public:
    static constexpr int kSlots = 16;

    CodedWorkingNames() = default;
    CodedWorkingNames(const QByteArray &name, int folder, const QByteArray &suffix);

    // The name to try at the attempt'th try (from 0): each slot's, then names at random.
    QByteArray Candidate(int attempt) const;
    const std::array<QByteArray, kSlots> &Slots() const { return m_slots; }
    // entry is one of them, a slot's or another.
    bool Holds(const QByteArray &entry) const;

private:
    QByteArray Coded(const QByteArray &three) const;

    QByteArray m_prefix;
    QByteArray m_suffix;
    std::array<QByteArray, kSlots> m_slots;
};

// Removes what writers in place that were killed left in the folder open at folder under the
// names' slots (RemoveLeftWorkingFile of core/WorkingFile.h: each plain file of this user no
// running writer holds locked). Where a slot stays taken while the file system has locks, a
// writer may have taken a name at random: the folder is then listed for those too.
void RemoveLeftWorkingFiles(int folder, const CodedWorkingNames &names);
