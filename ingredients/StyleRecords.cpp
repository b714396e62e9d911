/*
 * Writes style records to STYLES and then brings the recipe tree and its listeners in line. Insert
 * and UpdateStyle bind the same column list in the same order, with the timestamp placed after it.
 * Each store runs in a Transaction and touches the folders whose contents changed.
 * FollowStyleChange takes the StyleChange a store returned. It adds, renames or moves the style's
 * tree nodes and broadcasts the rename or change.
 */
#include "ingredients/StyleRecords.h"

#include "library/LibraryBroadcasts.h"
#include "library/LibraryOpsSupport.h"
#include "library/MWTree.h"
#include "library/NodeKey.h"
#include "platform/Database.h"

#include <QStringList>
#include <QVariant>

namespace {

// The columns a store writes, bound to ?1 ... ?17 in this order.
QStringList RecordColumns()
{
    // The five fixed columns bind to ?1 to ?5, and the range columns follow from ?6 in
    // StyleRangeColumns order. BindRecord depends on this order.
    QStringList columns = {QStringLiteral("NAME"), QStringLiteral("FOLDER_ID"), QStringLiteral("DESCR"),
                           QStringLiteral("TYPE"), QStringLiteral("WATER_PROFILE")};
    for (const QString &column : StyleRangeColumns)
        columns << column;
    return columns;
}

template <typename T> QVariant Optional(const std::optional<T> &value)
{
    // An empty optional becomes an empty QVariant; a set one wraps its value.
    return value ? QVariant::fromValue(*value) : QVariant();
}

void BindRecord(Statement &s, const StyleRecord &style)
{
    // An empty description is stored as '', never NULL.
    s.bind(1, style.Name).bind(2, style.FolderID).bind(3, style.Descr.isNull() ? QStringLiteral("") : style.Descr);
    s.bind(4, Optional(style.Type)).bind(5, Optional(style.WaterProfile));
    // Range i binds to ?(i + 6), the same position RecordColumns gives it.
    for (size_t i = 0; i < style.Ranges.size(); ++i)
        s.bind(int(i) + 6, Optional(style.Ranges[i]));
}

StyleChange Insert(Database &db, const StyleRecord &style)
{
    const QStringList columns = RecordColumns();
    // With the 17 columns the stamp is ?18, and it is bound once and used for both CREATED_WHEN
    // and MODIFIED_WHEN.
    const int stamp = int(columns.size()) + 1;
    Statement insert =
        db.prepare(QStringLiteral("INSERT INTO STYLES (%1, CREATED_WHEN, MODIFIED_WHEN) VALUES (%2, ?%3, ?%3)")
                       .arg(columns.join(QStringLiteral(", ")), Placeholders(int(columns.size())))
                       .arg(stamp));
    BindRecord(insert, style);
    insert.bind(stamp, LibraryOps::Stamp());
    insert.run();
    // The folder that gained the style is touched.
    LibraryOps::Touch(db, true, style.FolderID);
    return {int(db.lastInsertId()), false};
}

} // namespace

StyleChange UpdateStyle(Database &db, const QString &loadedName, const StyleRecord &style)
{
    Transaction tx(db);
    // The stored style is looked up by the NAME_KEY of the trimmed loaded name, not by ID.
    Statement stored = db.query(QStringLiteral("SELECT ID, NAME, FOLDER_ID FROM STYLES WHERE NAME_KEY = NAMEKEY(?1)"),
                                loadedName.trimmed());
    if (!stored.next()) {
        // Deleted or renamed elsewhere while it was open: stored again as a new style.
        const StyleChange change = Insert(db, style);
        tx.commit();
        return change;
    }
    // Renamed is an exact comparison of the stored name with the new one.
    const StyleChange change{stored.int32(0), stored.text(1) != style.Name, true};
    const int oldFolder = stored.int32(2);

    const QStringList columns = RecordColumns();
    QStringList sets;
    for (int i = 0; i < columns.size(); ++i)
        sets << QStringLiteral("%1 = ?%2").arg(columns[i]).arg(i + 1);
    const int stamp = int(columns.size()) + 1;
    // The stamp and the ID follow the columns; with 17 columns they are ?18 and ?19.
    Statement update = db.prepare(QStringLiteral("UPDATE STYLES SET %1, MODIFIED_WHEN = ?%2 WHERE ID = ?%3")
                                      .arg(sets.join(QStringLiteral(", ")))
                                      .arg(stamp)
                                      .arg(stamp + 1));
    BindRecord(update, style);
    update.bind(stamp, LibraryOps::Stamp()).bind(stamp + 1, change.ID);
    update.run();

    // The folders whose contents changed: the one it left and the one it is in now.
    if (oldFolder != style.FolderID)
        LibraryOps::Touch(db, true, oldFolder);
    // The current folder is also touched on a rename within the same folder, because its listing
    // shows the new name.
    if (oldFolder != style.FolderID || change.Renamed)
        LibraryOps::Touch(db, true, style.FolderID);
    // The commit comes after the touches, so the touches belong to the same transaction as the
    // update.
    tx.commit();
    return change;
}

StyleChange InsertStyle(Database &db, const StyleRecord &style)
{
    Transaction tx(db);
    const StyleChange change = Insert(db, style);
    tx.commit();
    return change;
}

void FollowStyleChange(const StyleChange &change, const StyleRecord &style)
{
    if (gTree) {
        // Both parents first, so a tree out of step gets no half of the style.
        MWNode *parents[] = {&gTree->Node(Keys::AllStyles), &gTree->Node(FolderKey(true, style.FolderID))};
        for (StyleView view : kStyleViews) {
            MWNode &parent = *parents[int(view)];
            MWNode *node = gTree->Nodes(StyleKey(change.ID, view));
            if (!node) {
                // A missing node is added under its parent, and continue skips the rename and move
                // checks for it.
                parent.Children().AddItem(style.Name, StyleKey(change.ID, view), QStringLiteral("style open"),
                                          QStringLiteral("style closed"), false, true);
                continue;
            }
            if (node->Name() != style.Name)
                node->SetName(style.Name);
            // A node is moved only when the style's folder no longer matches its parent.
            if (node->Parent() != &parent)
                LibraryOps::Reattach(*node, parent);
        }
    }
    // A renamed style's windows refill their style list, which shows its ranges afresh.
    if (LibraryBroadcasts *b = Broadcasts()) {
        // A rename is broadcast in place of a change; Updated is checked only when the style was
        // not renamed.
        if (change.Renamed)
            b->NotifyStyleRenamed(change.ID, style.Name);
        else if (change.Updated)
            b->NotifyStyleChanged(change.ID);
    }
}
