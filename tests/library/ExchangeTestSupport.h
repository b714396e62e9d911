#pragma once
// Common ground of the exchange tests: a main database file with two styles, recipes
// made as records, and scripted answers for the dialogs a transfer shows.
#include "QStringPrinter.h"
#include "ScriptedMessages.h"
#include "TestFiles.h"

#include "core/MainDatabase.h"
#include "library/frmNameConflict.h"
#include "library/frmStylesNotImported.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "platform/Schema.h"
#include "platform/SystemServices.h"
#include "recipe/RecipeTables.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <vector>

// A recipe with a row in every child table; style is a STYLES ID (main database) or a
// style name (exchange file), by the store it is meant for.
inline RecipeRecord SampleRecipe(const QString &name, const QVariant &style = qint64(0), int rows = 2)
{
    RecipeRecord r;
    r[rcNAME] = name;
    r[rcSTYLE_ID] = style;
    r[rcFOLDER_ID] = qint64(3);
    r[rcCREATED_WHEN] = QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7));
    r[rcMODIFIED_WHEN] = QDateTime(QDate(2022, 8, 9), QTime(10, 11, 12));
    r[rcTV] = QStringLiteral("5 gal");
    r[rcTV_DATA] = 5.0;
    r[rcOG] = QStringLiteral("1.052");
    r[rcOG_DATA] = 1.052;
    r[rcNOTES] = QStringLiteral("Roast it; don't burn it.\nTwo lines.");
    r[rcIBU_METHOD] = qint64(1);
    r[rcBOTTLED] = false;
    r[rcSRC_CA] = 12.5;
    for (int i = 0; i < rows; ++i) {
        RecipeRow &g = r.AddRow(ctGrains);
        g[gcGRAIN] = true;
        g[gcROW_ID] = qint64(i);
        g[gcNAME] = QStringLiteral("Malt %1 of %2").arg(i).arg(name);
        g[gcAMOUNT] = QStringLiteral("%1 lb").arg(i + 1);
        g[gcAMOUNT_DATA] = double(i + 1);
        RecipeRow &h = r.AddRow(ctHops);
        h[hcROW_ID] = qint64(i);
        h[hcNAME] = QStringLiteral("Hop %1").arg(i);
        h[hcHOP_FORM] = qint64(i % 3);
        h[hcAMOUNT_DATA] = QStringLiteral("A%1").arg(i + 4);
        h[hcDRY] = i == 1;
        for (RecipeChildTable t : {ctSalts, ctSugars, ctAdjuncts, ctLog}) {
            RecipeRow &row = r.AddRow(t);
            row[0] = qint64(i);
            row[1] = QStringLiteral("%1 row %2").arg(ChildTableName(t)).arg(i);
        }
    }
    return r;
}

// The recipe as stored, less what a transfer may change (ID, name, style, folder).
inline RecipeRecord Comparable(RecipeRecord r)
{
    r.Id = 0;
    r[rcNAME] = QVariant();
    r[rcSTYLE_ID] = QVariant();
    r[rcFOLDER_ID] = QVariant();
    return r;
}

inline bool SameContents(const RecipeRecord &a, const RecipeRecord &b)
{
    const RecipeRecord x = Comparable(a), y = Comparable(b);
    return x.Header == y.Header && x.Rows == y.Rows;
}

inline int CountOf(Database &db, const QString &sql)
{
    return db.scalar(sql).toInt();
}

// Answers the dialogs of a transfer: each name conflict takes the next scripted answer
// (a button and, for Rename, the text typed first), the styles-not-imported notice is
// read and closed. Anything else, or a conflict nobody scripted, fails the test.
class TransferDialogs
{
public:
    struct Conflict {
        NameConflictResponse Button;
        QString Typed;
        // Filled in when it was shown.
        QString Shown;
        QString Direction;
    };

    TransferDialogs()
    {
        m_previous = SetModalHandler([this](QDialog &d) { return Handle(d); });
    }
    ~TransferDialogs()
    {
        SetModalHandler(m_previous);
        EXPECT_TRUE(m_answers.empty()) << m_answers.size() << " scripted name conflicts never came";
    }

    TransferDialogs &Answer(NameConflictResponse button, const QString &typed = QString())
    {
        m_answers.push_back({button, typed, {}, {}});
        return *this;
    }

    std::vector<Conflict> Conflicts;                // in the order shown
    std::vector<QStringList> NoticeRows;            // per notice: "recipe|style" per grid row
    std::function<void(frmNameConflict &)> Instead; // replaces the scripted press when set

private:
    int Handle(QDialog &d)
    {
        if (auto *conflict = qobject_cast<frmNameConflict *>(&d)) {
            if (Instead) {
                Instead(*conflict);
                return d.result();
            }
            if (m_answers.empty()) {
                ADD_FAILURE() << "unscripted name conflict for " << conflict->lblName->text().toStdString();
                conflict->cmdAbort->click();
                return d.result();
            }
            Conflict c = m_answers.front();
            m_answers.pop_front();
            c.Shown = conflict->lblName->text();
            c.Direction = conflict->DirectionWord();
            if (c.Button == ncRename)
                conflict->txtNewName->setText(c.Typed);
            QPushButton *buttons[] = {nullptr,           conflict->cmdOverwrite, nullptr, conflict->cmdAbort,
                                      conflict->cmdSkip, conflict->cmdRename};
            buttons[c.Button]->click();
            Conflicts.push_back(c);
            return d.result();
        }
        if (auto *notice = qobject_cast<frmStylesNotImported *>(&d)) {
            QStringList rows;
            for (int r = 0; r < notice->grdEffected->Rows(); ++r)
                rows << notice->grdEffected->TextMatrix(r, 0) + QLatin1Char('|')
                            + notice->grdEffected->TextMatrix(r, 1);
            NoticeRows.push_back(rows);
            notice->cmdOK->click();
            return d.result();
        }
        ADD_FAILURE() << "unexpected modal dialog: " << d.objectName().toStdString();
        return int(QDialog::Rejected);
    }

    std::deque<Conflict> m_answers;
    std::function<int(QDialog &)> m_previous;
};

// A main database file with the styles "Dry Stout" and "Munich Helles", in use as the
// program's main database while the test runs.
class ExchangeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        main = CreateDatabaseFromSchema(Path(QStringLiteral("Maltwright.db")));
        main.run(QStringLiteral("INSERT INTO STYLES (NAME) VALUES ('Munich Helles'), ('Dry Stout')"));
        dryStout = main.scalar(QStringLiteral("SELECT ID FROM STYLES WHERE NAME = 'Dry Stout'")).toLongLong();
        SetMainDatabase(&main);
    }
    void TearDown() override { SetMainDatabase(nullptr); }

    QString Path(const QString &name) const { return dir.filePath(name); }

    qint64 Store(Database &db, const RecipeRecord &r, RecipeStore store = RecipeStore::Main)
    {
        Transaction tx(db);
        const qint64 id = InsertRecipe(db, r, store);
        tx.commit();
        return id;
    }

    QTemporaryDir dir;
    Database main;
    qint64 dryStout = 0;
};
