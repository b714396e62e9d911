#include "printing/WholePdf.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// The cross-reference table as the engine writes it (one section from object 0, rows of 20
// bytes), then the trailer, whose "startxref" gives the table's place: the rest of the file.
bool TableAndTrailer(const QByteArray &rest, qint64 at)
{
    static const QRegularExpression table(QStringLiteral("^xref\n0 (\\d+) ?\n"));
    static const QRegularExpression row(QStringLiteral("^\\d{10} \\d{5} [fn] \n$"));
    static const QRegularExpression trailer(QStringLiteral("^trailer\n<<\n.*\n>>\nstartxref\n(\\d+) ?\n%%EOF\n$"),
                                            QRegularExpression::DotMatchesEverythingOption);
    const QString text = QString::fromLatin1(rest);
    const QRegularExpressionMatch head = table.match(text);
    if (!head.hasMatch())
        return false;
    const qsizetype rows = head.captured(1).toLongLong(), start = head.capturedLength();
    if (rows < 1 || start + rows * 20 > text.size())
        return false;
    for (qsizetype i = 0; i < rows; ++i)
        if (!row.match(text.mid(start + i * 20, 20)).hasMatch())
            return false;
    const QRegularExpressionMatch end = trailer.match(text.mid(start + rows * 20));
    return end.hasMatch() && end.captured(1).toLongLong() == at;
}

} // namespace

bool WholePdf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The place of the table, from the file's last line.
    constexpr qint64 kTail = 64;
    const qint64 size = file.size();
    if (!file.seek(qMax<qint64>(0, size - kTail)))
        return false;
    static const QRegularExpression last(QStringLiteral("\nstartxref\n(\\d+) ?\n%%EOF\n$"));
    const QRegularExpressionMatch pointer = last.match(QString::fromLatin1(file.read(kTail)));
    const qint64 at = pointer.hasMatch() ? pointer.captured(1).toLongLong() : -1;
    if (at <= 0 || at >= size || !file.seek(at))
        return false;
    return TableAndTrailer(file.readAll(), at);
}
