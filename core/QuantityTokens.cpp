/*
 * Splits quantity text into tokens and reads numbers from them. NextToken cuts one token off the
 * front of a text that it rewrites in place. ParseNumber uses it to look one token ahead for the
 * fraction of a mixed number, and keeps the shortened rest only when that fraction parses. Decimal
 * syntax is left to NumberText.
 */
#include "core/QuantityTokens.h"

#include "core/SharedRoutines.h"
#include "platform/NumberText.h"

#include <cmath>

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

QString NextToken(QString &text)
{
    if (text.isEmpty())
        return QString();
    // A leading tilde is dropped with the blanks after it, and everything from the first
    // parenthesis on is dropped too. So "~2 lbs (about)" is scanned as "2 lbs".
    if (text[0] == u'~')
        text = TrimBlanks(text.mid(1));
    const qsizetype paren = text.indexOf(u'(');
    if (paren >= 0)
        text = TrimBlanks(text.left(paren));
    if (text.isEmpty())
        return QString();

    const qsizetype n = text.size();
    const QChar first = text[0];
    qsizetype stop = -1;     // index of the character that ended the scan
    qsizetype tokenLen = 0;  // length of the token
    qsizetype restStart = 0; // where the rest begins
    // A numeric token is a run of digits, dots and slashes after its first character, so "1/2cup"
    // splits into "1/2" and "cup"; a minus sign can only come first.
    if (isDigit(first) || first == u'.' || first == u'-') {
        for (qsizetype i = 1; i < n; ++i) {
            const QChar c = text[i];
            if (!(c == u'.' || c == u'/' || isDigit(c))) {
                stop = i;
                break;
            }
        }
        if (stop >= 0) {
            tokenLen = stop;
            restStart = stop;
        }
    } else {
        for (qsizetype i = 1; i < n; ++i) {
            const QChar c = text[i];
            if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') {
                stop = i;
                tokenLen = i;
                restStart = i;
                break;
            }
            // A dot ends a word and stays in it, so "lbs. 2" gives "lbs." with rest "2".
            if (c == u'.') {
                stop = i;
                tokenLen = i + 1;
                restStart = i + 1;
                break;
            }
        }
    }
    // No stop was found, so the whole text is the token and nothing remains. A one-character text
    // always lands here because the scan starts at index 1.
    if (stop < 0) {
        QString token = text;
        text.clear();
        return token;
    }
    QString token = text.left(tokenLen);
    // Only spaces are skipped before the rest, so a tab that ended a word stays at the front of
    // rest.
    while (restStart < n && text[restStart] == u' ')
        ++restStart;
    text = text.mid(restStart);
    return token;
}

bool TryParseDouble(const QString &token, double &value)
{
    return NumberText::TryParse(token, value);
}

bool TryParseWholeNumber(const QString &token, double &value)
{
    // A dot anywhere refuses the token, so "2." and ".5" are never whole numbers here.
    if (token.contains(u'.'))
        return false;
    return NumberText::TryParse(token, value);
}

bool TryParseFraction(const QString &token, double &value)
{
    const qsizetype slash = token.indexOf(u'/');
    if (slash < 0)
        return false;
    double n = 0, d = 0;
    // Both sides must be free of dots, so "1.5/2" is refused.
    if (!TryParseWholeNumber(token.left(slash), n) || !TryParseWholeNumber(token.mid(slash + 1), d))
        return false;
    if (d == 0)
        return false; // "1/0" has no value: not a number, never infinity
    value = n / d;
    return true;
}

bool ParseNumber(const QString &token, QString &rest, double &value)
{
    double whole = 0;
    if (TryParseWholeNumber(token, whole)) {
        value = whole;
        // It looks ahead on a copy. With rest "1/2 cups", the token "1" gives 1.5 and rest "cups".
        // With rest "cups", the fraction fails and rest is left untouched.
        QString copy = rest;
        const QString next = NextToken(copy);
        double fraction = 0;
        if (TryParseFraction(next, fraction)) {
            value += fraction;
            rest = copy;
        }
        return std::isfinite(value); // a huge whole number and a huge fraction overflow
    }
    // A token that is not a whole number is tried as a decimal, then as a lone fraction such as
    // "3/4".
    if (TryParseDouble(token, value))
        return true;
    return TryParseFraction(token, value);
}
