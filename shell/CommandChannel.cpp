/*
 * Parses and builds the bracketed command text sent to the running program, and resolves the files
 * its IMPORT parameters name. Quote-aware splitting at "[" and "," feeds ParsePiece, which
 * separates the verb from its parameters. CommandTextFor writes paths in the doubled-quote form
 * that DecodedQuoted reads back. ExistingImportFile tries a path as given, then decoded, then
 * unquoted, and ImportExistingFiles imports the files found and gathers the rest into one message
 * box.
 */
#include "shell/CommandChannel.h"

#include "platform/AppError.h"
#include "platform/MessageBox.h"

#include <QFileInfo>
#include <QSet>

namespace {

// Splits at every separator that stands outside double quotes.
QStringList SplitOutsideQuotes(const QString &text, QChar separator)
{
    QStringList parts;
    QString part;
    bool quoted = false;
    for (const QChar c : text) {
        // The quote toggles before the separator test and stays in the part, so the text "a,b",c
        // gives "a,b" with its quotes, and c.
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (c == separator && !quoted) {
            parts << part;
            part.clear();
        } else {
            part += c;
        }
    }
    // The last part is always appended, so an empty text gives one empty part and a trailing
    // separator gives an empty last part.
    parts << part;
    return parts;
}

QString WithoutQuotes(const QString &path)
{
    QString bare = path;
    // A trailing quote goes only together with a leading one, so a"b" stays as it is.
    if (bare.startsWith(QLatin1Char('"'))) {
        bare.remove(0, 1);
        if (bare.endsWith(QLatin1Char('"')))
            bare.chop(1);
    }
    return bare;
}

// A parameter in double quotes with its inner quotes doubled, as CommandTextFor writes
// one, read back; none for any other parameter.
std::optional<QString> DecodedQuoted(const QString &parameter)
{
    if (parameter.size() < 2 || !parameter.startsWith(QLatin1Char('"')) || !parameter.endsWith(QLatin1Char('"')))
        return std::nullopt;
    // Example: "a""b" reads back as a"b, while "a"b" holds a lone quote and gives none.
    const QString inner = parameter.mid(1, parameter.size() - 2);
    QString path;
    for (qsizetype i = 0; i < inner.size(); ++i) {
        path += inner[i];
        if (inner[i] == QLatin1Char('"')) {
            if (i + 1 >= inner.size() || inner[i + 1] != QLatin1Char('"'))
                return std::nullopt; // a lone quote: not written that way
            // The quote was appended once above; skipping its twin undoes the doubling.
            ++i;
        }
    }
    return path;
}

// Paths as a box lists them, a line each: in printable text and cut when long; of more
// than ten, the first ten and how many more.
QString PathLines(const QStringList &paths)
{
    constexpr qsizetype kListed = 10;     // paths a box names at most
    constexpr qsizetype kPathChars = 300; // characters of a path a box shows at most
    QString lines;
    // At most ten paths are listed; twelve paths give ten lines and "... and 2 more".
    for (const QString &path : paths.mid(0, kListed))
        lines += QStringLiteral("  ") + ShortPiece(path, kPathChars) + QLatin1Char('\n');
    if (paths.size() > kListed)
        lines += QStringLiteral("  ... and %1 more\n").arg(paths.size() - kListed);
    return lines;
}

ChannelCommand ParsePiece(const QString &piece)
{
    ChannelCommand command;
    const qsizetype paren = piece.indexOf(QLatin1Char('('));
    const qsizetype blank = piece.indexOf(QLatin1Char(' '));
    // Example: IMPORT(a, b) splits at the paren, leaving "a, b)", which loses its ")" and gives
    // the parameters a and b; ACTIVATE has no split, so the whole piece is the verb.
    const qsizetype split = (blank >= 0 && (paren < 0 || blank < paren)) ? blank : paren;
    if (split < 0) {
        command.Verb = piece.trimmed().toUpper();
        return command;
    }
    command.Verb = piece.left(split).trimmed().toUpper();
    QString parameters = piece.mid(split + 1);
    if (parameters.endsWith(QLatin1Char(')')))
        parameters.chop(1);
    // An empty rest, as in IMPORT(), gives no parameters, while IMPORT(,) gives two empty ones.
    if (!parameters.isEmpty())
        for (const QString &p : SplitOutsideQuotes(parameters, QLatin1Char(',')))
            command.Parameters << p.trimmed();
    return command;
}

} // namespace

QList<ChannelCommand> ParseCommandText(const QString &text)
{
    // Anything after the first NUL is ignored.
    const qsizetype nul = text.indexOf(QChar(0));
    const QString command = nul >= 0 ? text.left(nul) : text;
    QList<ChannelCommand> commands;
    for (const QString &part : SplitOutsideQuotes(command, QLatin1Char('['))) {
        QString piece = part.trimmed();
        if (piece.isEmpty())
            continue;
        // Only one trailing "]" is dropped, so "X]]" keeps one.
        if (piece.endsWith(QLatin1Char(']')))
            piece.chop(1);
        commands << ParsePiece(piece);
    }
    return commands;
}

QString CommandTextFor(const QStringList &paths)
{
    if (paths.isEmpty())
        return QStringLiteral("[ACTIVATE]");
    QStringList quoted;
    // p is a copy, so doubling its quotes leaves the list untouched; a"b becomes "a""b".
    for (QString p : paths)
        quoted << QLatin1Char('"') + p.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    return QStringLiteral("[IMPORT(%1)]").arg(quoted.join(QLatin1Char(',')));
}

std::optional<QString> ExistingImportFile(const QString &path)
{
    // The path as given is tried first, so a real file whose name starts with a quote wins over
    // any decoding.
    if (QFileInfo(path).isFile())
        return path;
    if (const std::optional<QString> decoded = DecodedQuoted(path); decoded && QFileInfo(*decoded).isFile())
        return decoded;
    const QString bare = WithoutQuotes(path);
    // The bare != path test avoids checking the same path twice.
    if (bare != path && QFileInfo(bare).isFile())
        return bare;
    return std::nullopt;
}

void ReportMissingImportFiles(const QStringList &paths)
{
    QStringList missing;
    QSet<QString> seen;
    for (const QString &path : paths) {
        // A decodable parameter is listed decoded, any other without its outer quotes; the set
        // keeps only the first of equal names, in order.
        const QString bare = DecodedQuoted(path).value_or(WithoutQuotes(path));
        if (!seen.contains(bare)) {
            seen.insert(bare);
            missing << bare;
        }
    }
    // Nothing missing means no box at all.
    if (missing.isEmpty())
        return;
    const bool one = missing.size() == 1;
    const QString files = one ? QStringLiteral("An error occurred trying to import a file:\n")
                              : QStringLiteral("An error occurred trying to import %1 files:\n").arg(missing.size());
    const QString why =
        one ? QStringLiteral("This file could not be found.") : QStringLiteral("These files could not be found.");
    MsgBox(files + PathLines(missing) + why, vbOKOnly, QStringLiteral("Invalid Import File"));
}

void ReportFilesNotImported(const QStringList &paths, const QString &why)
{
    const QString files = paths.size() == 1 ? QStringLiteral("The file was not imported:\n")
                                            : QStringLiteral("%1 files were not imported:\n").arg(paths.size());
    MsgBox(files + PathLines(paths) + why, vbOKOnly, QStringLiteral("Files Not Imported"));
}

void ImportExistingFiles(const QStringList &paths, const std::function<void(const QString &)> &import)
{
    QStringList missing;
    for (const QString &path : paths) {
        if (const std::optional<QString> file = ExistingImportFile(path))
            import(*file);
        else if (!QFileInfo(WithoutQuotes(path)).isDir()) // a folder holds no recipes to import
            missing << path;
    }
    // Called even when nothing is missing; the report then shows nothing.
    ReportMissingImportFiles(missing);
}
