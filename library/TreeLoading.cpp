// Loading the recipe tree from the main database or from a recipe exchange file.
//
// Each table is read once, in the order of the names, and every folder, style and the
// lists of "All Recipes" take their rows from that one reading. Reading the recipes once
// from start to end keeps the file's pages in order: a query per folder and per style
// fetched the rows of a big library scattered over the file, and read most pages many
// times over.
#include "library/MWTree.h"

#include "core/MainDatabase.h"
#include "library/NodeKey.h"
#include "platform/AppError.h"
#include "platform/Database.h"

#include <QHash>

#include <charconv>
#include <limits>
#include <malloc.h>
#include <vector>

namespace {

struct Row {
    QString name;
    qint64 id;
};
using Rows = std::vector<Row>;
// The rows of each folder, style or parent, each list in the order of the names.
using Groups = QHash<qint64, Rows>;

const QString kSysOpen = QStringLiteral("sysfolder open");
const QString kSysClosed = QStringLiteral("sysfolder closed");
const QString kFolderOpen = QStringLiteral("folder open");
const QString kFolderClosed = QStringLiteral("folder closed");
const QString kStyleOpen = QStringLiteral("style open");
const QString kStyleClosed = QStringLiteral("style closed");
const QString kDocument = QStringLiteral("document");
const QString kNone = QStringLiteral("(None)");

// "K:id" or "K:id:view" in one allocation. Each number is written into a part of the
// buffer of its longest text (sign and digits), so no write can pass the buffer's end.
QString MakeKey(char kind, qint64 id, int view)
{
    constexpr int kIdChars = std::numeric_limits<qint64>::digits10 + 2;
    constexpr int kViewChars = std::numeric_limits<int>::digits10 + 2;
    char text[2 + kIdChars + 1 + kViewChars];
    text[0] = kind;
    text[1] = ':';
    char *end = std::to_chars(text + 2, text + 2 + kIdChars, id).ptr;
    if (view >= 0) {
        *end = ':';
        end = std::to_chars(end + 1, end + 1 + kViewChars, view).ptr;
    }
    return QString::fromLatin1(text, end - text);
}

// A node keyed kind:id or kind:id:view, its key packed without making its text.
MWNode &AddKeyed(MWNodes &children, const QString &name, char kind, qint64 id, int view, quint16 iconOpen,
                 quint16 iconClosed, bool isDocument, bool isStyle)
{
    if (const quint64 packed = MWNode::PackKey(kind, id, view))
        return children.AddPacked(name, packed, iconOpen, iconClosed, isDocument, isStyle);
    return children.AddItem(name, MakeKey(kind, id, view), MWNode::IconName(iconOpen), MWNode::IconName(iconClosed),
                            isDocument, isStyle);
}

QString NameOf(const Statement &s, int column)
{
    return s.isNull(column) ? QString(QLatin1String("")) : s.text(column); // a NULL name loads as ""
}

// A column compared with "= id" in SQL: only whole numbers match (text or a fraction
// never equals an ID, and NULL equals nothing).
bool WholeNumber(const Statement &s, int column, qint64 &value)
{
    if (!s.isInteger(column))
        return false;
    value = s.integer(column);
    return true;
}

// The row joins the group its column names, when it names one.
void AddToGroup(Groups &groups, const Statement &s, int column, const Row &row)
{
    qint64 group = 0;
    if (WholeNumber(s, column, group))
        groups[group].push_back(row);
}

void AddRecipes(MWNode &parent, const Rows *rows, RecipeView view)
{
    if (!rows)
        return;
    MWNodes &children = parent.Children();
    children.Reserve(children.Count() + int(rows->size()));
    const quint16 document = MWNode::IconPlace(kDocument);
    for (const Row &row : *rows)
        AddKeyed(children, row.name, 'R', row.id, int(view), document, document, true, false);
}

class MainLoader
{
public:
    explicit MainLoader(Database &db)
    {
        {
            Statement s = db.prepare(QStringLiteral("SELECT NAME, ID, STYLE_ID, FOLDER_ID FROM RECIPES ORDER BY NAME"));
            while (s.next()) {
                const Row row{NameOf(s, 0), s.integer(1)};
                AddToGroup(m_recipesByStyle, s, 2, row);
                AddToGroup(m_recipesByFolder, s, 3, row);
                m_recipes.push_back(row);
            }
        }
        {
            Statement s = db.prepare(QStringLiteral("SELECT NAME, ID, FOLDER_ID FROM STYLES ORDER BY NAME"));
            while (s.next()) {
                const Row row{NameOf(s, 0), s.integer(1)};
                AddToGroup(m_stylesByFolder, s, 2, row);
                m_styles.push_back(row);
            }
        }
        {
            Statement s = db.prepare(QStringLiteral("SELECT NAME, ID, PARENT_ID, STYLE FROM FOLDERS ORDER BY NAME"));
            while (s.next()) {
                qint64 parent = 0, style = 0;
                if (!WholeNumber(s, 2, parent) || !WholeNumber(s, 3, style) || (style != 0 && style != 1))
                    continue;
                (style ? m_styleFolders : m_recipeFolders)[parent].push_back(Row{NameOf(s, 0), s.integer(1)});
            }
        }
    }

    // Roughly the number of nodes the tree will hold.
    qsizetype NodeCount() const { return qsizetype(m_recipes.size()) * 4 + qsizetype(m_styles.size()) * 2 + 64; }

    void Build(MWTree &tree)
    {
        MWNode &root = tree.AddItem(QStringLiteral("Recipe Database"), Keys::Root, QStringLiteral("database"),
                                    QStringLiteral("database"), false, false);
        MWNode &all = AddFixed(root, QStringLiteral("All Recipes"), Keys::AllRecipes);
        AddRecipes(all, &m_recipes, RecipeView::AllRecipes);
        MWNode &byStyle = AddFixed(root, QStringLiteral("By Style"), Keys::ByStyle);

        MWNode &allStyles = AddFixed(byStyle, QStringLiteral("All Styles"), Keys::AllStyles);
        AddRecipes(AddFixed(allStyles, kNone, Keys::NoStyleInAll, true), Find(m_recipesByStyle, 0),
                   RecipeView::AllStyles);
        AddStyles(allStyles, &m_styles, RecipeView::AllStyles);

        MWNode &styleFolders = AddFixed(byStyle, QStringLiteral("My Style Folders"), Keys::MyStyleFolders);
        AddFolders(styleFolders, 'G', 0, RecipeView::StyleFolders);
        AddRecipes(AddFixed(styleFolders, kNone, Keys::NoStyleInFolders, true), Find(m_recipesByStyle, 0),
                   RecipeView::StyleFolders);
        AddStyles(styleFolders, Find(m_stylesByFolder, 0), RecipeView::StyleFolders);

        MWNode &recipeFolders = AddFixed(root, QStringLiteral("My Recipe Folders"), Keys::MyRecipeFolders);
        AddFolders(recipeFolders, 'F', 0, RecipeView::RecipeFolders);
        AddRecipes(recipeFolders, Find(m_recipesByFolder, 0), RecipeView::RecipeFolders);
    }

    static MWNode &AddFixed(MWNode &parent, const QString &name, const QString &key, bool style = false)
    {
        return style ? parent.Children().AddItem(name, key, kStyleOpen, kStyleClosed, false, true)
                     : parent.Children().AddItem(name, key, kSysOpen, kSysClosed, false, false);
    }

private:
    static const Rows *Find(const Groups &groups, qint64 id)
    {
        const auto it = groups.constFind(id);
        return it == groups.cend() ? nullptr : &*it;
    }

    // Styles carry their own view in their keys and give the recipes' view to their recipes.
    void AddStyles(MWNode &parent, const Rows *styles, RecipeView view)
    {
        if (!styles)
            return;
        const StyleView own = view == RecipeView::AllStyles ? StyleView::AllStyles : StyleView::StyleFolders;
        for (const Row &style : *styles) {
            MWNode &node = AddKeyed(parent.Children(), style.name, 'S', style.id, int(own),
                                    MWNode::IconPlace(kStyleOpen), MWNode::IconPlace(kStyleClosed), false, true);
            AddRecipes(node, Find(m_recipesByStyle, style.id), view);
        }
    }

    // The folders below parentId, each with its sub-folders first and then its recipes
    // (recipe folders) or styles (style folders).
    void AddFolders(MWNode &parent, char kind, qint64 parentId, RecipeView view)
    {
        const Rows *folders = Find(kind == 'F' ? m_recipeFolders : m_styleFolders, parentId);
        if (!folders)
            return;
        for (const Row &folder : *folders) {
            MWNode &node = AddKeyed(parent.Children(), folder.name, kind, folder.id, -1, MWNode::IconPlace(kFolderOpen),
                                    MWNode::IconPlace(kFolderClosed), false, false);
            AddFolders(node, kind, folder.id, view);
            if (kind == 'F')
                AddRecipes(node, Find(m_recipesByFolder, folder.id), view);
            else
                AddStyles(node, Find(m_stylesByFolder, folder.id), view);
        }
    }

    Rows m_recipes, m_styles;
    Groups m_recipesByStyle, m_recipesByFolder, m_stylesByFolder, m_recipeFolders, m_styleFolders;
};

// The text SQLite's NOCASE compares: the UTF-8 bytes with the ASCII letters folded.
QByteArray NoCaseKey(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    for (char &c : bytes)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return bytes;
}

// An exchange file has recipes only, each naming its style by text: "All Recipes", and
// "By Style" with "(None)" and one node per style name (names equal but for the case of
// their ASCII letters are one style, as the column's NOCASE collation has it).
void BuildExchangeTree(MWTree &tree, Database &db)
{
    Rows recipes, noStyle;
    QHash<QByteArray, Rows> byStyle;
    {
        Statement s = db.prepare(QStringLiteral("SELECT NAME, ID, STYLE_NAME FROM RECIPES ORDER BY NAME"));
        while (s.next()) {
            const Row row{NameOf(s, 0), s.integer(1)};
            recipes.push_back(row);
            if (s.isNull(2) || s.text(2).isEmpty())
                noStyle.push_back(row);
            else
                byStyle[NoCaseKey(s.text(2))].push_back(row);
        }
    }
    Rows styles;
    {
        Statement s =
            db.prepare(QStringLiteral("SELECT DISTINCT STYLE_NAME AS NAME FROM RECIPES "
                                      "WHERE STYLE_NAME <> '' AND NOT STYLE_NAME IS NULL ORDER BY STYLE_NAME"));
        while (s.next())
            styles.push_back(Row{NameOf(s, 0), -1});
    }

    MWNode &root = tree.AddItem(QStringLiteral("Recipe Database"), Keys::Root, QStringLiteral("database"),
                                QStringLiteral("database"), false, false);
    AddRecipes(MainLoader::AddFixed(root, QStringLiteral("All Recipes"), Keys::AllRecipes), &recipes,
               RecipeView::AllRecipes);
    MWNode &byStyleNode = MainLoader::AddFixed(root, QStringLiteral("By Style"), Keys::ByStyle);
    AddRecipes(MainLoader::AddFixed(byStyleNode, kNone, Keys::NoStyleInAll, true), &noStyle, RecipeView::AllStyles);
    for (const Row &style : styles) {
        // The style's own name is its identifier here: "S:<name>:1".
        MWNode &node =
            byStyleNode.Children().AddItem(style.name, QStringLiteral("S:") + style.name + QStringLiteral(":1"),
                                           kStyleOpen, kStyleClosed, false, true);
        const auto it = byStyle.constFind(NoCaseKey(style.name));
        AddRecipes(node, it == byStyle.cend() ? nullptr : &*it, RecipeView::StyleFolders);
    }
}

} // namespace

void MWTree::InitFromDatabase(Database *aDB)
{
    Database *db = aDB ? aDB : MainDatabase();
    if (!db || !db->isOpen())
        throw AppError(ErrorCode::DatabaseNotOpen, QStringLiteral("MWTree.InitFromDatabase"),
                       QStringLiteral("The recipe database is not open."));
    m_db = db;
    Clear();
    const bool wasSorted = m_sorted;
    m_sorted = false; // every node is appended in the order of the reading
    struct Restore {
        MWTree *tree;
        bool sorted;
        ~Restore() { tree->m_sorted = sorted; }
    } restore{this, wasSorted};

    if (db != MainDatabase()) {
        BuildExchangeTree(*this, *db);
        return;
    }
    qsizetype nodes = 0;
    {
        MainLoader load(*db);
        nodes = load.NodeCount();
        m_byNumber.reserve(nodes);
        load.Build(*this);
    }
    // The rows read and sorted for a big library's load are free again: give their pages
    // back, so it does not keep them for the life of the program. A small load leaves too
    // little to be worth the trimming's own time.
    if (nodes >= 20000)
        malloc_trim(0);
}
