/*
 * Splits a compile command as a POSIX shell does for blanks, backslashes and single and double
 * quotes, joins words back with shell quoting, and sorts a command's words into defines and
 * include folders in search order. The -o and -c words and their arguments are left out of the
 * command it keeps.
 */
#include "CompileCommand.h"

#include <QChar>
#include <QRegularExpression>

QStringList SplitCommand(const QString &command)
{
    QStringList words;
    QString word;
    bool inWord = false;
    for (qsizetype i = 0; i < command.size(); ++i) {
        const QChar c = command[i];
        // Only unquoted blanks end a word; inWord is set by a quote too, so '' yields an empty
        // word.
        if (c == ' ' || c == '\t' || c == '\n') {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        // Outside quotes a backslash takes the next character as it is; a backslash at the very
        // end is kept.
        if (c == '\\' && i + 1 < command.size()) {
            word += command[++i];
        } else if (c == '\'') {
            // An unclosed single quote takes the rest of the command.
            const qsizetype end = command.indexOf('\'', i + 1);
            word += command.mid(i + 1, (end < 0 ? command.size() : end) - i - 1);
            i = end < 0 ? command.size() : end;
        } else if (c == '"') {
            for (++i; i < command.size() && command[i] != '"'; ++i) {
                if (command[i] == '\\' && i + 1 < command.size() && QStringLiteral("\"\\$`").contains(command[i + 1]))
                    ++i;
                word += command[i];
            }
        } else {
            word += c;
        }
    }
    if (inWord)
        words << word;
    return words;
}

QString ShellCommand(const QStringList &words)
{
    // A word of only these characters stays bare; any other word, the empty one included, is
    // single-quoted, with each ' written as '\'' so that it's becomes 'it'\''s'.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_@%+=:,./-]+$"));
    QStringList quoted;
    for (QString word : words) {
        if (!plain.match(word).hasMatch())
            word = '\'' + word.replace('\'', QStringLiteral("'\\''")) + '\'';
        quoted << word;
    }
    return quoted.join(' ');
}

CompileCommand ParseCompileCommand(const QString &command)
{
    CompileCommand result;
    const QStringList words = SplitCommand(command);
    QStringList systemDirs;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString &word = words[i];
        // The word after -o or -c is skipped with it, so words holds neither the object nor the
        // source.
        if ((word == "-o" || word == "-c") && i + 1 < words.size()) {
            ++i;
            continue;
        }
        const bool takesNext = i + 1 < words.size();
        if (word == "-isystem" && takesNext)
            systemDirs << words[i + 1];
        else if (word == "-iquote" && takesNext)
            result.quoteDirs << words[i + 1];
        else if (word == "-I" && takesNext)
            result.includeDirs << words[i + 1];
        else if (word.startsWith("-I"))
            result.includeDirs << word.mid(2);
        else if (word.startsWith("-isystem"))
            systemDirs << word.mid(8);
        else if (word.startsWith("-D"))
            result.defines << word;
        result.words << word;
        // A folder given as the next word is copied with its flag, so words stays a command the
        // compiler accepts.
        if (word == "-isystem" || word == "-iquote" || word == "-I") {
            if (takesNext)
                result.words << words[++i];
        }
    }
    // The -isystem folders go after all the -I ones, the order the search uses.
    result.includeDirs << systemDirs;
    return result;
}

QString DefinedName(const QString &define)
{
    // "-DNAME=1" and "-DNAME" both give "NAME".
    const QString text = define.mid(2);
    const qsizetype equals = text.indexOf('=');
    return equals < 0 ? text : text.left(equals);
}
