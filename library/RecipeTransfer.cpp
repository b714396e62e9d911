#include "library/RecipeTransfer.h"

#include "library/frmNameConflict.h"
#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "recipe/RecipeTables.h"

#include <QGuiApplication>

#include <optional>

namespace {

// The hourglass for the transfer's length, put aside while a dialog asks something.
class BusyPointer {
public:
    BusyPointer() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QGuiApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;

    template <typename F> auto Asking(F ask)
    {
        QGuiApplication::restoreOverrideCursor();
        struct Again {
            ~Again() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
        } again;
        return ask();
    }
};

// The one test of "the same name" used for clashes, replacements and source look-ups:
// blanks around the name and letter case do not count.
const QString kSameName = QStringLiteral("UCASE(TRIM(NAME)) = UCASE(TRIM(?1))");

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
std::optional<qint64> FindSource(Database &source, const QString &name)
{
    const QVariant id = source.scalar(QStringLiteral("SELECT ID FROM RECIPES WHERE ") + kSameName +
                                          QStringLiteral(" ORDER BY (NAME = ?1 COLLATE BINARY) DESC, ID LIMIT 1"),
                                      name);
    if (id.isNull())
        return std::nullopt;
    return id.toLongLong();
}

std::vector<qint64> SameNamedRecipes(Database &db, const QString &name)
{
    std::vector<qint64> ids;
    Statement s = db.query(QStringLiteral("SELECT ID FROM RECIPES WHERE ") + kSameName, name);
    while (s.next())
        ids.push_back(s.integer(0));
    return ids;
}

enum class Settled { Write, Skip, End };

// Settles the name the recipe is written under; a clash asks until the answer is
// overwrite, skip, abort, or a new name that is free.
Settled SettleName(const Sides &sides, QString &name, BusyPointer &busy)
{
    while (!SameNamedRecipes(sides.Target(), name).empty()) {
        QString typed;
        const NameConflictResponse answer =
            busy.Asking([&] { return frmNameConflict::Ask(name, sides.Import(), typed); });
        switch (answer) {
        case ncOverwrite:
            return Settled::Write;
        case ncSkip:
            return Settled::Skip;
        case ncRename:
            name = typed.trimmed();
            break;
        default:
            return Settled::End;
        }
    }
    return Settled::Write;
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
    const QVariant id = main.scalar(QStringLiteral("SELECT ID FROM STYLES WHERE NAME = ?1"), styleName.trimmed());
    if (id.isNull())
        return std::nullopt;
    return id.toLongLong();
}

void ForgetStyleEntry(std::vector<StyleNotImported> &entries, const QString &recipe)
{
    const QString key = recipe.trimmed().toUpper();
    std::erase_if(entries, [&](const StyleNotImported &e) { return e.Recipe.trimmed().toUpper() == key; });
}

// Reads, translates and writes one recipe under its settled name, in one transaction of
// the target that also removes the recipe it replaces.
void WriteRecipe(const Sides &sides, qint64 sourceId, const QString &name, int folderId, TransferResult &result)
{
    std::optional<RecipeRecord> record = ReadRecipeById(sides.Source(), sourceId, sides.SourceStore());
    if (!record)
        throw RecipeDataError(QStringLiteral("RecipeTransfer"), QStringLiteral("'%1'").arg(name),
                              QStringLiteral("vanished while it was transferred."));
    (*record)[rcNAME] = name;
    std::optional<StyleNotImported> unknownStyle;
    if (sides.Import()) {
        const QString styleName = (*record)[rcSTYLE_ID].toString();
        qint64 styleId = 0;
        if (!styleName.trimmed().isEmpty()) {
            if (const std::optional<qint64> found = StyleIdOf(sides.Main, styleName))
                styleId = *found;
            else
                unknownStyle = StyleNotImported{name, styleName};
        }
        (*record)[rcSTYLE_ID] = styleId;
        (*record)[rcFOLDER_ID] = qint64(folderId);
    } else {
        (*record)[rcSTYLE_ID] = StyleNameOf(sides.Main, (*record)[rcSTYLE_ID]);
    }

    Database &target = sides.Target();
    Transaction tx(target);
    for (const qint64 replaced : SameNamedRecipes(target, name))
        DeleteRecipeById(target, replaced);
    InsertRecipe(target, *record, sides.TargetStore());
    tx.commit();

    result.Written << name;
    ForgetStyleEntry(result.StylesNotImported, name);
    if (unknownStyle)
        result.StylesNotImported.push_back(*unknownStyle);
}

TransferResult TransferRecipes(const QStringList &names, const Sides &sides, int folderId)
{
    TransferResult result;
    BusyPointer busy;
    try {
        for (const QString &listed : names) {
            const std::optional<qint64> sourceId = FindSource(sides.Source(), listed);
            if (!sourceId) {
                const int answer = busy.Asking([&] {
                    return MsgBox(QStringLiteral("Recipe '%1' does not exist in %2 !")
                                      .arg(listed, sides.SourceDescription()),
                                  vbOKCancel, QStringLiteral("Error"));
                });
                if (answer == vbCancel) {
                    result.Ended = true;
                    return result;
                }
                continue;
            }
            QString name = listed.trimmed();
            const Settled settled = SettleName(sides, name, busy);
            if (settled == Settled::End) {
                result.Ended = true;
                return result;
            }
            if (settled == Settled::Write)
                WriteRecipe(sides, *sourceId, name, folderId, result);
        }
    } catch (const AppError &e) {
        result.Ended = true;
        result.Failed = true;
        busy.Asking([&] { return MsgBox(e.description(), vbOKOnly, QStringLiteral("Error!")); });
    }
    return result;
}

} // namespace

TransferResult ExportRecipes(const QStringList &names, Database &main, Database &exchange)
{
    return TransferRecipes(names, Sides{main, exchange, TransferDirection::Export}, 0);
}

TransferResult ImportRecipes(const QStringList &names, Database &exchange, Database &main, int folderId)
{
    return TransferRecipes(names, Sides{main, exchange, TransferDirection::Import}, folderId);
}
