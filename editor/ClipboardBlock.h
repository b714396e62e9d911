#pragma once
// Grid cells on the system clipboard as plain text: cells joined by Tab, rows by a
// carriage return. The main window keeps the program's last block with the number of
// header rows and columns it carried, and cuts those off again while the very text is
// still on the clipboard, so a block copied with its headers pastes as data only while
// other programs still receive the headers.
#include <QString>
#include <QStringList>

#include <vector>

// Row by row; every row as wide as the widest (reading pads short rows with "").
using ClipBlock = std::vector<QStringList>;

// The text of a block: Tab between cells, CR between rows, nothing after the last cell.
QString JoinClipboardBlock(const ClipBlock &clip);
// A clipboard text read back as a block, without its first rowHeaders rows and
// colHeaders columns. CR LF, CR and a lone LF all end a row (other programs here end
// lines with LF); one line end at the very end is no row of its own. An empty text is
// one empty cell.
ClipBlock SplitClipboardText(const QString &text, int rowHeaders, int colHeaders);

// The program's last text on the system clipboard with its header counts.
class RememberedClip
{
public:
    // Puts a block's text on the system clipboard and remembers it with its header counts.
    void Place(const QString &text, int rowHeaders, int colHeaders);
    // Puts a text box's selection on the clipboard; pasted into a text box again it comes
    // back whole, line breaks included.
    void PlaceText(const QString &text);
    // The system clipboard's text as a block; the header rows and columns are cut off
    // only while the clipboard still holds exactly the remembered text.
    ClipBlock Read() const;
    // What a text box pastes: the program's own text whole while it is still on the
    // clipboard, otherwise the first cell of the block.
    QString ReadText() const;
    // Length of the clipboard's text (0: no text).
    static int TextSize();

    QString LastClipText;
    int LastClipRowHeaders = 0;
    int LastClipColHeaders = 0;
    bool LastClipIsText = false;
};
