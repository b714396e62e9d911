#pragma once
// The program's own exception: a numbered error with the source that raised it
// (class and member) and a description. Lower layers raise it; the command that
// started the work reports it (usually as "description (number)").
#include <QString>
#include <stdexcept>

// A text as messages quote it: printable characters only. Each character that breaks the
// line or moves or reorders the text around it (a control character such as a zero byte or
// a line break, a line or paragraph separator, a mark or control of the writing direction,
// a lone half of a surrogate pair) shows as U+FFFD. Every other character is kept: the
// joiners and the soft hyphen are part of real names.
inline QString PrintableText(const QString &value)
{
    const auto printable = [](char32_t u) {
        switch (QChar::category(u)) {
        case QChar::Other_Control:
        case QChar::Other_Surrogate:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return false;
        default:
            // The characters that set the writing direction (Unicode's Bidi_Control).
            return u != 0x061C && u != 0x200E && u != 0x200F && !(u >= 0x202A && u <= 0x202E)
                   && !(u >= 0x2066 && u <= 0x2069);
        }
    };
    QString shown;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        const bool pair = c.isHighSurrogate() && i + 1 < value.size() && value.at(i + 1).isLowSurrogate();
        const char32_t u = pair ? QChar::surrogateToUcs4(c, value.at(i + 1)) : char32_t(c.unicode());
        if (printable(u)) {
            if (!shown.isNull())
                shown.append(value.constData() + i, pair ? 2 : 1);
        } else {
            if (shown.isNull()) // the first one: what came before is kept as it is
                shown = value.left(i);
            shown += QChar(QChar::ReplacementCharacter);
        }
        if (pair)
            ++i;
    }
    return shown.isNull() ? value : shown;
}

// A value as error texts quote it: printable text only (PrintableText), whole when short,
// else its first characters and "...", so a message never carries a long value (a name or
// a cell of a damaged file).
inline QString ShortPiece(const QString &value, qsizetype most = 40)
{
    const QString shown = PrintableText(value);
    if (shown.size() <= most)
        return shown;
    qsizetype cut = most - 3;
    if (cut > 0 && shown.at(cut).isLowSurrogate())
        --cut; // never half a character
    return shown.left(cut) + QStringLiteral("...");
}

// The numbers of the program's own errors, as messages show them. Several causes share
// a number; each has its name.
enum class ErrorCode : int {
    Unnumbered = 0,
    FileFailed = 1,      // a file could not be read or written
    DamagedDatabase = 2, // a database file is missing, damaged or of another kind
    NotAllowed = 5,      // the call is not allowed on that object
    Overflow = 6,
    OutOfRange = 9,
    TypeMismatch = 13, // a text is not the key it should be
    NoObject = 91,     // the object to work on is missing
    DuplicateKey = 457,
    PrinterFailed = 482,
    BadRecipeData = 1001,
    DatabaseNotOpen = 1002,
    TreeNotLoaded = 1003,
    RowNotAdded = 1003,
    NotStored = 1004, // no record has that name or ID
    NotAnExchangeFile = 1101,
    ExportFailed = 1102,
    ElementNotFound = 35601, // no tree node has that key
    // The ingredient services and the recipe tree's nodes.
    IngredientsClosed = -1,
    NodeInTree = -1,
    DocumentChildren = -2,
    NodeConflict = -3,
    TreeHasRoot = -4,
    NodeNotInTree = -5,
    NodeNotInCollection = -6,
};

class AppError : public std::runtime_error
{
public:
    // number: an SQLite result code, or the number of an error passed on.
    AppError(int number, const QString &source, const QString &description)
        : std::runtime_error(description.toStdString()), m_number(number), m_source(source), m_description(description)
    {}
    AppError(ErrorCode code, const QString &source, const QString &description)
        : AppError(int(code), source, description)
    {}

    int number() const { return m_number; }
    const QString &source() const { return m_source; }
    const QString &description() const { return m_description; }

private:
    int m_number;
    QString m_source;
    QString m_description;
};
