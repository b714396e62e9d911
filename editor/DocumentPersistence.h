#pragma once
// Helpers of loading and saving a document window (the members themselves are
// frmDocument::OpenRecipe, Save and SaveRecipeAs).
class FlexGrid;
class frmDocument;

// Adds one blank data row above the grid's closing rows, through the document's row
// insertion; for a grid that the row insertion does not handle yet it inserts the row
// itself, with the looks row insertion gives it (closing rows keep theirs, computed
// columns get the read-only colours, a hop row the default hop form and hop sock).
// Raises AppError when the grid does not grow by exactly one row.
void AddBlankDataRow(frmDocument &doc, FlexGrid *grid);
