#include "library/RecipeTransfer.h"

#include "library/frmNameConflict.h"
#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "platform/WaitCursor.h"
#include "recipe/RecipeTables.h"

#include <optional>
#include <type_traits>
#include <utility>

namespace {

// The hourglass for the transfer's length, put aside while a dialog asks something.
class BusyPointer : public WaitCursor {
public:
    template <typename F> std::invoke_result_t<F> Asking(F ask)
    {
        QGuiApplication::restoreOverrideCursor();
        struct Again {
            ~Again() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
        } again;
        return ask();
    }
};

// The one test of "the same name" used for clashes, replacements and source look-ups:
// blanks around the name and letter case do not count (the name key). The main database
// keeps the key in an indexed column; an exchange file has none, so it is computed.
QString SameNameIds(RecipeStore store)
{
    return store == RecipeStore::Main ? QStringLiteral("SELECT ID FROM RECIPES WHERE NAME_KEY = NAMEKEY(?1)")
                                      : QStringLiteral("SELECT ID FROM RECIPES WHERE NAMEKEY(NAME) = NAMEKEY(?1)");
}

struct Sides {
    Database &Main;
    Database &Exchange;
    TransferDirection Direction;
    Database &Source() const { return Direction == TransferDirection::Import ? Exchange : Main; }
    Database &Target() const { return Direction == TransferDirection::Import ? Main : Exchange; }
    RecipeStore SourceStore() const
    {
        return Direction == TransferDirection::Import ? RecipeStore::Exchange : RecipeStore::Main;
    }
    RecipeStore TargetStore() const
    {
        return Direction == TransferDirection::Import ? RecipeStore::Main : RecipeStore::Exchange;
    }
    bool Import() const { return Direction == TransferDirection::Import; }
    QString SourceDescription() const
    {
        return Import() ? QStringLiteral("Import File") : QStringLiteral("Recipe Database");
    }
};

// The source recipe of a listed name: the one stored under exactly that name when there
// is one, else the first of the same name by the clash test.
std::optional<qint64> FindSource(Database &source, RecipeStore store, const QString &name)
{
    const QVariant id = source.scalar(QStringLiteral("SELECT ID FROM RECIPES WHERE ID IN (") + SameNameIds(store) +
                                          QStringLiteral(") ORDER BY (NAME = ?1 COLLATE BINARY) DESC, ID LIMIT 1"),
                                      name);
    if (id.isNull())
        return std::nullopt;
    return id.toLongLong();
}

std::vector<qint64> SameNamedRecipes(Database &db, RecipeStore store, const QString &name)
{
    std::vector<qint64> ids;
    Statement s = db.query(SameNameIds(store), name);
    while (s.next())
        ids.push_back(s.integer(0));
    return ids;
}

QString StyleNameOf(Database &main, const QVariant &styleId)
{
    if (styleId.isNull())
        return QString(QLatin1String(""));
    const QVariant name = main.scalar(QStringLiteral("SELECT NAME FROM STYLES WHERE ID = ?1"), styleId.toLongLong());
    return name.isNull() ? QString(QLatin1String("")) : name.toString();
}

std::optional<qint64> StyleIdOf(Database &main, const QString &styleName)
{
    const QVariant id = main.scalar(QStringLiteral("SELECT ID FROM STYLES WHERE NAME_KEY = NAMEKEY(?1)"), styleName);
    if (id.isNull())
        return std::nullopt;
    return id.toLongLong();
}

void ForgetStyleEntry(std::vector<StyleNotImported> &entries, const QString &recipe)
{
    const QString key = recipe.trimmed().toUpper();
    std::erase_if(entries, [&](const StyleNotImported &e) { return e.Recipe.trimmed().toUpper() == key; });
}

// The transfer of one names list. Consecutive recipes are written in one batch, so a
// long import syncs the disk once instead of once per recipe; each recipe is still a
// transaction of its own (a savepoint of the batch), and the batch is committed before
// any question is asked, at the end, and after a failure (without the failed recipe).
class Transfer {
public:
    Transfer(Sides sides, int folderId) : m_sides(sides), m_folderId(folderId) {}

    TransferResult Run(const QStringList &names)
    {
        try {
            for (const QString &listed : names)
                if (!TransferOne(listed)) {
                    m_result.Ended = true;
                    break;
                }
            Commit();
        } catch (const AppError &e) {
            m_result.Ended = true;
            m_result.Failed = true;
            const QString text = FailureText(e);
            try {
                Commit();
            } catch (const AppError &) {
                // The batch is lost with the failure; the message below tells of it.
            }
            Ask([&] { return MsgBox(text, vbOKOnly, QStringLiteral("Error!")); });
        }
        return m_result;
    }

private:
    struct Written {
        QString Name;
        std::optional<StyleNotImported> UnknownStyle;
    };

    // What failed, in words: the recipe (a short piece of its name) and why, never a
    // statement or a long value.
    QString FailureText(const AppError &e) const
    {
        const auto *data = dynamic_cast<const RecipeDataError *>(&e);
        const QString reason = data != nullptr ? data->detail() : e.description();
        const QString verb = m_sides.Import() ? QStringLiteral("imported") : QStringLiteral("exported");
        if (m_current.isEmpty())
            return QStringLiteral("The recipes could not all be %1.\n%2").arg(verb, reason);
        return QStringLiteral("The recipe '%1' could not be %2.\n%3").arg(ShortPiece(m_current), verb, reason);
    }

    // False when the user ends the transfer.
    bool TransferOne(const QString &listed)
    {
        m_current = listed.trimmed();
        const bool goOn = Settle(listed);
        m_current.clear();
        return goOn;
    }

    bool Settle(const QString &listed)
    {
        const std::optional<qint64> sourceId = FindSource(m_sides.Source(), m_sides.SourceStore(), listed);
        if (!sourceId)
            return Ask([&] {
                       return MsgBox(QStringLiteral("Recipe '%1' does not exist in %2 !")
                                         .arg(ShortPiece(listed), m_sides.SourceDescription()),
                                     vbOKCancel, QStringLiteral("Error"));
                   }) != vbCancel;
        // Settle the name: a clash asks until the answer is overwrite, skip, abort, or
        // a new name that is free.
        QString name = listed.trimmed();
        while (!SameNamedRecipes(m_sides.Target(), m_sides.TargetStore(), name).empty()) {
            QString typed;
            switch (Ask([&] { return frmNameConflict::Ask(name, m_sides.Import(), typed); })) {
            case ncOverwrite:
                Write(*sourceId, name);
                return true;
            case ncSkip:
                return true;
            case ncRename:
                name = typed.trimmed();
                m_current = name;
                break;
            default:
                return false;
            }
        }
        Write(*sourceId, name);
        return true;
    }

    // Reads and translates one recipe, then writes it under its settled name in place
    // of any recipe of the same name.
    void Write(qint64 sourceId, const QString &name)
    {
        std::optional<RecipeRecord> record = ReadRecipeById(m_sides.Source(), sourceId, m_sides.SourceStore());
        if (!record)
            throw RecipeDataError(QStringLiteral("RecipeTransfer"), QStringLiteral("'%1'").arg(ShortPiece(name)),
                                  QStringLiteral("It vanished while it was transferred."));
        (*record)[rcNAME] = name;
        Written written{name, std::nullopt};
        if (m_sides.Import()) {
            const QString styleName = (*record)[rcSTYLE_ID].toString();
            qint64 styleId = 0;
            if (!styleName.trimmed().isEmpty()) {
                if (const std::optional<qint64> found = StyleIdOf(m_sides.Main, styleName))
                    styleId = *found;
                else
                    written.UnknownStyle = StyleNotImported{name, styleName};
            }
            (*record)[rcSTYLE_ID] = styleId;
            (*record)[rcFOLDER_ID] = qint64(m_folderId);
        } else {
            (*record)[rcSTYLE_ID] = StyleNameOf(m_sides.Main, (*record)[rcSTYLE_ID]);
        }

        Database &target = m_sides.Target();
        if (!m_batch)
            m_batch.emplace(target);
        Transaction tx(target);
        for (const qint64 replaced : SameNamedRecipes(target, m_sides.TargetStore(), name))
            DeleteRecipeById(target, replaced);
        InsertRecipe(target, *record, m_sides.TargetStore());
        tx.commit();
        m_pending.push_back(std::move(written));
    }

    // Makes the batch's recipes permanent and counts them as written. A failed commit
    // loses them all, and they are not counted.
    void Commit()
    {
        if (!m_batch)
            return;
        std::vector<Written> pending = std::exchange(m_pending, {});
        try {
            m_batch->commit();
        } catch (...) {
            m_batch.reset();
            m_current.clear(); // the batch failed, not the recipe at hand
            throw;
        }
        m_batch.reset();
        for (Written &w : pending) {
            m_result.Written << w.Name;
            ForgetStyleEntry(m_result.StylesNotImported, w.Name);
            if (w.UnknownStyle)
                m_result.StylesNotImported.push_back(std::move(*w.UnknownStyle));
        }
    }

    // Asks the user something: what was written so far is committed first, and the
    // hourglass steps aside meanwhile.
    template <typename F> std::invoke_result_t<F> Ask(F ask)
    {
        Commit();
        return m_busy.Asking(ask);
    }

    const Sides m_sides;
    const int m_folderId;
    TransferResult m_result;
    BusyPointer m_busy;
    std::optional<Transaction> m_batch;
    std::vector<Written> m_pending;
    // The recipe being transferred, for the message of a failure.
    QString m_current;
};

} // namespace

TransferResult ExportRecipes(const QStringList &names, Database &main, Database &exchange)
{
    return Transfer(Sides{main, exchange, TransferDirection::Export}, 0).Run(names);
}

TransferResult ImportRecipes(const QStringList &names, Database &exchange, Database &main, int folderId)
{
    return Transfer(Sides{main, exchange, TransferDirection::Import}, folderId).Run(names);
}
