#pragma once
// Whether a recipe chooser shows every name whole in its window: its tree with every
// branch open, then its list with every recipe of the tree chosen; and whether the window
// stays within the screen. For the windows that host a chooser.
#include "ItemViewFit.h"
#include "library/NodeKey.h"
#include "library/RecipeChooser.h"
#include "platform/Database.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QScreen>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>

// Two recipe folders, the second inside the first, with long names; the inner one's ID.
inline qint64 DeepRecipeFolder(Database &db)
{
    qint64 folder = 0;
    for (const char *name : {"My Seasonal Brewing Schedule", "Autumn and Winter Brew Days"}) {
        db.run(QStringLiteral("INSERT INTO FOLDERS (PARENT_ID, NAME, STYLE, CREATED_WHEN, MODIFIED_WHEN) "
                              "VALUES (?1, ?2, 0, '2024-01-01 10:00:00', '2024-01-01 10:00:00')"),
               folder, QString::fromLatin1(name));
        folder = db.lastInsertId();
    }
    return folder;
}

// Names that differ only at their end, and a longer one.
inline const char *const kLongNames[] = {"Brew Day Pale Ale", "Brew Day Pale Ale 2", "Brew Day Rye Special Bitter"};

inline void ExpectChooserShowsEveryName(QWidget &window, RecipeChooser &c, int recipes)
{
    QCoreApplication::processEvents();
    EXPECT_EQ(CutTexts(*c.treeRecipes), "");
    c.treeRecipes->setCurrentIndex(c.TreeIndex(Keys::Root));
    c.cmdAdd->click();
    ASSERT_EQ(c.SelectionCount(), recipes);
    QCoreApplication::processEvents();
    EXPECT_EQ(CutTexts(*c.lstRecipes), "");
    const QRect screen = window.screen()->availableGeometry();
    EXPECT_LE(window.width(), screen.width());
    EXPECT_LE(window.height(), screen.height());
}
