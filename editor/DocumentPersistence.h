#pragma once
// Helpers of loading and saving a document window (the members themselves are
// frmDocument::OpenRecipe, Save and SaveRecipeAs).
class FlexGrid;
class frmDocument;

// Adds one blank data row above the grid's closing rows, through the document's row
// insertion. Raises AppError when the grid does not grow by exactly one row (a grid
// whose rows are fixed).
void AddBlankDataRow(frmDocument &doc, FlexGrid *grid);
