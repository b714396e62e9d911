#pragma once
// The printed recipe sheet of a document window: name and style as titles, the General
// block, then, each only when it has something to show, water treatment, grains and
// extracts, hops, other adjuncts, carbon dioxide, and notes with the brew log. Texts
// and cells are read as the window shows them.
class QPrinter;
class frmDocument;

// Prints doc's sheet as one job on device. A failure (no document, a printer error) is
// shown in the "Error During Print Job" box, the job is abandoned, and the result is
// False; True when the sheet was printed.
bool PrintRecipeSheet(frmDocument *doc, QPrinter &device);
