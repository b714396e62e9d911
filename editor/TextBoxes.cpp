/*
 * Reads and writes the text and selection of a one-line field or a multi-line edit through one
 * pair of functions, chosen by the box's actual type; any other object gets outputs of 0 and is
 * left untouched.
 */
#include "editor/TextBoxes.h"

#include <QLineEdit>
#include <QTextCursor>
#include <QTextEdit>

void BoxSelection(const QObject *box, int &start, int &length)
{
    start = 0;
    length = 0;
    if (auto *line = qobject_cast<const QLineEdit *>(box)) {
        if (line->hasSelectedText()) {
            start = line->selectionStart();
            // Length is the selected text's size, so the selection runs from start for that many
            // characters.
            length = int(line->selectedText().size());
        } else {
            start = line->cursorPosition();
        }
    } else if (auto *edit = qobject_cast<const QTextEdit *>(box)) {
        const QTextCursor cursor = edit->textCursor();
        start = cursor.selectionStart();
        length = cursor.selectionEnd() - cursor.selectionStart();
    }
}

void PutBoxText(QObject *box, const QString &text, int selStart, int selLength)
{
    if (auto *line = qobject_cast<QLineEdit *>(box)) {
        line->setText(text);
        const int start = qBound(0, selStart, int(text.size()));
        // Clamped to the new text: with 5 characters, start 7 and length 3 become 5 and 0, leaving
        // the caret at the end.
        const int length = qBound(0, selLength, int(text.size()) - start);
        if (length > 0)
            line->setSelection(start, length);
        else
            line->setCursorPosition(start);
    } else if (auto *edit = qobject_cast<QTextEdit *>(box)) {
        edit->setPlainText(text);
        const int size = int(edit->toPlainText().size());
        const int start = qBound(0, selStart, size);
        const int length = qBound(0, selLength, size - start);
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(start + length, QTextCursor::KeepAnchor);
        edit->setTextCursor(cursor);
    }
}
