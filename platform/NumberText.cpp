/*
 * Formats and parses C-locale number text. Every formatter first reduces the value to its
 * 15-significant-digit decimal digits (decompose). It then rounds that digit string at the wanted
 * decimal place (roundedDigits) and lays out the integer and fraction parts. Patterns are first
 * split into literal prefix, digit counts and literal suffix. TryParse checks the text character
 * by character before handing it to from_chars.
 */
#include "platform/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace NumberText {
namespace {

// The value's 15-significant-digit decimal form: |value| = 0.d1d2...d15 x 10^(exp10 + 1),
// that is, the first digit stands at 10^exp10.
struct Digits15 {
    // Digits as characters, with no terminating NUL.
    char d[15];
    int exp10 = 0;
    bool negative = false;
};

Digits15 decompose(double value)
{
    Digits15 r;
    r.negative = std::signbit(value);
    char buf[40];
    // Scientific form with 14 decimals gives exactly 15 significant digits, already rounded by
    // to_chars. The longest text, such as 1.79769313486232e+308, takes 21 of the 40 bytes.
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    // Form: d.ddddddddddddde[+-]xx
    const char *p = buf;
    r.d[0] = *p++;
    ++p; // '.'
    for (int i = 1; i < 15; ++i)
        r.d[i] = *p++;
    ++p; // 'e'
    int e = 0;
    // from_chars takes no leading '+', so it is stepped over; a '-' is left for it to read.
    std::from_chars(*p == '+' ? p + 1 : p, res.ptr, e);
    r.exp10 = e;
    // Rounded to 15 digits, the largest doubles lie above the double range, and their
    // text would never read back: those are cut to 15 digits instead.
    double back = 0;
    // Only an overflow counts here: a tiny value that reads back out of range has exp10 below
    // zero. The digits are decremented by one in the last place, with trailing zeros borrowing as
    // 9s, so 179769313486232 becomes 179769313486231, just under the largest double.
    if (std::from_chars(buf, res.ptr, back).ec == std::errc::result_out_of_range && r.exp10 > 0) {
        int i = 14;
        while (r.d[i] == '0')
            r.d[i--] = '9';
        --r.d[i];
    }
    return r;
}

// Digit string M with |rounded value| = M x 10^-decimals.
std::string roundedDigits(const Digits15 &v, int decimals, bool halfEven)
{
    // Example: 0.125 has digits 125000000000000 and exp10 -1. With 2 decimals, keep = -1 + 2 + 1 =
    // 2, so m is "12" and the deciding digit is '5'.
    const int keep = v.exp10 + decimals + 1; // digits of d at or above 10^-decimals
    std::string m;
    // The first digit lies at least two places below 10^-decimals, so the value is under a tenth
    // of the last shown place and rounds to zero.
    if (keep < 0)
        return "0";
    // Every digit falls at or above the last shown place. Nothing is rounded, and zeros fill the
    // places down to 10^-decimals.
    if (keep >= 15) {
        m.assign(v.d, 15);
        m.append(size_t(keep - 15), '0');
        return m;
    }
    m.assign(v.d, size_t(keep));
    const char r = v.d[keep];
    bool up;
    if (!halfEven) {
        up = r >= '5';
    } else if (r != '5') {
        up = r > '5';
    } else {
        // A 5 followed by any non-zero digit is more than half and rounds up. An exact half goes
        // to the even neighbour: 0.125 at 2 decimals stays 12, while 0.135 becomes 14.
        bool beyond = false;
        for (int i = keep + 1; i < 15; ++i)
            if (v.d[i] != '0')
                beyond = true;
        // With keep 0 nothing is kept, and the kept part counts as 0, which is even.
        const char last = keep > 0 ? m.back() : '0';
        up = beyond || ((last - '0') % 2 == 1);
    }
    // keep 0 leaves m empty; the '0' gives a carry a digit to land on, so 0.6 at 0 decimals gives
    // "1".
    if (m.empty())
        m.push_back('0');
    if (up) {
        int i = int(m.size()) - 1;
        // A run of 9s turns to 0s; when the carry passes the first digit, a leading 1 lengthens m,
        // as 999 becomes 1000.
        while (i >= 0 && m[size_t(i)] == '9') {
            m[size_t(i)] = '0';
            --i;
        }
        if (i < 0)
            m.insert(m.begin(), '1');
        else
            ++m[size_t(i)];
    }
    return m;
}

struct Pattern {
    QString prefix, suffix;
    int minInt = 1; // mandatory integer digits
    int minDec = 0; // mandatory decimals
    int maxDec = 0; // decimals rounded to
    bool valid = false;
};

// Only the first run of placeholder characters that holds a '0' or '#' is the number. A run of
// points alone stays literal text, and any later run becomes part of the suffix.
Pattern parsePattern(QStringView pattern)
{
    Pattern p;
    const qsizetype n = pattern.size();
    auto isPlace = [](QChar c) { return c == u'0' || c == u'#' || c == u'.'; };
    qsizetype start = -1, end = -1;
    for (qsizetype i = 0; i < n; ++i) {
        if (!isPlace(pattern[i]))
            continue;
        qsizetype j = i;
        bool hasDigit = false;
        while (j < n && isPlace(pattern[j])) {
            if (pattern[j] != u'.')
                hasDigit = true;
            ++j;
        }
        if (hasDigit) {
            start = i;
            end = j;
            break;
        }
        // The loop's ++i then also skips position j, which is not a placeholder and so is literal
        // anyway.
        i = j;
    }
    // With no digit placeholder, the whole pattern is literal text and the pattern is marked
    // invalid.
    if (start < 0) {
        p.prefix = pattern.toString();
        return p;
    }
    p.valid = true;
    p.prefix = pattern.left(start).toString();
    p.suffix = pattern.mid(end).toString();
    int minInt = 0;
    bool afterPoint = false;
    int decPos = 0;
    for (qsizetype i = start; i < end; ++i) {
        const QChar c = pattern[i];
        if (c == u'.') {
            if (afterPoint)
                continue; // a second point is ignored
            afterPoint = true;
            continue;
        }
        if (!afterPoint) {
            if (c == u'0')
                ++minInt;
        } else {
            ++decPos;
            // minDec is the position of the last '0' after the point, so "0.#0" gives minDec 2
            // although its first decimal is optional. maxDec counts every decimal placeholder.
            if (c == u'0')
                p.minDec = decPos;
        }
    }
    p.minInt = std::max(minInt, 1); // ".5" reads badly and is easily misread as 5
    p.maxDec = decPos;
    return p;
}

QString formatFixed(double value, int minInt, int minDec, int maxDec, bool halfEven)
{
    if (!std::isfinite(value))
        return QString();
    if (maxDec < 0)
        maxDec = 0;
    // The smallest doubles' 15 digits end near 10^-338, so 340 decimals show every digit any
    // double has.
    if (maxDec > 340)
        maxDec = 340;
    const Digits15 v = decompose(value);
    std::string m = roundedDigits(v, maxDec, halfEven);
    // Pads m to at least one integer digit: 0.05 at 2 decimals gives m "5", padded to "005", split
    // into ip "0" and fp "05".
    if (m.size() < size_t(maxDec) + 1)
        m.insert(0, size_t(maxDec) + 1 - m.size(), '0');
    std::string ip = m.substr(0, m.size() - size_t(maxDec));
    std::string fp = m.substr(m.size() - size_t(maxDec));
    // Decided before trimming, so a value that rounds to all zeros gets no '-' sign.
    const bool zero = ip.find_first_not_of('0') == std::string::npos && fp.find_first_not_of('0') == std::string::npos;
    size_t lead = ip.find_first_not_of('0');
    // Leading zeros go first, then exactly minInt digits are restored, giving "0" for ip "000"
    // when minInt is 1.
    ip = lead == std::string::npos ? std::string() : ip.substr(lead);
    if (int(ip.size()) < minInt)
        ip.insert(0, size_t(minInt) - ip.size(), '0');
    // Trailing zeros beyond minDec are dropped: "0.0#" shows 1.50 as "1.5" and 1.25 as "1.25".
    while (int(fp.size()) > minDec && !fp.empty() && fp.back() == '0')
        fp.pop_back();
    std::string out;
    if (v.negative && !zero)
        out += '-';
    out += ip;
    if (!fp.empty()) {
        out += '.';
        out += fp;
    }
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

QString formatPattern(double value, QStringView pattern, bool halfEven)
{
    // No number, no text: a literal unit word alone ("% abv") would read as a figure.
    if (!std::isfinite(value))
        return QString();
    if (pattern.isEmpty())
        return Shortest(value);
    const Pattern p = parsePattern(pattern);
    // A pattern without digit placeholders shows only its literal text for any finite value.
    if (!p.valid)
        return p.prefix;
    return p.prefix + formatFixed(value, p.minInt, p.minDec, p.maxDec, halfEven) + p.suffix;
}

} // namespace

QString Format(double value, QStringView pattern)
{
    return formatPattern(value, pattern, false);
}

QString FormatHalfEven(double value, QStringView pattern)
{
    return formatPattern(value, pattern, true);
}

QString Fixed(double value, int decimals)
{
    return formatFixed(value, 1, decimals, decimals, false);
}

QString FixedHalfEven(double value, int decimals)
{
    return formatFixed(value, 1, decimals, decimals, true);
}

QString Shortest(double value)
{
    if (!std::isfinite(value))
        return QString();
    // Catches -0 as well, so no "-0" is written.
    if (value == 0)
        return QStringLiteral("0");
    const Digits15 v = decompose(value);
    int n = 15;
    // Trailing zeros of the 15-digit form are dropped, so 0.1 prints as "0.1" and not as its
    // binary expansion.
    while (n > 1 && v.d[n - 1] == '0')
        --n;
    std::string out;
    if (v.negative)
        out += '-';
    if (v.exp10 >= 0) {
        const int intDigits = v.exp10 + 1;
        for (int i = 0; i < intDigits; ++i)
            out += i < n ? v.d[i] : '0';
        if (n > intDigits) {
            out += '.';
            out.append(v.d + intDigits, size_t(n - intDigits));
        }
    } else {
        out += "0.";
        // Example: 0.00123 has exp10 -3, giving "0.", then 2 zeros, then "123".
        out.append(size_t(-v.exp10 - 1), '0');
        out.append(v.d, size_t(n));
    }
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

bool TryParse(QStringView text, double &value)
{
    qsizetype b = 0, e = text.size();
    // Only spaces are trimmed; a tab or other blank fails the character check below.
    while (b < e && text[b] == u' ')
        ++b;
    while (e > b && text[e - 1] == u' ')
        --e;
    if (b == e)
        return false;
    bool negative = false;
    if (text[b] == u'+' || text[b] == u'-') {
        negative = text[b] == u'-';
        ++b;
    }
    const qsizetype len = e - b;
    if (len <= 0)
        return false;
    // Texts of up to 64 characters are copied onto the stack, and longer ones into a heap string.
    char small[64];
    std::string big;
    char *buf = small;
    if (len > qsizetype(sizeof small)) {
        big.resize(size_t(len));
        buf = big.data();
    }
    int digits = 0, points = 0, intNonZero = 0;
    for (qsizetype i = 0; i < len; ++i) {
        const char16_t c = text[b + i].unicode();
        if (c >= u'0' && c <= u'9') {
            ++digits;
            // Counts non-zero digits before the point. This tells an overflow, which is refused,
            // from the underflow of a long zero fraction, which reads as 0.
            if (points == 0 && c != u'0')
                ++intNonZero;
        } else if (c == u'.') {
            if (++points > 1)
                return false;
        } else {
            // A second sign, as in "+-1", or any letter or exponent ends the parse here.
            return false;
        }
        buf[i] = char(c);
    }
    if (digits == 0)
        return false;
    double v = 0;
    auto res = std::from_chars(buf, buf + len, v, std::chars_format::fixed);
    if (res.ptr != buf + len)
        return false;
    if (res.ec == std::errc::result_out_of_range) {
        if (intNonZero)
            return false; // too large for a double: never infinity
        v = 0;            // too small: underflows to zero
    } else if (res.ec != std::errc()) {
        return false;
    }
    if (!std::isfinite(v))
        return false;
    value = negative ? -v : v;
    return true;
}

bool IsNumeric(QStringView text)
{
    double v = 0;
    return TryParse(text, v);
}

double ParseOr(QStringView text, double fallback)
{
    // value starts as the fallback and TryParse leaves it untouched when the text is not numeric.
    double v = fallback;
    TryParse(text, v);
    return v;
}

} // namespace NumberText
