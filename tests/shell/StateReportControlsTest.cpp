// The state report's lines on a window's controls, which the end-to-end scripts read: the
// values, and positions where a click reaches what is named.
#include "shell/StateReportControls.h"
#include "platform/FlexGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Splits the report into key=value pairs at the first '=' of each line, so a value may itself hold
// '='. A repeated key keeps its last value. A line with no '=' becomes its own key and value,
// because indexOf gives -1.
QMap<QString, QString> Parse(const QString &lines)
{
    QMap<QString, QString> keys;
    for (const QString &line : lines.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        keys.insert(line.left(eq), line.mid(eq + 1));
    }
    return keys;
}

// Names w and adds it to parent's layout, which must already exist; returning w with its own type
// lets a caller go on setting it up in the same expression.
template <typename W> W *Add(QWidget *parent, const char *name, W *w)
{
    w->setObjectName(QLatin1String(name));
    parent->layout()->addWidget(w);
    return w;
}

// "x,y" on the screen, as a point within w.
QPoint Local(const QWidget *w, const QString &at)
{
    const QStringList xy = at.split(QLatin1Char(','));
    // A report position that is empty or not two numbers becomes (-1, -1), outside every widget,
    // so the checks below fail instead of clicking an unrelated point.
    return xy.size() == 2 ? w->mapFromGlobal(QPoint(xy[0].toInt(), xy[1].toInt())) : QPoint(-1, -1);
}

} // namespace

TEST(StateReportControls, ReportsValuesAndWhereAClickReachesEachControl)
{
    QDialog dialog;
    // The layout installed here is the one Add puts every control into, so it must exist before
    // the first Add.
    new QVBoxLayout(&dialog);
    Add(&dialog, "txtName", new QLineEdit(QStringLiteral("Pale")));
    auto *keep = Add(&dialog, "chkKeep", new QCheckBox(QStringLiteral("Keep")));
    keep->setChecked(true);
    keep->setMinimumWidth(400); // its centre lies beyond the caption, where a click does nothing
    // Disabled here, and hidden on the next line: both still report their value, but the expected
    // empty "at" key gives neither a place to click.
    Add(&dialog, "cmdOK", new QPushButton(QStringLiteral("OK")))->setEnabled(false);
    Add(&dialog, "lblLater", new QLabel(QStringLiteral("Shown later")))->hide();
    auto *kind = Add(&dialog, "cmbKind", new QComboBox);
    kind->addItems({QStringLiteral("Ale"), QStringLiteral("Lager"), QStringLiteral("Mead")});
    kind->setCurrentIndex(1);
    // Two holders with a list of the same name: one shown, one hidden.
    QListWidget *lists[2] = {};
    for (int i = 0; i < 2; ++i) {
        auto *holder = Add(&dialog, i == 0 ? "left" : "right", new QWidget);
        new QVBoxLayout(holder);
        // Both lists share the name lst; only the holder names left and right keep their keys
        // apart.
        lists[i] = Add(holder, "lst", new QListWidget);
        lists[i]->addItems({QStringLiteral("Amber"), QStringLiteral("Bock")});
    }
    lists[0]->setCurrentRow(1);
    // Hiding the holder hides its list too, which must then drop out of the report.
    lists[1]->parentWidget()->hide();
    auto *grid = Add(&dialog, "grid", new FlexGrid);
    grid->SetCols(2);
    grid->SetRows(3);
    // Of three rows the first is fixed, so the report counts 3 but lists only rows 1 and 2; grid2
    // reads "|" because both its cells are empty.
    grid->SetFixedRows(1);
    grid->SetFixedCols(0);
    grid->SetTextMatrix(1, 0, QStringLiteral("Cascade"));
    grid->SetTextMatrix(1, 1, QStringLiteral("1 oz"));
    dialog.show();
    // Screen positions mean nothing until the dialog is actually exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    const QMap<QString, QString> keys = Parse(ControlLines(&dialog, QStringLiteral("dlg.")));
    const std::pair<const char *, const char *> expected[] = {
        {"dlg.txtName", "Pale"},
        {"dlg.chkKeep", "1"},
        {"dlg.cmdOK", "OK"},
        {"dlg.at.cmdOK", ""},
        {"dlg.lblLater", "Shown later"},
        {"dlg.at.lblLater", ""},
        {"dlg.cmbKind", "Lager"},
        {"dlg.cmbKind.count", "3"},
        {"dlg.left.lst.rows", "Amber|Bock"},
        {"dlg.left.lst.selected", "Bock"},
        {"dlg.left.lst.current", "Bock"},
        {"dlg.left.lst.count", "2"},
        {"dlg.grid.count", "3"},
        {"dlg.grid1", "Cascade|1 oz"},
        {"dlg.grid2", "|"},
    };
    for (const auto &[key, value] : expected) {
        ASSERT_TRUE(keys.contains(QLatin1String(key))) << key;
        EXPECT_EQ(keys.value(QLatin1String(key)), QLatin1String(value)) << key;
    }
    EXPECT_FALSE(keys.contains(QStringLiteral("dlg.right.lst.rows"))) << "a hidden list is not reported";

    const QPoint onItem = Local(lists[0]->viewport(), keys.value(QStringLiteral("dlg.at.left.lst.Bock")));
    ASSERT_NE(lists[0]->itemAt(onItem), nullptr);
    EXPECT_EQ(lists[0]->itemAt(onItem)->text(), QStringLiteral("Bock"));
    // By this expectation grid row 1, column 1 is model index (0, 1), so the reported point must
    // land on the first data row.
    const QPoint onCell = Local(grid->viewport(), keys.value(QStringLiteral("dlg.at.grid1_1")));
    EXPECT_EQ(grid->indexAt(onCell), grid->model()->index(0, 1));

    // Clicking the reported point rather than the widget's centre is what the 400-pixel width puts
    // to the test.
    QTest::mouseClick(keep, Qt::LeftButton, {}, Local(keep, keys.value(QStringLiteral("dlg.at.chkKeep"))));
    EXPECT_FALSE(keep->isChecked()) << "a click where the report places a check box toggles it";

    // A list cell's editor: a click where the report places its arrow opens the list.
    EXPECT_EQ(keys.value(QStringLiteral("dlg.at.grid.listArrow")), QString());
    grid->SetColComboList(1, QStringLiteral("1 oz|2 oz"));
    grid->Select(1, 1, 1, 1);
    ASSERT_TRUE(grid->EditCell());
    auto *editor = grid->findChild<QComboBox *>();
    // The report is taken again, because the arrow's key has a value only while the combo editor
    // is open.
    const QString arrow =
        Parse(ControlLines(&dialog, QStringLiteral("dlg."))).value(QStringLiteral("dlg.at.grid.listArrow"));
    ASSERT_FALSE(arrow.isEmpty());
    QTest::mouseClick(editor, Qt::LeftButton, {}, Local(editor, arrow));
    EXPECT_TRUE(editor->view()->isVisible());
    // Closes the popup and drops the edit, so no open editor outlives the test.
    editor->hidePopup();
    grid->CancelEdit();
}
