#pragma once
// The program's own exception: a numbered error with the source that raised it
// (class and member) and a description. Lower layers raise it; the command that
// started the work reports it (usually as "description (number)").
#include <QString>
#include <stdexcept>

// A value as error texts quote it: whole when short, else its first characters and
// "...", so a message never carries a long value (a name or a cell of a damaged file).
inline QString ShortPiece(const QString &value, qsizetype most = 40)
{
    if (value.size() <= most)
        return value;
    qsizetype cut = most - 3;
    if (cut > 0 && value.at(cut).isLowSurrogate())
        --cut; // never half a character
    return value.left(cut) + QStringLiteral("...");
}

class AppError : public std::runtime_error {
public:
    AppError(int number, const QString &source, const QString &description)
        : std::runtime_error(description.toStdString()), m_number(number), m_source(source),
          m_description(description)
    {
    }

    int number() const { return m_number; }
    const QString &source() const { return m_source; }
    const QString &description() const { return m_description; }

private:
    int m_number;
    QString m_source;
    QString m_description;
};
