#pragma once
// The program's own exception: a numbered error with the source that raised it
// (class and member) and a description. Lower layers raise it; the command that
// started the work reports it (usually as "description (number)").
#include <QString>
#include <stdexcept>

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
