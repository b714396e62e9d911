// Loading the recipe tree from the main database or from a recipe exchange file.
#include "library/MWTree.h"

#include "core/MainDatabase.h"
#include "library/NodeKey.h"
#include "platform/AppError.h"
#include "platform/Database.h"

#include <map>
#include <vector>

namespace {

struct Row {
    QString name;
    qint64 id;
};
using Rows = std::vector<Row>;

const QString kSysOpen = QStringLiteral("sysfolder open");
const QString kSysClosed = QStringLiteral("sysfolder closed");
const QString kNone = QStringLiteral("(None)");

// Every statement selects NAME and ID. Each is prepared once per load and read to its end
// before the nodes it gives are filled, so the nested loads never share an open statement.
class Loader {
public:
    explicit Loader(Database &db)
        : m_db(db)
    {
    }

    Rows Read(const QString &sql, const QVariant &arg = QVariant())
    {
        auto it = m_statements.find(sql);
        if (it == m_statements.end())
            it = m_statements.emplace(sql, m_db.prepare(sql)).first;
        Statement &s = it->second;
        if (arg.isValid())
            s.bind(1, arg);
        else
            s.reset();
        Rows rows;
        while (s.next())
            rows.push_back({s.isNull(0) ? QString() : s.text(0), s.integer(1)}); // a NULL name loads as ""
        return rows;
    }

    // Adds a node per row below parent and fills it. Folders (F, G) carry no view in their
    // keys; recipes carry the given view; styles carry the view minus one and pass the
    // given view to their recipes.
    void Load(MWNode &parent, const Rows &rows, QChar kind, int view)
    {
        for (const Row &row : rows) {
            const QString ident = row.id < 0 ? row.name : QString::number(row.id);
            QString key = QString(kind) + u':' + ident;
            QString open, closed;
            const bool document = kind == u'R';
            const bool style = kind == u'S';
            if (document) {
                key += u':' + QString::number(view);
                open = closed = QStringLiteral("document");
            } else if (style) {
                key += u':' + QString::number(view - 1);
                open = QStringLiteral("style open");
                closed = QStringLiteral("style closed");
            } else {
                open = QStringLiteral("folder open");
                closed = QStringLiteral("folder closed");
            }
            MWNode &node = parent.Children().AddItem(row.name, key, open, closed, document, style);
            Fill(node, row, kind, view);
        }
    }

private:
    void Fill(MWNode &node, const Row &row, QChar kind, int view)
    {
        switch (kind.unicode()) {
        case 'F':
            Load(node, Read(QStringLiteral("SELECT NAME, ID FROM FOLDERS WHERE STYLE = 0 AND PARENT_ID = ?1 ORDER BY NAME"), row.id), u'F', view);
            Load(node, Read(QStringLiteral("SELECT NAME, ID FROM RECIPES WHERE FOLDER_ID = ?1 ORDER BY NAME"), row.id), u'R', view);
            break;
        case 'G':
            Load(node, Read(QStringLiteral("SELECT NAME, ID FROM FOLDERS WHERE STYLE = 1 AND PARENT_ID = ?1 ORDER BY NAME"), row.id), u'G', view);
            Load(node, Read(QStringLiteral("SELECT NAME, ID FROM STYLES WHERE FOLDER_ID = ?1 ORDER BY NAME"), row.id), u'S', view);
            break;
        case 'S':
            if (row.id < 0)
                Load(node, Read(QStringLiteral("SELECT NAME, ID FROM RECIPES WHERE STYLE_NAME = ?1 ORDER BY NAME"), row.name), u'R', view);
            else
                Load(node, Read(QStringLiteral("SELECT NAME, ID FROM RECIPES WHERE STYLE_ID = ?1 ORDER BY NAME"), row.id), u'R', view);
            break;
        default:
            break;
        }
    }

    Database &m_db;
    std::map<QString, Statement> m_statements;
};

MWNode &AddFixed(MWNode &parent, const QString &name, const QString &key, bool style = false)
{
    return style ? parent.Children().AddItem(name, key, QStringLiteral("style open"), QStringLiteral("style closed"), false, true)
                 : parent.Children().AddItem(name, key, kSysOpen, kSysClosed, false, false);
}

} // namespace

void MWTree::InitFromDatabase(Database *aDB)
{
    Database *db = aDB ? aDB : MainDatabase();
    if (!db || !db->isOpen())
        throw AppError(1002, QStringLiteral("MWTree.InitFromDatabase"), QStringLiteral("The recipe database is not open."));
    m_db = db;
    Clear();
    const bool wasSorted = m_sorted;
    m_sorted = false; // every node is appended in the order of the queries
    struct Restore {
        MWTree *tree;
        bool sorted;
        ~Restore() { tree->m_sorted = sorted; }
    } restore{this, wasSorted};

    const bool mainShape = db == MainDatabase();
    Loader load(*db);
    const Rows noStyle = load.Read(
        mainShape ? QStringLiteral("SELECT NAME, ID FROM RECIPES WHERE STYLE_ID = 0 ORDER BY NAME")
                  : QStringLiteral("SELECT NAME, ID FROM RECIPES WHERE STYLE_NAME = '' OR STYLE_NAME IS NULL ORDER BY NAME"));

    MWNode &root = AddItem(QStringLiteral("Recipe Database"), Keys::Root, QStringLiteral("database"),
                           QStringLiteral("database"), false, false);
    MWNode &all = AddFixed(root, QStringLiteral("All Recipes"), Keys::AllRecipes);
    load.Load(all, load.Read(QStringLiteral("SELECT NAME, ID FROM RECIPES ORDER BY NAME")), u'R', 0);
    MWNode &byStyle = AddFixed(root, QStringLiteral("By Style"), Keys::ByStyle);

    if (!mainShape) {
        load.Load(AddFixed(byStyle, kNone, Keys::NoStyleInAll, true), noStyle, u'R', 1);
        load.Load(byStyle,
                  load.Read(QStringLiteral("SELECT DISTINCT STYLE_NAME AS NAME, -1 AS ID FROM RECIPES "
                                           "WHERE STYLE_NAME <> '' AND NOT STYLE_NAME IS NULL ORDER BY STYLE_NAME")),
                  u'S', 2);
        return;
    }

    MWNode &allStyles = AddFixed(byStyle, QStringLiteral("All Styles"), Keys::AllStyles);
    load.Load(AddFixed(allStyles, kNone, Keys::NoStyleInAll, true), noStyle, u'R', 1);
    load.Load(allStyles, load.Read(QStringLiteral("SELECT NAME, ID FROM STYLES ORDER BY NAME")), u'S', 1);

    MWNode &styleFolders = AddFixed(byStyle, QStringLiteral("My Style Folders"), Keys::MyStyleFolders);
    load.Load(styleFolders,
              load.Read(QStringLiteral("SELECT NAME, ID FROM FOLDERS WHERE STYLE = 1 AND PARENT_ID = 0 ORDER BY NAME")),
              u'G', 2);
    load.Load(AddFixed(styleFolders, kNone, Keys::NoStyleInFolders, true), noStyle, u'R', 2);
    load.Load(styleFolders, load.Read(QStringLiteral("SELECT NAME, ID FROM STYLES WHERE FOLDER_ID = 0 ORDER BY NAME")),
              u'S', 2);

    MWNode &recipeFolders = AddFixed(root, QStringLiteral("My Recipe Folders"), Keys::MyRecipeFolders);
    load.Load(recipeFolders,
              load.Read(QStringLiteral("SELECT NAME, ID FROM FOLDERS WHERE STYLE = 0 AND PARENT_ID = 0 ORDER BY NAME")),
              u'F', 3);
    load.Load(recipeFolders, load.Read(QStringLiteral("SELECT NAME, ID FROM RECIPES WHERE FOLDER_ID = 0 ORDER BY NAME")),
              u'R', 3);
}
