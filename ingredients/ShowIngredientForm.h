#pragma once
// Opens the editor of a record kind on a record, modally, and tells whether the record
// was saved. The set-up window uses it for New and Edit, the chooser for View.
#include <QString>

#include <memory>

class IngredientEditor;
class IngredientList;

// A new editor window for a record kind (its kind flag set), or null for another code.
std::unique_ptr<IngredientEditor> MakeIngredientEditor(int kind);

// kind: a RecordKind (0 to 7). name: in, the record's name ("" for a new one); out, when
// the result is true, the name the record was saved under. readOnly: view only. list:
// the list the name was taken from, or null; with a list and a name the editor can step
// through the list's records (styles never do). Returns true when the editor
// closed without being cancelled; false for a kind outside 0 to 7 (nothing opens) and
// when the record could not be read (after a box).
bool ShowIngredientForm(int kind, QString &name, bool readOnly, IngredientList *list);
