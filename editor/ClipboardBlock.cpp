/*
 * Moves grid cells and text-box text between the program and the system clipboard. Text is split
 * into a rectangular block, and the last text the program placed is remembered with its header
 * counts. A read cuts the headers off only while the clipboard still holds exactly that text.
 * Place must run before PlaceText sets its flag, because Place clears it.
 */
#include "editor/ClipboardBlock.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>

namespace {

QString ClipboardText()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    // Without a clipboard the text is empty, which reads as one empty cell and a TextSize of 0.
    return clipboard ? clipboard->text() : QString();
}

} // namespace

QString JoinClipboardBlock(const ClipBlock &clip)
{
    QStringList rows;
    rows.reserve(qsizetype(clip.size()));
    for (const QStringList &row : clip)
        rows << row.join(QLatin1Char('\t'));
    // {{"a","b"},{"c"}} becomes "a\tb\rc".
    return rows.join(QLatin1Char('\r'));
}

ClipBlock SplitClipboardText(const QString &text, int rowHeaders, int colHeaders)
{
    QString lines = text;
    // CR LF is folded first; otherwise each of its two characters would end a row and leave an
    // empty row between.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    lines.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    QStringList rows = lines.split(QLatin1Char('\r'));
    // "a\r" gives ["a"]. An empty text keeps its single "" because only a list of two or more rows
    // loses its last entry.
    if (rows.size() > 1 && rows.last().isEmpty())
        rows.removeLast();

    ClipBlock block;
    qsizetype width = 1;
    for (qsizetype i = std::max(rowHeaders, 0); i < rows.size(); ++i) {
        QStringList cells = rows.at(i).split(QLatin1Char('\t'));
        // With colHeaders 1, "Hops\t5\t6" keeps ["5","6"]. A negative count cuts nothing, and a
        // row shorter than the count becomes empty.
        cells.remove(0, std::min<qsizetype>(std::max(colHeaders, 0), cells.size()));
        width = std::max(width, cells.size());
        block.push_back(cells);
    }
    if (block.empty())
        block.push_back(QStringList());
    // Padding makes the block rectangular: rows "a\tb" and "c" give ["a","b"] and ["c",""].
    for (QStringList &row : block) {
        while (row.size() < width)
            row << QString();
    }
    return block;
}

void RememberedClip::Place(const QString &text, int rowHeaders, int colHeaders)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
    LastClipText = text;
    LastClipRowHeaders = rowHeaders;
    LastClipColHeaders = colHeaders;
    LastClipIsText = false;
}

void RememberedClip::PlaceText(const QString &text)
{
    Place(text, 0, 0);
    // Set after Place, which has just reset the flag to false.
    LastClipIsText = true;
}

ClipBlock RememberedClip::Read() const
{
    const QString text = ClipboardText();
    // An exact match means the clipboard still holds the program's own block, so its header counts
    // apply.
    const bool own = text == LastClipText;
    return SplitClipboardText(text, own ? LastClipRowHeaders : 0, own ? LastClipColHeaders : 0);
}

QString RememberedClip::ReadText() const
{
    if (LastClipIsText) {
        const QString text = ClipboardText();
        if (text == LastClipText)
            return text;
    }
    // front() always exists because SplitClipboardText never returns an empty block; value(0)
    // yields "" for an empty row.
    return Read().front().value(0);
}

int RememberedClip::TextSize()
{
    return int(ClipboardText().size());
}
