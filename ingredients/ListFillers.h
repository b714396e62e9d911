#pragma once
// The seven fillers of the ingredient lists. Each rebuilds the list's columns and rows
// from the main database and selects the first row; a failure raises AppError with the
// rows read so far left in the list (the windows report it).
#include <QString>

class IngredientList;

// The mark of a missing (NULL) value.
inline const QString MissingValue = QStringLiteral("  ");

// folderId < 0: every style; otherwise the styles of that style folder (0: the top level).
void FillStyleList(IngredientList &list, int folderId);
// grains true: grains, false: extracts; grouped under bold grain-type header rows.
void FillGrainList(IngredientList &list, bool grains);
void FillHopList(IngredientList &list);
void FillYeastList(IngredientList &list);
void FillWaterProfileList(IngredientList &list);
void FillSaltList(IngredientList &list);
void FillSugarList(IngredientList &list);

// The filler of a record kind (styles: of styleFolderId); false for an unknown kind.
bool FillListForKind(IngredientList &list, int kind, int styleFolderId = -1);

// The FOLDER_ID of the first row of `table` whose name equals `name` without regard to
// case; 0 when there is none. Raises AppError on a failure of the database.
int GetFolderIdByName(const QString &name, const QString &table);
// The style folder of a style by its name; 0 (the top) for none or an unknown name.
int GetStyleFolderId(const QString &name);
