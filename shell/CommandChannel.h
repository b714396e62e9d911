#pragma once
// The commands that other programs, and a second start of Maltwright, send to the
// running program: a text of bracketed commands, each a verb with an optional
// parenthesised, comma-separated parameter list, such as
//     [IMPORT(/home/me/a.mwr, /home/me/b.mwr)][ACTIVATE]
// ACTIVATE brings the main window to the front; IMPORT imports each parameter as a
// recipe exchange file; other verbs are accepted and do nothing.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct ChannelCommand {
    QString Verb;           // trimmed and upper-cased
    QStringList Parameters; // trimmed; letter case kept, since file names depend on it
    bool operator==(const ChannelCommand &) const = default;
};

// Parses a command text; no side effects. The text ends at its first NUL. It is split
// at every "[" (text before the first one counts too, so one command needs no
// brackets); each piece, trimmed, is one command, empty pieces are skipped, and one
// trailing "]" is dropped. The verb ends at the first "(" or the first blank,
// whichever comes first; the rest, less one trailing ")", is split at commas into
// parameters (an empty rest gives none). A stretch in double quotes is not split at
// "[" or ",", so a quoted path may hold them; the quotes stay in the parameter.
// A blank text gives no commands.
QList<ChannelCommand> ParseCommandText(const QString &text);

// The text a second start sends: ACTIVATE without paths, else one IMPORT of the paths,
// each in double quotes with every double quote in it doubled, so that any path (commas,
// brackets and quotes included) reads back whole.
QString CommandTextFor(const QStringList &paths);

// The file an IMPORT parameter, a dropped file or a command-line argument names: the
// path itself when a file is there, else the path read back as CommandTextFor quotes
// it, else the path without surrounding double quotes, whichever names a file first;
// none otherwise.
std::optional<QString> ExistingImportFile(const QString &path);

// Tells the user in one box, under "Invalid Import File", that files to import were not
// found: each path without its quotes, once, in printable text and shortened when long;
// of more than ten, the first ten and how many more.
void ReportMissingImportFiles(const QStringList &paths);

// Tells the user in one box, under "Files Not Imported", that files were not imported,
// listed as ReportMissingImportFiles lists them, and why (the last line of the box).
void ReportFilesNotImported(const QStringList &paths, const QString &why);

// Hands each path that names a file (ExistingImportFile) to import, in order, passes
// over folders and reports the others after the last, together in one box.
void ImportExistingFiles(const QStringList &paths, const std::function<void(const QString &)> &import);
