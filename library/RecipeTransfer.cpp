#include "library/RecipeTransfer.h"

#include "library/frmNameConflict.h"
#include "platform/BusyWait.h"
#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "platform/WaitCursor.h"
#include "recipe/RecipeTables.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

#include <optional>
#include <type_traits>
#include <utility>

namespace {

// The hourglass for the transfer's length, put aside while a dialog asks something.
class BusyPointer : public WaitCursor
{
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

// The recipes of an exchange file by the clash test's key, each list in the order of
// the IDs. An exchange file keeps no key column, so without this every look-up would
// compute the key of every recipe of the file: an import of a big file would take the
// square of its size.
class ExchangeNames
{
public:
    explicit ExchangeNames(Database &db)
    {
        Statement s = db.query(QStringLiteral("SELECT ID, NAME FROM RECIPES WHERE NAME IS NOT NULL ORDER BY ID"));
        while (s.next())
            Add(s.integer(0), s.text(1));
    }
    void Add(qint64 id, const QString &name)
    {
        m_byKey[NameKey(name)].push_back({id, name});
        m_names.insert(id, name);
    }
    void Remove(qint64 id)
    {
        const auto it = m_byKey.find(NameKey(m_names.take(id)));
        if (it != m_byKey.end())
            std::erase_if(*it, [id](const Entry &e) { return e.Id == id; });
    }
    std::vector<qint64> Ids(const QString &name) const
    {
        std::vector<qint64> ids;
        for (const Entry &e : m_byKey.value(NameKey(name)))
            ids.push_back(e.Id);
        return ids;
    }
    // The one stored under exactly that name when there is one, else the first.
    std::optional<qint64> Source(const QString &name) const
    {
        const auto it = m_byKey.constFind(NameKey(name));
        if (it == m_byKey.cend() || it->empty())
            return std::nullopt;
        for (const Entry &e : *it)
            if (e.Name == name)
                return e.Id;
        return it->front().Id;
    }

private:
    struct Entry {
        qint64 Id;
        QString Name;
    };
    QHash<QString, std::vector<Entry>> m_byKey;
    QHash<qint64, QString> m_names;
};

// The source recipe of a listed name in the main database: the one stored under exactly
// that name when there is one, else the first of the same name by the clash test.
std::optional<qint64> FindSource(Database &source, RecipeStore store, const QString &name)
{
    const QVariant id = source.scalar(QStringLiteral("SELECT ID FROM RECIPES WHERE ID IN (") + SameNameIds(store)
                                          + QStringLiteral(") ORDER BY (NAME = ?1 COLLATE BINARY) DESC, ID LIMIT 1"),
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

int g_progressDelayMs = 100; // ms a transfer runs before its progress shows

// The progress window stays until the transfer ends: Escape and the window's close button
// would only hide it. It is neither modal nor takes the keys: input waits for the
// transfer's end all the same (BusyPaint), and a window that took them would, as it went,
// leave the window they came back to without them for a while, its shortcuts lost.
class TransferProgressWindow : public QDialog
{
public:
    TransferProgressWindow(bool import, int count) : QDialog(QApplication::activeWindow())
    {
        setObjectName(QStringLiteral("transferProgress"));
        setWindowTitle(import ? QStringLiteral("Import") : QStringLiteral("Export"));
        setAttribute(Qt::WA_ShowWithoutActivating);
        setWindowFlag(Qt::WindowDoesNotAcceptFocus);
        auto *layout = new QVBoxLayout(this);
        auto *label =
            new QLabel(import ? QStringLiteral("Importing recipes...") : QStringLiteral("Exporting recipes..."));
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
        Bar = new QProgressBar;
        Bar->setRange(0, count);
        layout->addWidget(Bar);
    }
    void reject() override {}

    QProgressBar *Bar = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override { event->ignore(); }
};

// A long transfer shows how far it has come, and the windows behind it go on painting,
// with input and other programs' messages held (platform/BusyWait.h), so nothing else
// starts meanwhile, and what the brewer types or clicks is handled once it is over. A
// transfer over in a moment shows nothing, and neither does one waiting for an answer: the
// window goes while a question is asked and comes back once the transfer has gone on for a
// while again.
class TransferProgress
{
public:
    TransferProgress(bool import, int count) : m_import(import), m_count(count) { m_clock.start(); }
    ~TransferProgress() { delete m_window.data(); }
    TransferProgress(const TransferProgress &) = delete;
    TransferProgress &operator=(const TransferProgress &) = delete;

    void Done(int done)
    {
        if (!m_window) {
            if (done >= m_count || m_clock.elapsed() < g_progressDelayMs)
                return;
            m_window = new TransferProgressWindow(m_import, m_count);
            m_window->show();
        }
        m_window->Bar->setValue(done);
        BusyPaint();
    }
    void Pause()
    {
        delete m_window.data();
        m_clock.restart();
    }

private:
    const bool m_import;
    const int m_count;
    QElapsedTimer m_clock;
    QPointer<TransferProgressWindow> m_window; // its parent window may go first
};

// The transfer of one names list. Consecutive recipes are written in one batch, so a
// long import syncs the disk once instead of once per recipe; each recipe is still a
// transaction of its own (a savepoint of the batch), and the batch is committed before
// any question is asked, at the end, and after a failure (without the failed recipe).
class Transfer
{
public:
    Transfer(Sides sides, int folderId) : m_sides(sides), m_folderId(folderId), m_exchangeNames(sides.Exchange) {}

    TransferResult Run(const QStringList &names)
    {
        m_progress.emplace(m_sides.Import(), int(names.size()));
        try {
            int done = 0;
            for (const QString &listed : names) {
                if (!TransferOne(listed)) {
                    m_result.Ended = true;
                    break;
                }
                m_progress->Done(++done);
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
        m_progress.reset();
        for (std::optional<StyleNotImported> &entry : m_styleEntries)
            if (entry)
                m_result.StylesNotImported.push_back(std::move(*entry));
        return m_result;
    }

private:
    struct Written {
        QString Name;
        std::optional<StyleNotImported> UnknownStyle;
        std::optional<StoredRecipe> Stored; // import
        std::vector<qint64> Replaced;
    };

    // What failed, in words: the recipe (a short piece of its name) and why, never a
    // statement or a long value. The recipe is named as its source names it, the one name
    // the brewer can find it by; a new name typed for it is said beside that one.
    QString FailureText(const AppError &e) const
    {
        const auto *data = dynamic_cast<const RecipeDataError *>(&e);
        const QString reason = data != nullptr ? data->detail() : e.description();
        const QString verb = m_sides.Import() ? QStringLiteral("imported") : QStringLiteral("exported");
        if (m_current.isEmpty())
            return QStringLiteral("The recipes could not all be %1.\n%2").arg(verb, reason);
        if (!m_renamed.isEmpty() && m_renamed != m_current)
            return QStringLiteral("The recipe '%1' could not be %2 as '%3'.\n%4")
                .arg(ShortPiece(m_current), verb, ShortPiece(m_renamed), reason);
        return QStringLiteral("The recipe '%1' could not be %2.\n%3").arg(ShortPiece(m_current), verb, reason);
    }

    // False when the user ends the transfer.
    bool TransferOne(const QString &listed)
    {
        m_current = listed.trimmed();
        const bool goOn = Settle(listed);
        m_current.clear();
        m_renamed.clear();
        return goOn;
    }

    bool Settle(const QString &listed)
    {
        const std::optional<qint64> sourceId =
            m_sides.Import() ? m_exchangeNames.Source(listed) : FindSource(m_sides.Main, RecipeStore::Main, listed);
        if (!sourceId)
            return Ask([&] {
                       return MsgBox(QStringLiteral("Recipe '%1' does not exist in %2 !")
                                         .arg(ShortPiece(listed), m_sides.SourceDescription()),
                                     vbOKCancel, QStringLiteral("Error"));
                   })
                   != vbCancel;
        // Read (and so checked) before any question: a damaged recipe is refused under
        // its own name, never after the brewer has typed another one for it.
        std::optional<RecipeRecord> record = ReadRecipeById(m_sides.Source(), *sourceId, m_sides.SourceStore());
        if (!record)
            throw RecipeDataError(QStringLiteral("RecipeTransfer"), QStringLiteral("'%1'").arg(ShortPiece(m_current)),
                                  QStringLiteral("It vanished while it was transferred."));
        // Settle the name: a clash asks until the answer is overwrite, skip, abort, or
        // a new name that is free.
        QString name = listed.trimmed();
        while (!SameNamedInTarget(name).empty()) {
            QString typed;
            switch (Ask([&] { return frmNameConflict::Ask(name, m_sides.Import(), typed); })) {
            case ncOverwrite:
                Write(std::move(*record), name);
                return true;
            case ncSkip:
                return true;
            case ncRename:
                name = typed.trimmed();
                m_renamed = name;
                break;
            default:
                return false;
            }
        }
        Write(std::move(*record), name);
        return true;
    }

    // Translates one recipe, then writes it under its settled name in place of any
    // recipe of the same name.
    void Write(RecipeRecord record, const QString &name)
    {
        record[rcNAME] = name;
        Written written{name, std::nullopt, std::nullopt, {}};
        if (m_sides.Import()) {
            const QString styleName = record[rcSTYLE_ID].toString();
            qint64 styleId = 0;
            if (!styleName.trimmed().isEmpty()) {
                if (const std::optional<qint64> found = StyleIdOf(m_sides.Main, styleName))
                    styleId = *found;
                else
                    written.UnknownStyle = StyleNotImported{name, styleName};
            }
            record[rcSTYLE_ID] = styleId;
            record[rcFOLDER_ID] = qint64(m_folderId);
        } else {
            record[rcSTYLE_ID] = StyleNameOf(m_sides.Main, record[rcSTYLE_ID]);
        }

        Database &target = m_sides.Target();
        if (!m_batch)
            m_batch.emplace(target);
        Transaction tx(target);
        written.Replaced = SameNamedInTarget(name);
        for (const qint64 replaced : written.Replaced)
            DeleteRecipeById(target, replaced);
        const qint64 id = InsertRecipe(target, record, m_sides.TargetStore());
        tx.commit();
        if (!m_sides.Import()) {
            // The file's names as they now stand (a failed batch commit ends the transfer).
            for (const qint64 replaced : written.Replaced)
                m_exchangeNames.Remove(replaced);
            m_exchangeNames.Add(id, name);
        }
        if (m_sides.Import())
            written.Stored = StoredRecipe{id, name, record[rcSTYLE_ID].toLongLong(), m_folderId};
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
            m_renamed.clear();
            throw;
        }
        m_batch.reset();
        for (Written &w : pending) {
            m_result.Written << w.Name;
            if (w.Stored) {
                m_result.Stored.push_back(std::move(*w.Stored));
                m_result.Replaced.insert(m_result.Replaced.end(), w.Replaced.begin(), w.Replaced.end());
            }
            // One entry per recipe name: a later recipe of that name replaces the entry.
            const QString key = w.Name.trimmed().toUpper();
            if (const auto it = m_styleIndex.constFind(key); it != m_styleIndex.cend()) {
                m_styleEntries[*it].reset();
                m_styleIndex.erase(it);
            }
            if (w.UnknownStyle) {
                m_styleIndex.insert(key, m_styleEntries.size());
                m_styleEntries.push_back(std::move(*w.UnknownStyle));
            }
        }
    }

    // Asks the user something: what was written so far is committed first, and the
    // hourglass steps aside meanwhile.
    template <typename F> std::invoke_result_t<F> Ask(F ask)
    {
        Commit();
        if (m_progress)
            m_progress->Pause();
        return m_busy.Asking(ask);
    }

    std::vector<qint64> SameNamedInTarget(const QString &name)
    {
        return m_sides.Import() ? SameNamedRecipes(m_sides.Main, RecipeStore::Main, name) : m_exchangeNames.Ids(name);
    }

    const Sides m_sides;
    const int m_folderId;
    std::optional<TransferProgress> m_progress;
    ExchangeNames m_exchangeNames;
    std::vector<std::optional<StyleNotImported>> m_styleEntries;
    QHash<QString, size_t> m_styleIndex;
    TransferResult m_result;
    BusyPointer m_busy;
    std::optional<Transaction> m_batch;
    std::vector<Written> m_pending;
    // The recipe being transferred, for the message of a failure: its name in the source
    // and the new name typed for it, if any.
    QString m_current;
    QString m_renamed;
};

} // namespace

void SetTransferProgressDelay(int milliseconds)
{
    g_progressDelayMs = milliseconds;
}

TransferResult ExportRecipes(const QStringList &names, Database &main, Database &exchange)
{
    return Transfer(Sides{main, exchange, TransferDirection::Export}, 0).Run(names);
}

TransferResult ImportRecipes(const QStringList &names, Database &exchange, Database &main, int folderId)
{
    return Transfer(Sides{main, exchange, TransferDirection::Import}, folderId).Run(names);
}
