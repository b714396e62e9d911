#pragma once
// The stored form of a recipe: its row of RECIPES and its rows in the six child tables
// (RECIPE_GRAINS, RECIPE_HOPS, RECIPE_SALTS, RECIPE_SUGARS, RECIPE_ADJUNCTS,
// RECIPE_LOG), read and written through the database wrapper with every value bound.
//
// A RecipeRecord holds one value per column, in the order the columns are written.
// Values are normalised by kind: text as QString, numbers as double, whole numbers as
// qint64, Booleans as bool, time stamps as QDateTime; a null QVariant is SQL NULL.
//
// Reading validates what it reads (numbers that are numbers, codes in their ranges,
// row numbers within RecipeMaxRowId and not twice in one grid) and raises
// RecipeDataError saying in the recipe window's words where and what: the list, the row
// as the list counts it, the value and what it should be ("The malt on row 1 has 'lots'
// as its amount, which is not a number."); writing refuses the same values, so the writer
// never stores a recipe the reader would refuse. None of these functions opens a
// transaction of its own except the two deleting ones; the caller wraps a save in one.
#include "platform/AppError.h"

#include <QString>
#include <QVariant>

#include <array>
#include <optional>
#include <vector>

class Database;

// Highest ROW_ID a child row may carry: the grids never grow that long, so anything
// larger is damage, not a recipe.
constexpr int RecipeMaxRowId = 10000;

// A stored recipe that cannot be read or written as it is.
// detail() tells what is wrong without naming the recipe; description() names it too.
class RecipeDataError : public AppError
{
public:
    RecipeDataError(const QString &source, const QString &description)
        : AppError(ErrorCode::BadRecipeData, source, description), m_detail(description)
    {}
    RecipeDataError(const QString &source, const QString &recipe, const QString &detail)
        : AppError(ErrorCode::BadRecipeData, source, QStringLiteral("Recipe %1: %2").arg(recipe, detail)),
          m_detail(detail)
    {}
    const QString &detail() const { return m_detail; }

private:
    QString m_detail;
};

// Which database holds the tables: the main database names the style by STYLE_ID, a
// recipe exchange file by STYLE_NAME (same place in the column order).
enum class RecipeStore { Main, Exchange };

enum class RecipeColumnKind { Text, Number, Integer, Boolean, TimeStamp };

struct RecipeColumn {
    const char *Name;
    RecipeColumnKind Kind;
    // The value as the recipe window names it ("amount"), and what it must be where its
    // kind does not say it ("Pellet, Plug or Leaf"), for the refusals.
    const char *Words;
    const char *Valid = nullptr;
};

// Columns of RECIPES in the order written (ID is numbered by the database).
enum RecipesColumn : int {
    rcNAME,
    rcSTYLE_ID, // STYLE_NAME (text) in an exchange file
    rcFOLDER_ID,
    rcCREATED_WHEN,
    rcMODIFIED_WHEN,
    rcBV,
    rcBV_DATA,
    rcTV,
    rcTV_DATA,
    rcDILUTIONS,
    rcDILUTIONS_DATA,
    rcFV,
    rcFV_DATA,
    rcBG,
    rcBG_DATA,
    rcOG,
    rcOG_DATA,
    rcFG,
    rcFG_DATA,
    rcABV,
    rcCOLOR,
    rcIBU,
    rcNOTES,
    rcNUMBATCHES,
    rcGRAIN_EXTRACT,
    rcGRAIN_EXTRACT_DATA,
    rcIBU_METHOD,
    rcHOP_EXTRACT,
    rcHOP_EXTRACT_DATA,
    rcBOTTLED,
    rcKEG_PSI,
    rcKEG_PSI_DATA,
    rcKEG_VOLS,
    rcTEMPERATURE,
    rcTEMPERATURE_DATA,
    rcCO2_VOLS,
    rcSRC_PROFILE_NAME,
    rcSRC_CA,
    rcSRC_CO3,
    rcSRC_CL,
    rcSRC_MG,
    rcSRC_NA,
    rcSRC_SO4,
    rcTRG_PROFILE_NAME,
    rcTRG_CA,
    rcTRG_CO3,
    rcTRG_CL,
    rcTRG_MG,
    rcTRG_NA,
    rcTRG_SO4,
    rcRecipesColumnCount
};

// The child tables, in the order they are written and read.
enum RecipeChildTable : int { ctGrains, ctHops, ctSalts, ctSugars, ctAdjuncts, ctLog, ctChildTableCount };

// Columns of each child table in the order written; RECIPE_ID is not part of a row.
enum RecipeGrainsColumn : int {
    gcGRAIN,
    gcROW_ID,
    gcNAME,
    gcAMOUNT,
    gcAMOUNT_DATA,
    gcPPG,
    gcPPG_DATA,
    gcCOLOR,
    gcCOLOR_DATA,
    gcCount
};
enum RecipeHopsColumn : int {
    hcROW_ID,
    hcNAME,
    hcHOP_FORM,
    hcHOP_SOCK,
    hcAMOUNT,
    hcAMOUNT_DATA,
    hcAA,
    hcAA_DATA,
    hcDURATION,
    hcDURATION_DATA,
    hcDRY,
    hcCount
};
enum RecipeSaltsColumn : int {
    scROW_ID,
    scNAME,
    scAMOUNT,
    scAMOUNT_DATA,
    scCA,
    scCO3,
    scCL,
    scMG,
    scNA,
    scSO4,
    scCount
};
enum RecipeSugarsColumn : int { ucROW_ID, ucNAME, ucFERMENT, ucFERMENT_DATA, ucAMOUNT, ucAMOUNT_DATA, ucCount };
enum RecipeAdjunctsColumn : int { acROW_ID, acNAME, acAMOUNT, acDURATION, acWHEN, acCount };
enum RecipeLogColumn : int { lcROW_ID, lcLOGDATE, lcACTION, lcNOTES, lcCount };

using RecipeRow = std::vector<QVariant>;

struct RecipeRecord {
    RecipeRecord();

    qint64 Id = 0;    // RECIPES.ID when read; ignored when written
    RecipeRow Header; // rcRecipesColumnCount values
    // Child rows per table; rows of one table in the order read or to be written.
    std::array<std::vector<RecipeRow>, ctChildTableCount> Rows;

    QVariant &operator[](RecipesColumn c) { return Header[size_t(c)]; }
    const QVariant &operator[](RecipesColumn c) const { return Header[size_t(c)]; }
    // Appends an all-NULL row to a child table and returns it.
    RecipeRow &AddRow(RecipeChildTable table);
};

// Column lists and table names.
const std::vector<RecipeColumn> &RecipesColumns(RecipeStore store = RecipeStore::Main);
const std::vector<RecipeColumn> &ChildColumns(RecipeChildTable table);
QString ChildTableName(RecipeChildTable table);

// The ID of the recipe stored under name (compared by NAME_KEY: without regard to case,
// Unicode letters included, or to white space at either end), or none.
std::optional<qint64> FindRecipeId(Database &db, const QString &name, RecipeStore store = RecipeStore::Main);
// The name as stored for an ID, or none.
std::optional<QString> StoredRecipeName(Database &db, qint64 id);

// Reads a recipe by name or ID; none when no recipe has it. Raises RecipeDataError
// when a stored value is unusable (the description names recipe, table, row, column).
// Child rows come in descending ROW_ID (grain rows before extract rows).
std::optional<RecipeRecord> ReadRecipe(Database &db, const QString &name, RecipeStore store = RecipeStore::Main);
std::optional<RecipeRecord> ReadRecipeById(Database &db, qint64 id, RecipeStore store = RecipeStore::Main);

// Brings every value of a record to the form of its column's kind and checks the rules
// the reader applies; raises RecipeDataError.
void ValidateRecipeRecord(RecipeRecord &record, RecipeStore store = RecipeStore::Main);

// Inserts the RECIPES row and every child row; returns the new ID. Runs inside the
// caller's transaction (it opens none); raises on any failure.
qint64 InsertRecipe(Database &db, RecipeRecord record, RecipeStore store = RecipeStore::Main);

// Deletes the RECIPES row of the ID and its rows in all six child tables, in one
// transaction (a savepoint inside the caller's).
void DeleteRecipeById(Database &db, qint64 id);
// Deletes the recipe stored under name (as FindRecipeId finds it) in one transaction
// (a savepoint inside the caller's); returns the name as it was stored, or none when
// no recipe has the name.
std::optional<QString> DeleteRecipeRecords(Database &db, const QString &name);
