/*
 * Names the working files kept beside a file: a dot, the file's name (cut and given a hash when
 * too long for the folder), a dot, six letters and digits, then a suffix. In CodedWorkingNames,
 * the last three of the six are a code of everything before them, so Holds can spot such names in
 * a listing. RemoveLeftWorkingFiles tries the fixed slots by name first and lists the folder only
 * when a slot stays held.
 */
#include "core/WorkingNames.h"

#include "core/WorkingFile.h"
#include "platform/FolderNames.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <algorithm>

#include <unistd.h>

namespace {

constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// sizeof counts the ending null, so this is 62. Codes of three letters then come in 62³ = 238,328
// kinds.
constexpr int kLetterCount = int(sizeof kLetters) - 1;

QByteArray RandomLetters(int count)
{
    QByteArray random;
    for (int i = 0; i < count; ++i)
        random += kLetters[QRandomGenerator::system()->bounded(kLetterCount)];
    return random;
}

// Three letters and digits from the SHA-256 of what the code is of.
QByteArray Code(const QByteArray &of)
{
    // The fixed leading text is hashed too, so changing it would stop Holds from knowing names
    // made before.
    const QByteArray hash = QCryptographicHash::hash("Maltwright working file\n" + of, QCryptographicHash::Sha256);
    QByteArray code;
    for (int i = 0; i < 3; ++i)
        code += kLetters[quint8(hash[i]) % kLetterCount];
    return code;
}

bool IsLetterOrDigit(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

} // namespace

QByteArray WorkingPrefix(const QByteArray &name, int folder, qsizetype after)
{
    const long most = ::fpathconf(folder, _PC_NAME_MAX);
    // The two dots, and what follows.
    const qsizetype room = (most > 0 ? qsizetype(most) : 255) - 2 - after;
    QByteArray prefix = name;
    if (name.size() > room) {
        // "~" and eight hex digits: 9 bytes. With room 243, the prefix keeps 234 bytes of the
        // name.
        const QByteArray code = '~' + QCryptographicHash::hash(name, QCryptographicHash::Sha256).toHex().left(8);
        // Held at 0 when room is smaller than the code.
        qsizetype cut = qMax(qsizetype(0), room - code.size());
        // Backs off over UTF-8 continuation bytes (10xxxxxx), so the cut never splits a character.
        while (cut > 0 && (quint8(name[cut]) & 0xC0) == 0x80) // within a character of several bytes
            --cut;
        prefix = name.left(cut) + code;
    }
    return '.' + prefix + '.';
}

QByteArray WorkingName(const QByteArray &name, int folder, const QByteArray &suffix, qsizetype reserve)
{
    return WorkingPrefix(name, folder, 6 + suffix.size() + reserve) + RandomLetters(6) + suffix;
}

CodedWorkingNames::CodedWorkingNames(const QByteArray &name, int folder, const QByteArray &suffix)
    : m_prefix(WorkingPrefix(name, folder, 6 + suffix.size())), m_suffix(suffix)
{
    // Two letters of the prefix's own, and the slot's: no two slots alike.
    const QByteArray own = Code(m_prefix).left(2);
    // Slot i ends its first three with kLetters[i], 'A' through 'P'.
    for (int slot = 0; slot < kSlots; ++slot)
        m_slots[slot] = Coded(own + kLetters[slot]);
}

QByteArray CodedWorkingNames::Coded(const QByteArray &three) const
{
    return m_prefix + three + Code(m_prefix + three) + m_suffix;
}

QByteArray CodedWorkingNames::Candidate(int attempt) const
{
    return attempt < kSlots ? m_slots[attempt] : Coded(RandomLetters(3));
}

bool CodedWorkingNames::Holds(const QByteArray &entry) const
{
    // Length, prefix and suffix first, since they are cheap; the hash is taken only for entries
    // that pass.
    if (entry.size() != m_prefix.size() + 6 + m_suffix.size() || !entry.startsWith(m_prefix)
        || !entry.endsWith(m_suffix))
        return false;
    const QByteArray six = entry.mid(m_prefix.size(), 6);
    return std::all_of(six.begin(), six.end(), IsLetterOrDigit) && six.right(3) == Code(m_prefix + six.left(3));
}

void RemoveLeftWorkingFiles(int folder, const CodedWorkingNames &names)
{
    bool taken = false, locks = true;
    for (const QByteArray &slot : names.Slots()) {
        const Leftover left = RemoveLeftWorkingFile(folder, slot);
        // Only a slot kept while locks work suggests a writer moved on to a random name.
        taken = taken || left == Leftover::Kept;
        locks = locks && left != Leftover::KeptWithoutLocks;
    }
    if (!taken || !locks)
        return;
    const auto &own = names.Slots();
    const QByteArrayList others = PlainFileNames(folder, [&](const QByteArray &entry) {
        // Slot names were already handled above, so the listing skips them.
        return names.Holds(entry) && std::find(own.begin(), own.end(), entry) == own.end();
    });
    for (const QByteArray &other : others)
        RemoveLeftWorkingFile(folder, other);
}
