#pragma once
// The printed recipe sheet of a recipe: name and style as titles, the General block, then,
// each only when it has something to show, water treatment, grains and extracts, hops,
// other adjuncts, carbon dioxide, and notes with the brew log. It prints from a document
// window's record (DocumentRecord.h), whose texts are as the window shows them.
#include "platform/GuardedCall.h"

class QPrinter;
class QWidget;
class frmDocument;
struct DocumentRecord;

// The box a failed print shows its printer error in: "Error During Print Job".
ErrorBox PrintJobErrorBox(QWidget *parent = nullptr);

// Prints the sheet of record as one job on device. A failure (a printer error) is shown
// in the "Error During Print Job" box, the job is abandoned, and the result is False;
// True when the sheet was printed.
bool PrintRecipeSheet(const DocumentRecord &record, QPrinter &device);
// The same for doc's record; no document is a failure as well.
bool PrintRecipeSheet(frmDocument *doc, QPrinter &device);
