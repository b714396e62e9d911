// The editors of reference records, worked directly: what a save stores, how loaded
// values show, refused entries and names, and saves that fail.
#include "IngredientTestFixture.h"

#include "ingredients/IngredientEditor.h"
#include "ingredients/RecordKinds.h"
#include "ingredients/ShowIngredientForm.h"
#include "ingredients/frmGrain.h"
#include "ingredients/frmYeast.h"
#include "platform/FlexGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <optional>

namespace {

// One scripted cell entry: the grid row and column and the text typed there, where row 1 holds the
// first range (PPG, alpha acid, attenuation, fermentability or the first ion) and row 2 the second
// (color, temperature or the next ion).
struct CellEdit {
    int row;
    int col;
    const char *text;
};

// Fixture giving every record kind stored rows to load: grains of two grain types plus one extract
// type ('Dry', GRAIN = 0), a grain whose values are all NULL, a yeast with a NULL type and one
// with type 7, and a water profile with a NULL CL.
class EditorsTest : public IngredientTest
{
protected:
    EditorsTest()
    {
        // The values carry more decimals than the editors show (4.27, 72.4, 46.24, 61.43), so
        // later tests can tell a rounded display from the stored number.
        db.exec(QStringLiteral(
            "INSERT INTO GRAIN_TYPES (ID, NAME, GRAIN) VALUES (1, 'Base Malt', 1), (2, 'Crystal', 1), (3, 'Dry', 0);"
            "INSERT INTO GRAINS (GRAIN, NAME, GRAIN_TYPE, DESCR, PPG_LO, PPG_HI, COLOR_LO, COLOR_HI) VALUES "
            "(1, 'Pale', 1, 'pale', 36, 37, 1.8, 2.2), (1, 'Crystal 40', 2, '', 34, 34, 40, 40),"
            "(1, 'Baker''s Malt', 2, NULL, NULL, NULL, NULL, NULL);"
            "INSERT INTO HOPS (NAME, USAGE, DESCR, AA_LO, AA_HI) VALUES ('Cascade', 'aroma', 'citrus', 4.27, 7),"
            "('Saaz', 'aroma', 'spicy', 3, 4.5);"
            "INSERT INTO YEAST (NAME, DESCR, FLOC, FULL_DESCR, TYPE, AA_LO, AA_HI, TEMP_LO, TEMP_HI) VALUES "
            "('No Type', 'plain', 'low', 'full', NULL, 72.4, 76, 60, 70), ('Odd Type', '', '', '', 7, NULL, NULL, NULL, NULL);"
            "INSERT INTO WATER_PROFILES (NAME, DESCR, CA, CO3, CL, MG, NA, SO4) VALUES ('Soft', 'soft', 61.43, 0, NULL, 1, 2, 3),"
            "('Hard', '', 100, 200, 0, 0, 0, 0);"
            "INSERT INTO SALTS (NAME, DESCR, CA, CO3, CL, MG, NA, SO4) VALUES ('Gypsum', '', 61.43, 0, 0, 0, 0, 147.4),"
            "('Chalk', '', 105.8, 158.4, 0, 0, 0, 0);"
            "INSERT INTO SUGARS (NAME, DESCR, FERMENT_LO, FERMENT_HI) VALUES ('Corn', 'dextrose', 46.24, 91)"));
    }

    // An empty name opens a new, unsaved record; the test fails, but still returns the editor, if
    // loading reports failure.
    std::unique_ptr<IngredientEditor> Open(int kind, const QString &name)
    {
        std::unique_ptr<IngredientEditor> editor = MakeIngredientEditor(kind);
        EXPECT_TRUE(editor->LoadRecord(name));
        return editor;
    }

    // The tests expect a NULL column or a missing row to come back as an invalid variant, which
    // becomes nullopt here; any other value is read as a double.
    std::optional<double> Real(const QString &sql, const QString &name)
    {
        const QVariant v = Value(sql, name);
        return v.isValid() ? std::optional<double>(v.toDouble()) : std::nullopt;
    }
};

// A lone value in one end of a range is stored at both ends, and a blank or whitespace-only range
// is stored as NULL; water and salt ions instead store a blank as 0.
TEST_F(EditorsTest, ANewRecordStoresBothEndsOfALoneRangeValueAndNullForBlanks)
{
    struct Case {
        int kind;
        std::vector<CellEdit> edits;
        const char *table;
        std::vector<std::pair<const char *, std::optional<double>>> columns;
    };
    // Yeast "20 C" is expected as 68, that is 20 × 9/5 + 32, so a trailing C converts Celsius, and
    // "75%" keeps only its number; the extract's whitespace PPG entry leaves both PPG ends NULL.
    const Case cases[] = {
        {rkGrain,
         {{1, 1, "36"}},
         "GRAINS",
         {{"PPG_LO", 36}, {"PPG_HI", 36}, {"COLOR_LO", std::nullopt}, {"COLOR_HI", std::nullopt}}},
        {rkExtract,
         {{2, 2, "9"}, {1, 1, "   "}},
         "GRAINS",
         {{"PPG_LO", std::nullopt}, {"PPG_HI", std::nullopt}, {"COLOR_LO", 9}, {"COLOR_HI", 9}}},
        {rkHop, {{1, 2, "6.5"}}, "HOPS", {{"AA_LO", 6.5}, {"AA_HI", 6.5}}},
        {rkYeast,
         {{2, 1, "20 C"}, {1, 1, "70"}, {1, 2, "75%"}},
         "YEAST",
         {{"TEMP_LO", 68}, {"TEMP_HI", 68}, {"AA_LO", 70}, {"AA_HI", 75}}},
        {rkSugar, {{1, 1, "  "}, {1, 2, ""}}, "SUGARS", {{"FERMENT_LO", std::nullopt}, {"FERMENT_HI", std::nullopt}}},
        {rkWater, {{1, 1, "50"}, {3, 1, " "}}, "WATER_PROFILES", {{"CA", 50}, {"CL", 0}, {"SO4", 0}}},
        {rkSalt, {{6, 1, "147.4"}}, "SALTS", {{"SO4", 147.4}, {"CA", 0}}},
    };
    // The kind's number is part of each new name, so the records saved in this loop never share a
    // name.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        std::unique_ptr<IngredientEditor> editor = Open(c.kind, QString());
        const QString name = QStringLiteral("Fresh Record %1").arg(c.kind);
        // The padded name must come back trimmed from Selection() and be stored trimmed, since the
        // column lookups below use the bare name.
        editor->Text1->setText(QStringLiteral("  ") + name + QStringLiteral("  "));
        for (const CellEdit &e : c.edits)
            ASSERT_TRUE(editor->gridInfo->SimulateEdit(e.row, e.col, QString::fromLatin1(e.text)));
        // OK both validates and saves; the dialog's result shows whether it accepted.
        editor->cmdOK->click();
        EXPECT_EQ(editor->result(), QDialog::Accepted);
        EXPECT_EQ(editor->Selection(), name);
        // A nullopt expectation checks for NULL, because Real turns a NULL column into nullopt.
        for (const auto &[column, expected] : c.columns)
            EXPECT_EQ(Real(QStringLiteral("SELECT %1 FROM %2 WHERE NAME = ?1").arg(column, c.table), name), expected)
                << column;
    }
}

// Loaded values show at each kind's display precision: for example, a hop's 4.27 shows as "4.3"
// and a yeast's 72.4 as "72"; re-entering the shown text unchanged must not overwrite the stored
// value with the rounded one.
TEST_F(EditorsTest, LoadedValuesShowRoundedAndAreWrittenBackExactly)
{
    struct Case {
        int kind;
        const char *name;
        int row;
        int col;
        const char *shown;
        const char *column;
        const char *table;
        double stored;
    };
    // Each case names the table and column behind the chosen cell, so the stored number can be
    // read back after OK.
    const Case cases[] = {
        {rkGrain, "Pale", 2, 1, "1.8", "COLOR_LO", "GRAINS", 1.8}, // grains show what they store
        {rkHop, "Cascade", 1, 1, "4.3", "AA_LO", "HOPS", 4.27},
        {rkYeast, "No Type", 1, 1, "72", "AA_LO", "YEAST", 72.4},
        {rkSugar, "Corn", 1, 1, "46.2", "FERMENT_LO", "SUGARS", 46.24},
        {rkWater, "Soft", 1, 1, "61", "CA", "WATER_PROFILES", 61.43},
        {rkSalt, "Gypsum", 1, 1, "61.4", "CA", "SALTS", 61.43},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        std::unique_ptr<IngredientEditor> editor = Open(c.kind, QString::fromLatin1(c.name));
        EXPECT_EQ(editor->gridInfo->TextMatrix(c.row, c.col), QString::fromLatin1(c.shown));
        // Going through the cell without changing it keeps the exact number.
        ASSERT_TRUE(editor->gridInfo->SimulateEdit(c.row, c.col, QString::fromLatin1(c.shown)));
        editor->cmdOK->click();
        EXPECT_EQ(Real(QStringLiteral("SELECT %1 FROM %2 WHERE NAME = ?1").arg(c.column, c.table),
                       QString::fromLatin1(c.name)),
                  c.stored);
    }
    // Soft was opened and saved in the loop above, so its NULL CL has been through a load and a
    // save by now.
    EXPECT_EQ(Value(QStringLiteral("SELECT CL FROM WATER_PROFILES WHERE NAME = 'Soft'")).toDouble(), 0.0)
        << "a NULL ion loads blank and is stored as 0";
    // Only the edited cell may change: the hop's description survives the save.
    EXPECT_EQ(Value(QStringLiteral("SELECT DESCR FROM HOPS WHERE NAME = 'Cascade'")).toString(),
              QStringLiteral("citrus"));
}

// A refused entry shows an "Invalid Entry" box with its reason, and the cell stays open with its
// grid text still empty.
TEST_F(EditorsTest, RefusedEntriesKeepTheCellEditing)
{
    struct Case {
        int kind;
        int row;
        const char *text;
        const char *message;
    };
    // Each kind has its own limits: percentages must be 0 to 100, PPG and ion values must not be
    // negative, and temperatures must be reasonable; "1,5" is refused because a comma is not read
    // as a decimal point.
    const Case cases[] = {
        {rkHop, 1, "101", "Please enter a percentage (0 to 100)"},
        {rkHop, 1, "lots", "Please enter a valid percentage"},
        {rkGrain, 1, "-1", "Please enter a positive PPG value"},
        {rkGrain, 2, "dark", "Please enter a valid Color value"},
        {rkSalt, 4, "-0.5", "Please enter a positive numeric value"},
        {rkWater, 2, "1,5", "Please enter a valid numeric value"},
        {rkYeast, 2, "300", "Please enter a reasonable temperature"},
        {rkSugar, 1, "101", "Please enter a percentage (0 to 100)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        std::unique_ptr<IngredientEditor> editor = Open(c.kind, QString());
        // Each box the editor shows has to match the scripted message, answer and title.
        ScriptedMessages boxes;
        boxes.expect(QString::fromLatin1(c.message), vbOK, QStringLiteral("Invalid Entry"));
        EXPECT_FALSE(editor->gridInfo->SimulateEdit(c.row, 1, QString::fromLatin1(c.text)));
        EXPECT_TRUE(editor->gridInfo->IsEditing());
        EXPECT_TRUE(editor->gridInfo->TextMatrix(c.row, 1).isEmpty());
        // The cell is still open after the refused entry, so it is cancelled before the next
        // editor is made.
        editor->gridInfo->CancelEdit();
    }
}

TEST_F(EditorsTest, NamesAreTrimmedBlankNamesAndOtherRecordsNamesRefused)
{
    struct Case {
        int kind;
        const char *name;  // an existing record
        const char *other; // another record's name, in other letter case
        const char *blank;
        const char *duplicate;
    };
    // A profile's name is free for a salt: each kind has its own table.
    std::unique_ptr<IngredientEditor> salt = Open(rkSalt, QString());
    // Saving a salt named like the water profile Soft must succeed: names are compared only within
    // the kind's own table.
    salt->Text1->setText(QStringLiteral("Soft"));
    salt->cmdOK->click();
    EXPECT_EQ(salt->result(), QDialog::Accepted);

    // The other name differs in letter case from the stored one ('SAAZ' against 'Saaz'), so the
    // duplicate check has to ignore case.
    const Case cases[] = {
        {rkHop, "Cascade", "SAAZ", "Hop name cannot be blank.", "A hop variety named 'SAAZ' already exists."},
        {rkGrain, "Pale", "baker's malt", "Grain name cannot be blank.",
         "A grain or extract named 'baker's malt' already exists."},
        {rkSalt, "Gypsum", "chalk", "Treatment Salt name cannot be blank.",
         "A Treatment Salt named 'chalk' already exists."},
        {rkWater, "Soft", "HARD", "Water Profile name cannot be blank.",
         "A Water Profile named 'HARD' already exists."},
        {rkYeast, "No Type", "odd type", "Yeast name cannot be blank.", "A yeast named 'odd type' already exists."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<IngredientEditor> editor = Open(c.kind, QString::fromLatin1(c.name));
        // The kind's table is used to read the renamed row back.
        const QString table = KindInfo(c.kind).table;
        {
            // The blank name and the duplicate name are each refused with their own message and
            // title, and neither save closes the window.
            ScriptedMessages boxes;
            boxes.expect(QString::fromLatin1(c.blank), vbOK, QStringLiteral("Invalid Name"));
            editor->Text1->setText(QStringLiteral("   "));
            editor->cmdOK->click();
            boxes.expect(QString::fromLatin1(c.duplicate), vbOK, QStringLiteral("Duplicate Name"));
            editor->Text1->setText(QString::fromLatin1(c.other));
            editor->cmdOK->click();
        }
        EXPECT_NE(editor->result(), QDialog::Accepted);
        // The same name in other letter case is no duplicate: the row takes the new case.
        editor->Text1->setText(QStringLiteral(" ") + QString::fromLatin1(c.name).toUpper() + QStringLiteral(" "));
        // The record's own name, in other letters and padded, is accepted: trimmed, it matches
        // only the record being edited.
        editor->cmdOK->click();
        EXPECT_EQ(editor->result(), QDialog::Accepted);
        // The original spelling finds the uppercased row, so this lookup also relies on NAME
        // comparing without regard to case; the stored text itself takes the new case.
        EXPECT_EQ(Value(QStringLiteral("SELECT NAME FROM ") + table + QStringLiteral(" WHERE NAME = ?1"),
                        QString::fromLatin1(c.name))
                      .toString(),
                  QString::fromLatin1(c.name).toUpper());
    }
}

TEST_F(EditorsTest, AFailedInsertKeepsTheStoredRecordAndTheWindow)
{
    // The triggers abort every insert into HOPS and GRAINS, so a save that renames a record fails
    // at its insert.
    db.exec(QStringLiteral(
        "CREATE TRIGGER NoNewHops BEFORE INSERT ON HOPS BEGIN SELECT RAISE(ABORT, 'disk full'); END;"
        "CREATE TRIGGER NoNewGrains BEFORE INSERT ON GRAINS BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    for (int kind : {rkHop, rkGrain}) {
        const QString name = kind == rkHop ? QStringLiteral("Cascade") : QStringLiteral("Crystal 40");
        std::unique_ptr<IngredientEditor> editor = Open(kind, name);
        editor->Text1->setText(QStringLiteral("Renamed"));
        // For a grain, a type name not yet in GRAIN_TYPES is typed as well, so the save also
        // inserts a type row that has to be undone.
        if (kind == rkGrain)
            static_cast<frmGrain &>(*editor).Combo1->setEditText(QStringLiteral("Brand New Type"));
        ASSERT_TRUE(editor->gridInfo->SimulateEdit(1, 1, QStringLiteral("5")));
        {
            ScriptedMessages boxes;
            // The error box only has to contain the database's abort message, not match it
            // exactly.
            boxes.expectContaining(QStringLiteral("disk full"), vbOK, QStringLiteral("Error!"));
            editor->cmdOK->click();
        }
        EXPECT_NE(editor->result(), QDialog::Accepted) << "the window stays open";
        // The record under its old name is still there exactly once: it was neither removed nor
        // doubled.
        EXPECT_EQ(
            Value(QStringLiteral("SELECT COUNT(*) FROM ") + KindInfo(kind).table + QStringLiteral(" WHERE NAME = ?1"),
                  name)
                .toInt(),
            1);
        // The editor still refers to the stored record by its old name, so a later save goes to
        // that record.
        EXPECT_EQ(editor->LoadedName(), name);
    }
    EXPECT_EQ(Value(QStringLiteral("SELECT AA_LO FROM HOPS WHERE NAME = 'Cascade'")).toDouble(), 4.27);
    EXPECT_EQ(Value(QStringLiteral("SELECT GRAIN_TYPE FROM GRAINS WHERE NAME = 'Crystal 40'")).toInt(), 2);
    // The fixture stores 3 type rows; still 3 means the insert of "Brand New Type" was undone
    // together with the grain's save.
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM GRAIN_TYPES")).toInt(), 3) << "the type insert went back too";
}

// A name with no stored row is reported, but the editor still opens as a new record under that
// name, and nothing is stored until OK.
TEST_F(EditorsTest, AMissingRecordSaysSoAndOpeningStoresNothing)
{
    std::unique_ptr<IngredientEditor> editor = MakeIngredientEditor(rkHop);
    {
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("No data available for Gone"));
        // LoadRecord returns true even for a missing record, because the window can still be used
        // to create it.
        EXPECT_TRUE(editor->LoadRecord(QStringLiteral(" Gone ")));
    }
    // The name field gets the trimmed name.
    EXPECT_EQ(editor->Text1->text(), QStringLiteral("Gone"));
    EXPECT_TRUE(editor->txtDesc->toPlainText().isEmpty());
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM HOPS WHERE NAME = 'Gone'")).toInt(), 0);
    // OK stores the record, so the table now has a row for Gone.
    editor->cmdOK->click();
    EXPECT_EQ(Value(QStringLiteral("SELECT DESCR FROM HOPS WHERE NAME = 'Gone'")).toString(), QString())
        << "stored only by OK, with the description the user left";
}

// A typed grain type the table lacks gets a new GRAIN_TYPES row, a type that reads like a listed
// one in other letter case is reused, and a type left with no grains is deleted on save.
TEST_F(EditorsTest, TypedGrainTypesAreInsertedOnceAndEmptiedTypesRemoved)
{
    std::unique_ptr<IngredientEditor> editor = Open(rkGrain, QStringLiteral("Pale"));
    auto &grain = static_cast<frmGrain &>(*editor);
    // The combo lists only the two types with GRAIN = 1; the extract type 'Dry' is left out.
    EXPECT_EQ(grain.Combo1->count(), 2) << "grain types only";
    EXPECT_EQ(grain.Combo1->currentText(), QStringLiteral("Base Malt"));
    grain.Combo1->setEditText(QStringLiteral("Smoked"));
    // SaveRecord is called directly, so the editor stays open and each save below starts from the
    // one before.
    grain.SaveRecord();
    const int smoked = Value(QStringLiteral("SELECT ID FROM GRAIN_TYPES WHERE NAME = 'Smoked' AND GRAIN = 1")).toInt();
    // The new row gets an ID beyond the 3 stored by the fixture.
    EXPECT_GT(smoked, 3);
    EXPECT_EQ(Value(QStringLiteral("SELECT GRAIN_TYPE FROM GRAINS WHERE NAME = 'Pale'")).toInt(), smoked);
    // Base Malt (ID 1) lost its only grain, so the save deleted it.
    EXPECT_FALSE(Value(QStringLiteral("SELECT 1 FROM GRAIN_TYPES WHERE ID = 1")).isValid())
        << "Pale was the only base malt";
    EXPECT_EQ(grain.Combo1->findText(QStringLiteral("Base Malt")), -1) << "the list follows the save";

    // Typing a listed type's name reuses it; leaving a type with other records keeps it.
    grain.Combo1->setEditText(QStringLiteral("crystal"));
    // "crystal" matches the listed Crystal whatever the case, so Pale gets ID 2 and no new row;
    // Smoked, now unused, is deleted.
    grain.SaveRecord();
    EXPECT_EQ(Value(QStringLiteral("SELECT GRAIN_TYPE FROM GRAINS WHERE NAME = 'Pale'")).toInt(), 2);
    EXPECT_FALSE(Value(QStringLiteral("SELECT 1 FROM GRAIN_TYPES WHERE NAME = 'Smoked'")).isValid());
    // A type removed by an earlier save comes back as a new row when chosen again.
    grain.Combo1->setEditText(QStringLiteral("Base Malt"));
    // Base Malt no longer exists, so it is inserted again under a new ID; the check joins by name
    // for that reason.
    grain.SaveRecord();
    EXPECT_TRUE(Value(QStringLiteral("SELECT 1 FROM GRAINS JOIN GRAIN_TYPES ON GRAIN_TYPE = GRAIN_TYPES.ID "
                                     "WHERE GRAINS.NAME = 'Pale' AND GRAIN_TYPES.NAME = 'Base Malt'"))
                    .isValid());
    // Crystal keeps its row, because Crystal 40 still refers to it.
    EXPECT_TRUE(Value(QStringLiteral("SELECT 1 FROM GRAIN_TYPES WHERE ID = 2")).isValid()) << "still has Crystal 40";
}

// A grain whose type is 0, NULL, an extract type or a missing ID shows "(Unknown type)", and OK is
// refused until a grain type is picked.
TEST_F(EditorsTest, AnUnknownGrainTypeMustBeChosenBeforeSaving)
{
    // ID 3 is the extract type 'Dry' and 42 is no row at all; both count as unknown for a grain.
    db.exec(QStringLiteral("INSERT INTO GRAINS (GRAIN, NAME, GRAIN_TYPE) VALUES (1, 'Zero', 0), (1, 'Null', NULL), "
                           "(1, 'Extract Typed', 3), (1, 'Gone Type', 42)"));
    for (const char *name : {"Zero", "Null", "Extract Typed", "Gone Type"}) {
        SCOPED_TRACE(name);
        std::unique_ptr<IngredientEditor> editor = Open(rkGrain, QString::fromLatin1(name));
        auto &grain = static_cast<frmGrain &>(*editor);
        EXPECT_EQ(grain.Combo1->currentText(), QStringLiteral("(Unknown type)"));
        {
            ScriptedMessages boxes;
            boxes.expect(QStringLiteral("Please choose a grain type."), vbOK, QStringLiteral("Invalid Entry"));
            editor->cmdOK->click();
        }
        EXPECT_NE(editor->result(), QDialog::Accepted);
        // Picking Crystal from the list gives type ID 2, which the save stores.
        grain.Combo1->setCurrentIndex(grain.Combo1->findText(QStringLiteral("Crystal")));
        editor->cmdOK->click();
        EXPECT_EQ(
            Value(QStringLiteral("SELECT GRAIN_TYPE FROM GRAINS WHERE NAME = ?1"), QString::fromLatin1(name)).toInt(),
            2);
    }
    // After the loop no grain refers to a missing type ID.
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM GRAINS WHERE GRAIN_TYPE NOT IN (SELECT ID FROM GRAIN_TYPES)"))
                  .toInt(),
              0);
    // Leaving ID 3 must not delete it, even though no grain uses it afterwards.
    EXPECT_TRUE(Value(QStringLiteral("SELECT 1 FROM GRAIN_TYPES WHERE ID = 3")).isValid())
        << "an extract type a grain pointed at is not the grain's to remove";
}

// A NULL yeast type shows and saves as "Ale Yeast" with code 0; a code outside the list shows "?"
// and saves as NULL.
TEST_F(EditorsTest, AYeastWithoutTypeIsAnAleYeastAndAnUnknownTypeNone)
{
    struct Case {
        const char *name;
        const char *shown;
        QVariant stored;
    };
    // The empty name opens a new yeast, which gets a name before OK because a blank name would be
    // refused.
    const Case cases[] = {
        {"No Type", "Ale Yeast", QVariant(0)},
        {"Odd Type", "?", QVariant()},
        {"", "Ale Yeast", QVariant(0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<IngredientEditor> editor = Open(rkYeast, QString::fromLatin1(c.name));
        auto &yeast = static_cast<frmYeast &>(*editor);
        EXPECT_EQ(yeast.Combo1->currentText(), QString::fromLatin1(c.shown));
        // Only the new record needs a name before OK.
        if (!*c.name)
            editor->Text1->setText(QStringLiteral("New Yeast"));
        editor->cmdOK->click();
        const QVariant type = Value(QStringLiteral("SELECT TYPE FROM YEAST WHERE NAME = ?1"), editor->Selection());
        // An invalid stored variant stands for NULL, so validity is compared before the number.
        EXPECT_EQ(type.isValid(), c.stored.isValid());
        if (c.stored.isValid()) {
            EXPECT_EQ(type.toInt(), c.stored.toInt());
        }
    }
    // Loading also fills the short description, the flocculation combo and the full description.
    std::unique_ptr<IngredientEditor> editor = Open(rkYeast, QStringLiteral("No Type"));
    auto &yeast = static_cast<frmYeast &>(*editor);
    EXPECT_EQ(yeast.Text2->text(), QStringLiteral("plain"));
    EXPECT_EQ(yeast.Combo2->currentText(), QStringLiteral("low"));
    EXPECT_EQ(editor->txtDesc->toPlainText(), QStringLiteral("full"));
    // A code outside the list: no type for a named yeast, an ale yeast for a nameless one.
    yeast.SetYeastType(9);
    // The name is still "No Type", so the unlisted code 9 shows "?".
    EXPECT_EQ(yeast.Combo1->currentText(), QStringLiteral("?"));
    editor->Text1->clear();
    // With the name cleared, the unlisted code -1 shows "Ale Yeast", as a new record would.
    yeast.SetYeastType(-1);
    EXPECT_EQ(yeast.Combo1->currentText(), QStringLiteral("Ale Yeast"));
    editor->Text1->setText(QStringLiteral("No Type"));
    yeast.SetYeastType(1);
    // The padding is trimmed before storing, so the concatenated columns read "1" + "medium" +
    // "plain".
    yeast.Combo2->setEditText(QStringLiteral(" medium "));
    editor->cmdOK->click();
    EXPECT_EQ(Value(QStringLiteral("SELECT TYPE || FLOC || DESCR FROM YEAST WHERE NAME = 'No Type'")).toString(),
              QStringLiteral("1mediumplain"));
}

// Return in the name field must not trigger OK for any kind, and F1 must ask for a help page named
// by the window and a context.
TEST_F(EditorsTest, EnterNeverSavesAndF1AsksForTheWindowsHelp)
{
    // While it lives, the recorder keeps each F1 request as "window/context" in help.asked.
    HelpRecorder help;
    // The style editor is included, so F1 and Return are checked in every editor window.
    for (int kind : {rkGrain, rkExtract, rkHop, rkYeast, rkWater, rkSalt, rkSugar, rkStyle}) {
        std::unique_ptr<IngredientEditor> editor = Open(kind, QString());
        editor->show();
        editor->Text1->setFocus();
        editor->Text1->setText(QStringLiteral("Typed"));
        // F1 needs the window active; PressF1 makes it so before the key is sent.
        HelpRecorder::PressF1(editor->Text1);
        // The editor is shown modelessly here, so a save on Return would show up as a hidden
        // window.
        QTest::keyClick(editor->Text1, Qt::Key_Return);
        EXPECT_TRUE(editor->isVisible()) << kind;
        editor->hide();
    }
    // Grain and extract share one window with different contexts, as do water profile and salt;
    // the other windows ask with "?".
    EXPECT_EQ(help.asked, QStringList({"frmGrain/Grain", "frmGrain/Extract", "frmHop/?", "frmYeast/?",
                                       "frmWater/Profile", "frmWater/Treatment", "frmPrimingSugar/?", "frmStyle/?"}));
    // No hop named "Typed" exists, so Return stored nothing.
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM HOPS WHERE NAME = 'Typed'")).toInt(), 0);
}

} // namespace

namespace {

// Tab from the name field reaches Text2, Combo1 and Combo2, where the window has them, in that
// order, then the range grid.
TEST_F(EditorsTest, TabGoesFromTheNameThroughTheFieldsToTheGrid)
{
    for (int kind : {rkGrain, rkYeast, rkStyle}) {
        std::unique_ptr<IngredientEditor> editor = Open(kind, QString());
        editor->show();
        editor->activateWindow();
        // Key clicks only move focus in the active window, so the test waits for activation first.
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
        editor->Text1->setFocus();
        // The fields in the order they stand between the name and the grid.
        QList<QWidget *> expected;
        // Fields the kind lacks are skipped, since findChild returns null for them.
        for (const char *name : {"Text2", "Combo1", "Combo2"}) {
            if (auto *field = editor->findChild<QWidget *>(QString::fromLatin1(name)))
                expected << field;
        }
        expected << editor->gridInfo;
        // Each Tab starts from the widget that has focus now, so every step depends on the one
        // before.
        for (QWidget *field : expected) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            // A child of the field counts too, so focus may land on a widget inside the field.
            EXPECT_TRUE(focus == field || focus->parentWidget() == field)
                << kind << ": " << focus->objectName().toStdString() << " instead of "
                << field->objectName().toStdString();
        }
        editor->hide();
    }
}

} // namespace

namespace {

// A hint says what to type into the box it stands under, not into the box above it.
TEST_F(EditorsTest, TheHopUsageHintStandsUnderTheUsageBox)
{
    // Cascade is loaded, so the window shows a stored hop.
    std::unique_ptr<IngredientEditor> editor = Open(rkHop, QStringLiteral("Cascade"));
    editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    // The hint is found by its text; if several labels had this text, the last one would be used.
    QLabel *hint = nullptr;
    for (QLabel *label : editor->findChildren<QLabel *>())
        if (label->text() == QStringLiteral("e.g. bittering, flavor, aroma, and/or dry hop"))
            hint = label;
    ASSERT_NE(hint, nullptr);
    auto *usage = editor->findChild<QLineEdit *>(QStringLiteral("Text2"));
    ASSERT_NE(usage, nullptr);
    // Each widget's rectangle is mapped to the editor's coordinates, so widgets inside different
    // frames can be compared.
    const auto place = [&](const QWidget *w) { return QRect(w->mapTo(editor.get(), QPoint(0, 0)), w->size()); };
    // The hint starts at or below the usage box's bottom edge and ends at or above the top of
    // Frame1.
    EXPECT_GE(place(hint).top(), place(usage).bottom()) << "below the usage box";
    EXPECT_LE(place(hint).bottom(), place(editor->Frame1).top()) << "above the ranges";
    EXPECT_EQ(place(hint).left(), place(usage).left());
    // The usage box itself sits below the name field.
    EXPECT_GT(place(usage).top(), place(editor->Text1).bottom());
    editor->hide();
}

} // namespace

namespace {

// Grain Details shows each stored range end with the decimals it has, so a value typed
// back as it is shown is the value that was stored.
TEST_F(EditorsTest, GrainRangesShowEveryStoredDecimalAndReadBackTheSame)
{
    // Pilsner and Dry Light hold two or three decimals (38.25, 44.125) and single-digit values
    // such as 0.4, to test the display at every precision.
    db.exec(QStringLiteral(
        "INSERT INTO GRAINS (GRAIN, NAME, GRAIN_TYPE, DESCR, PPG_LO, PPG_HI, COLOR_LO, COLOR_HI) "
        "VALUES (1, 'Pilsner', 1, '', 37.5, 38.25, 1.5, 2.2), (0, 'Dry Light', 3, '', 43, 44.125, 3, 0.4)"));
    struct Case {
        int kind;
        const char *name;
        int row, col;
        const char *shown;
        const char *column;
        double stored;
    };
    // Every end of both Pilsner ranges is checked, since each may carry a different number of
    // decimals.
    const Case cases[] = {
        {rkGrain, "Pilsner", 1, 1, "37.5", "PPG_LO", 37.5},
        {rkGrain, "Pilsner", 1, 2, "38.25", "PPG_HI", 38.25},
        {rkGrain, "Pilsner", 2, 1, "1.5", "COLOR_LO", 1.5},
        {rkGrain, "Pilsner", 2, 2, "2.2", "COLOR_HI", 2.2},
        {rkGrain, "Pale", 1, 1, "36", "PPG_LO", 36},
        {rkGrain, "Pale", 2, 1, "1.8", "COLOR_LO", 1.8},
        {rkExtract, "Dry Light", 1, 2, "44.125", "PPG_HI", 44.125},
        {rkExtract, "Dry Light", 2, 2, "0.4", "COLOR_HI", 0.4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.column);
        std::unique_ptr<IngredientEditor> editor = Open(c.kind, QString::fromLatin1(c.name));
        ASSERT_EQ(editor->gridInfo->TextMatrix(c.row, c.col), QString::fromLatin1(c.shown));
        // Typed again as shown: first emptied, then typed.
        ASSERT_TRUE(editor->gridInfo->SimulateEdit(c.row, c.col, QString()));
        ASSERT_TRUE(editor->gridInfo->SimulateEdit(c.row, c.col, QString::fromLatin1(c.shown)));
        editor->cmdOK->click();
        ASSERT_EQ(editor->result(), QDialog::Accepted);
        EXPECT_EQ(Real(QStringLiteral("SELECT %1 FROM GRAINS WHERE NAME = ?1").arg(QLatin1String(c.column)),
                       QString::fromLatin1(c.name)),
                  c.stored);
    }
}

} // namespace

namespace {

// Esc is Cancel wherever the keys are, the range grid included: a cell edit still open
// takes the first Esc and gets its accepted text back; after that the window closes and
// nothing it shows is stored, also after a cell was accepted with Return.
TEST_F(EditorsTest, EscInTheRangeGridEndsACellEditThenCancelsTheWindow)
{
    // Esc first cancels an open cell edit, then closes the window as Rejected with every stored
    // row as before; a read-only editor gets only the second Esc.
    struct Case {
        int kind;
        const char *name; // "" a new record
        const char *table;
        bool readOnly;
    };
    // New records (empty name) are included, so Esc must also leave nothing stored for a record
    // not yet saved.
    const Case cases[] = {
        {rkGrain, "Pale", "GRAINS", false},         {rkExtract, "", "GRAINS", false},
        {rkHop, "Cascade", "HOPS", false},          {rkYeast, "No Type", "YEAST", false},
        {rkWater, "Soft", "WATER_PROFILES", false}, {rkSalt, "Gypsum", "SALTS", false},
        {rkSugar, "Corn", "SUGARS", false},         {rkStyle, "", "STYLES", false},
        {rkHop, "Cascade", "HOPS", true},
    };
    // Every row of a table, as text.
    const auto dump = [this](const char *table) {
        // Each row becomes its column values joined by '|', so any changed column shows in the
        // comparison.
        QStringList rows;
        // Ordering by NAME lets the before and after lists be compared directly.
        Statement s = db.query(QStringLiteral("SELECT * FROM %1 ORDER BY NAME").arg(QLatin1String(table)));
        while (s.next()) {
            QStringList row;
            for (int c = 0; c < s.columnCount(); ++c)
                row << s.value(c).toString();
            rows << row.join(QLatin1Char('|'));
        }
        return rows;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.table) + (c.readOnly ? " read-only" : ""));
        // The whole table is kept as it was before the editor opened.
        const QStringList stored = dump(c.table);
        std::unique_ptr<IngredientEditor> editor = Open(c.kind, QString::fromLatin1(c.name));
        if (c.readOnly)
            editor->SetReadOnly();
        editor->show();
        editor->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
        FlexGrid *grid = editor->gridInfo;
        grid->setFocus();
        // Cell 1,1 is the first value of the first range in every editor.
        grid->Select(1, 1, 1, 1);
        ASSERT_EQ(QApplication::focusWidget(), grid);
        if (!c.readOnly) {
            // Typing in the selected cell starts an edit there.
            QTest::keyClicks(grid, "5");
            ASSERT_TRUE(grid->IsEditing());
            // Return accepts the "5" into the cell and gives focus back to the grid, but stores
            // nothing yet.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            ASSERT_FALSE(grid->IsEditing());
            ASSERT_EQ(grid->TextMatrix(1, 1), QStringLiteral("5"));
            ASSERT_EQ(QApplication::focusWidget(), grid);

            // An open cell edit ends, its cell back as accepted; the window stays.
            QTest::keyClicks(grid, "7");
            ASSERT_TRUE(grid->IsEditing());
            // Esc in the open editor drops the "7" and brings back the "5" accepted before.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            EXPECT_FALSE(grid->IsEditing());
            EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("5"));
            ASSERT_TRUE(editor->isVisible());
            ASSERT_EQ(QApplication::focusWidget(), grid);
        }

        // With no cell edit open, Esc is the window's Cancel.
        QTest::keyClick(grid, Qt::Key_Escape);
        EXPECT_FALSE(editor->isVisible()) << "Esc in the grid left the window open";
        EXPECT_EQ(editor->result(), QDialog::Rejected);
        EXPECT_TRUE(editor->Cancelled());
        // The "5" accepted with Return was not stored: the table matches the dump taken before the
        // window opened.
        EXPECT_EQ(dump(c.table), stored);
        editor->hide();
    }
}

} // namespace
