#pragma once
// What the editors of reference records share: the name box, the range grid, the
// description, OK / Cancel / Apply with the record navigator, read-only mode, and the
// contract the launch relies on (load by name, navigator, read-only, Cancelled, Selection).
//
// OK saves and closes; Apply (shown with a navigator) saves and stays; Cancel, Esc and the
// close box close without saving. No button is a default button, so Enter never saves.
// A save replaces the row stored under the loaded name by the record in one transaction,
// so a failed insert keeps the stored row (the style editor stores in place instead). A
// range cell counts as filled when its text is not blank; the number behind it, not its
// text, is what is stored.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>
#include <vector>

#include "ingredients/DisplayPatterns.h"

class Database;
class FlexGrid;
class ObjectNavigator;
class ObjectNavigatorView;
class QGridLayout;
class QHBoxLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class Statement;

// The columns and values of one insert, bound when it runs.
struct InsertValues {
    QStringList columns;
    QVariantList values;
    void Add(const QString &column, const QVariant &value)
    {
        columns << column;
        values << value;
    }
};

class IngredientEditor : public QDialog
{
    Q_OBJECT
public:
    // The name loader: trims the name, shows it, keeps it as the loaded name, clears the
    // fields and fills them from the row stored under that name. A name without a row says
    // so in a box and leaves the fields empty. False after a failure of the database, which
    // it reports in a box.
    bool LoadRecord(const QString &name);
    // The navigator over the list the record came from, or null: shows or hides the
    // navigation buttons and Apply.
    void SetNavigator(ObjectNavigator *navigator);
    // Locks every field, hides OK and Apply and captions Cancel "&Close".
    void SetReadOnly();
    // Closed by Cancel, Esc or the close box, and nothing saved while open.
    bool Cancelled() const { return m_cancelPressed && !m_saved; }
    // The trimmed name box when the window closed.
    QString Selection() const { return m_selection; }
    QString LoadedName() const { return m_loadedName; }

    // Checks and stores the record; true when stored. Refusals and failures are reported.
    bool SaveRecord();

    // A range cell by its table column: the text by the row's pattern, the value behind it.
    void SetColumnValue(const QString &column, double value);
    // The value behind a range cell; none when the cell is blank.
    std::optional<double> ColumnValue(const QString &column) const;

    QLabel *Label1 = nullptr;
    QLineEdit *Text1 = nullptr;
    QGroupBox *Frame1 = nullptr;
    FlexGrid *gridInfo = nullptr;
    QGroupBox *Frame2 = nullptr;
    QPlainTextEdit *txtDesc = nullptr;
    ObjectNavigatorView *objNavView = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdApply = nullptr;

    void cmdOK_Click();
    void cmdApply_Click();
    void cmdCancel_Click();
    void reject() override; // Esc and the close box
    void done(int result) override;

protected:
    // How an edited range cell is read; a refusal shows the reader's message.
    enum class Reader {
        Gravity,     // a specific gravity or degrees Plato, to specific gravity
        Percent,     // 0 to 100
        Temperature, // to degrees Fahrenheit
        NonNegative, // a number of 0 or more, messages naming `word`
    };
    struct RangeRow {
        QString label;
        QString lo;
        QString hi; // empty: a single value, stored as 0 when blank
        DisplayPattern pattern;
        Reader reader;
        QString word = QString();
    };
    struct Words {
        QString table;
        QString nameWord;    // "<nameWord> name cannot be blank."
        QString noun;        // "A <noun> named '...' already exists."
        QString descColumn;  // the column of the description box
        QString helpContext; // F1's context word
    };

    // objectName is the window's name for help; nameHint, when given, stands above the name box.
    IngredientEditor(const QString &objectName, const QString &caption, const QString &nameLabel,
                     const QString &nameHint, QWidget *parent);

    // Building, in this order: the fields between the name and the grid, then the grid
    // with the window's design client size.
    // Returns the field's caption label. Tab goes through the fields in the order added,
    // then on to the grid. A hint, when given, stands above the field or below it.
    enum class HintPlace { Above, Below };
    QLabel *AddField(const QString &label, QWidget *field, const QString &hint = QString(),
                     HintPlace hintPlace = HintPlace::Above);
    void SetupRangeGrid(const QString &frameCaption, const QStringList &columnHeaders, std::vector<RangeRow> rows,
                        int widthTwips, int heightTwips);
    // A pane right of the fields, the grid and the description, as tall as they are.
    void AddSidePane(QWidget *pane);
    // Keeps the side pane at least as wide as it asks to be (its size hint) while the
    // window fits the screen, widening the window when it must.
    void KeepSidePaneWide();

    virtual Words EditorWords() const = 0;
    virtual void ClearExtraFields() {}
    virtual void ReadExtraFields(const Statement &) {}
    // Checks before anything is written; false, after its own message, stops the save.
    virtual bool CanSave() { return true; }
    // Stores the record under `name` in place of the row of the loaded name, all in one
    // transaction; by default deletes that row and inserts the record anew.
    virtual void WriteRecord(Database &db, const QString &name);
    // Inside the save's transaction: the window's own columns, before the insert runs.
    virtual void AddExtraColumns(Database &, InsertValues &) {}
    // Inside the save's transaction, after the insert.
    virtual void AfterInsert(Database &) {}
    // After the save has committed.
    virtual void AfterCommit() {}
    virtual void LockExtraFields() {}

    void ClearFields();

    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // At least `wanted` wide (never below `floor`) while the window fits the screen.
    void KeepWide(QWidget &control, int wanted, int floor);
    // Fits the range grid's columns, keeping the grid wide enough for every cell's text.
    void FitRangeGrid();
    void gridInfo_ValidateEdit(int row, int col, bool &cancel);
    bool ReadCell(const RangeRow &row, const QString &text, double &value);
    void AddRangeColumns(InsertValues &values) const;
    bool CellFilled(int row, int col) const;
    double CellValue(int row, int col) const;
    bool FindColumn(const QString &column, int &row, int &col) const;

    QGridLayout *m_fields = nullptr;
    QWidget *m_lastField = nullptr;
    QHBoxLayout *m_body = nullptr;
    QWidget *m_sidePane = nullptr;
    int m_sidePaneMinimum = 0; // as the window was designed
    int m_fieldRows = 0;
    std::vector<RangeRow> m_rows;
    QString m_loadedName;
    QString m_selection;
    bool m_cancelPressed = false;
    bool m_saved = false;
    bool m_readOnly = false;
};
