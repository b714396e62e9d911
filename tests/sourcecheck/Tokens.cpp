/*
 * Splits source text into tokens in one pass. Each branch consumes one construct and appends at
 * most one token. lineStart records that nothing but whitespace has come since the last newline,
 * so a '#' there starts a directive.
 */
#include "Tokens.h"

#include <QChar>
#include <QSet>

namespace {

bool IsWordStart(QChar c)
{
    return c.isLetter() || c == '_';
}

bool IsWordPart(QChar c)
{
    return c.isLetterOrNumber() || c == '_';
}

} // namespace

QList<Token> Tokens(const QString &text)
{
    QList<Token> tokens;
    const qsizetype n = text.size();
    bool lineStart = true;
    for (qsizetype i = 0; i < n;) {
        const QChar c = text[i];
        if (c == '\n') {
            lineStart = true;
            ++i;
        } else if (c.isSpace()) {
            ++i;
        } else if (c == '#' && lineStart) {
            while (i < n && text[i] != '\n')
                i += text[i] == '\\' && i + 1 < n ? 2 : 1;
        } else if (text.mid(i, 2) == "//") {
            while (i < n && text[i] != '\n')
                ++i;
        } else if (text.mid(i, 2) == "/*") {
            const qsizetype end = text.indexOf("*/", i + 2);
            // An unclosed block comment runs to the end of the text.
            i = end < 0 ? n : end + 2;
        } else if (c == '"' || c == '\'') {
            qsizetype j = i + 1;
            // Stops at the matching quote or at a newline; a backslash skips the escaped
            // character, so \" does not close the literal. The token includes the closing quote,
            // and mid clamps it when the text runs out.
            while (j < n && text[j] != c && text[j] != '\n')
                j += text[j] == '\\' ? 2 : 1;
            tokens.append({text.mid(i, j + 1 - i), false, true});
            i = j + 1;
            lineStart = false;
        } else if (IsWordStart(c) || c.isDigit()) {
            qsizetype j = i;
            // A token that starts with a digit also takes '.' and the digit separator ', so
            // 1'000.5 is one token.
            while (j < n && (IsWordPart(text[j]) || (c.isDigit() && (text[j] == '.' || text[j] == '\''))))
                ++j;
            const QString word = text.mid(i, j - i);
            static const QSet<QString> rawPrefixes{"R", "u8R", "uR", "UR", "LR"};
            if (j < n && text[j] == '"' && rawPrefixes.contains(word)) {
                const qsizetype open = text.indexOf('(', j);
                // The delimiter between the quote and '(' gives the closing sequence: R"x(a)x"
                // closes at )x". Without a '(' or a close, the literal runs to the end of the
                // text.
                const QString close = ')' + text.mid(j + 1, open - j - 1) + '"';
                const qsizetype end = open < 0 ? -1 : text.indexOf(close, open);
                const qsizetype stop = end < 0 ? n : end + close.size();
                tokens.append({text.mid(i, stop - i), false, true});
                i = stop;
            } else {
                tokens.append({word, true, false});
                i = j;
            }
            lineStart = false;
        } else {
            const QString two = text.mid(i, 2);
            // Only :: and -> are paired, and Needed relies on them to tell qualified names and
            // members apart.
            const bool pair = two == "::" || two == "->";
            tokens.append({pair ? two : QString(c), false, false});
            i += pair ? 2 : 1;
            lineStart = false;
        }
    }
    return tokens;
}
