#pragma once
// The document's text boxes (one-line fields and the notes) read and written alike:
// their selection, and new text with a selection.
class QObject;
class QString;

// Start and length of the box's selection (the caret and 0 when nothing is selected).
void BoxSelection(const QObject *box, int &start, int &length);
// Sets the box's text, then selects length characters from start (the caret at start
// when length is 0), both kept inside the text.
void PutBoxText(QObject *box, const QString &text, int start, int length);
