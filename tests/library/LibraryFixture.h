#pragma once
// A fresh main database (schema only) as the main database, a listener recording what
// the library tells the main window, and helpers that store folders, styles and recipes
// directly, the way a loaded database holds them.
#include "RecordingBroadcasts.h"
#include "ScriptedMessages.h"

#include "core/MainDatabase.h"
#include "library/LibraryBroadcasts.h"
#include "library/MWTree.h"
#include "platform/Database.h"
#include "platform/Schema.h"

#include <QCoreApplication>
#include <QDragMoveEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

// Drags text over a point of a widget (entering it first) and drops it there when `drop`;
// returns the effect the widget offered for the move, or for the drop.
inline Qt::DropAction SendDrag(QWidget *target, const QPoint &at, const QString &text, bool drop)
{
    QMimeData data;
    data.setText(text);
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return Qt::IgnoreAction;
    if (drop) {
        QDropEvent event(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &event);
        return event.isAccepted() ? event.dropAction() : Qt::IgnoreAction;
    }
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &move);
    QDragLeaveEvent leave;
    const Qt::DropAction offered = move.isAccepted() ? move.dropAction() : Qt::IgnoreAction;
    if (offered == Qt::IgnoreAction)
        QCoreApplication::sendEvent(target, &leave);
    return offered;
}

// The in-place editor open in a view's viewport (closed ones linger until deleted).
inline QLineEdit *LabelEditorIn(QWidget *viewport)
{
    for (QLineEdit *editor : viewport->findChildren<QLineEdit *>()) {
        if (editor->isVisible())
            return editor;
    }
    return nullptr;
}

// Types a name into the open in-place editor and presses Enter; the view takes the
// text over once the key has been handled.
inline void TypeLabelIn(QWidget *viewport, const QString &text)
{
    QLineEdit *editor = LabelEditorIn(viewport);
    ASSERT_NE(editor, nullptr) << "no label in editing";
    editor->setText(text);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class LibraryFixture : public ::testing::Test
{
protected:
    LibraryFixture() : db(Database::openMemory())
    {
        ApplyMainSchema(db);
        SetMainDatabase(&db);
        SetBroadcasts(&broadcasts);
    }
    ~LibraryFixture() override
    {
        DestroyRecipeTree();
        SetBroadcasts(nullptr);
        SetMainDatabase(nullptr);
    }

    int Folder(const QString &name, int parent = 0, bool style = false, const QString &modified = QString())
    {
        db.run(QStringLiteral("INSERT INTO FOLDERS (PARENT_ID, NAME, STYLE, CREATED_WHEN, MODIFIED_WHEN) "
                              "VALUES (?1, ?2, ?3, '2020-01-02 03:04:05', ?4)"),
               parent, name, style, modified.isEmpty() ? QVariant() : QVariant(modified));
        return int(db.lastInsertId());
    }
    int Style(const QString &name, int folder = 0)
    {
        db.run(QStringLiteral("INSERT INTO STYLES (NAME, FOLDER_ID) VALUES (?1, ?2)"), name, folder);
        return int(db.lastInsertId());
    }
    int Recipe(const QString &name, int folder = 0, int style = 0)
    {
        db.run(QStringLiteral("INSERT INTO RECIPES (NAME, FOLDER_ID, STYLE_ID) VALUES (?1, ?2, ?3)"), name, folder,
               style);
        const int id = int(db.lastInsertId());
        db.run(QStringLiteral("INSERT INTO RECIPE_LOG (RECIPE_ID, ROW_ID, ACTION) VALUES (?1, 0, 'Brew')"), id);
        return id;
    }
    void LoadTree() { CreateRecipeTree(); }

    MWNode &Node(const QString &key) const { return gTree->Node(key); }
    QString ParentKey(const QString &key) const
    {
        const MWNode *node = gTree->Nodes(key);
        return node && node->Parent() ? node->Parent()->Key() : QString();
    }
    QStringList ChildKeys(const QString &key) const
    {
        QStringList keys;
        for (const MWNodePtr &child : Node(key).Children())
            keys << child->Key();
        return keys;
    }
    QStringList ChildNames(const QString &key) const
    {
        QStringList names;
        for (const MWNodePtr &child : Node(key).Children())
            names << child->Name();
        return names;
    }
    int Count(const QString &sql) { return db.scalar(sql).toInt(); }
    QString Text(const QString &sql) { return db.scalar(sql).toString(); }

    Database db;
    RecordingBroadcasts broadcasts;
};
