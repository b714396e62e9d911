/*
 * Reads node keys strictly into NodeKey and builds them from IDs. ParseNodeKey checks the kind
 * letter and then that kind's own rules for the ID and view. StrictInt refuses a plus sign,
 * spaces, other characters and numbers beyond 32 bits. KeyId and IsRecipeFolderKey build on
 * ParseNodeKey.
 */
#include "library/NodeKey.h"

#include "platform/AppError.h"

namespace {

// A whole decimal number: an optional "-", then digits only, within 32 bits.
std::optional<int> StrictInt(QStringView text)
{
    // "-" alone and "" leave no digits and fail. "+5" and " 5" fail on the character check.
    // "2147483648" passes that check, but toInt then fails.
    const QStringView digits = text.startsWith(u'-') ? text.mid(1) : text;
    if (digits.isEmpty())
        return std::nullopt;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

std::optional<NodeKey> ParseNodeKey(const QString &key)
{
    // A key needs at least a letter, a colon and one more character; the kind letter is case
    // sensitive, so "x:DB" is no key.
    if (key.size() < 3 || key.at(1) != u':')
        return std::nullopt;
    NodeKey k;
    k.kind = key.at(0);
    const QStringView rest = QStringView(key).mid(2);
    switch (k.kind.unicode()) {
    case 'X':
        if (rest != u"DB" && rest != u"STYLE")
            return std::nullopt;
        return k;
    case 'F':
    case 'G': {
        const std::optional<int> id = StrictInt(rest);
        if (!id || *id < -1)
            return std::nullopt;
        k.id = *id;
        return k;
    }
    case 'S':
    case 'R': {
        // The text splits at its first colon: "R:40:3" gives ID 40 and view 3. "R:5:1:2" fails
        // because "1:2" is no number, and "S:3:7" fails because S allows only views 0 and 1.
        const qsizetype colon = rest.indexOf(u':');
        if (colon < 0)
            return std::nullopt;
        const std::optional<int> id = StrictInt(rest.left(colon));
        const std::optional<int> view = StrictInt(rest.mid(colon + 1));
        const int lastView = k.kind == u'S' ? 1 : 3;
        // The length check keeps "-0" or "01" from passing as a view.
        if (!id || *id < 0 || !view || *view < 0 || *view > lastView || rest.mid(colon + 1).size() != 1)
            return std::nullopt;
        k.id = *id;
        k.view = *view;
        return k;
    }
    default:
        return std::nullopt;
    }
}

bool IsRecipeFolderKey(const QString &key)
{
    const std::optional<NodeKey> k = ParseNodeKey(key);
    // ID 0 ("My Recipe Folders") counts, while -1 ("All Recipes") does not.
    return k && k->kind == u'F' && k->id >= 0;
}

int KeyId(const QString &key)
{
    const std::optional<NodeKey> k = ParseNodeKey(key);
    // X keys have no ID, so they raise the same error as text that is not a key.
    if (!k || k->kind == u'X')
        throw AppError(ErrorCode::TypeMismatch, QStringLiteral("NodeKey"),
                       QStringLiteral("Type mismatch: '%1' is not a node key.").arg(key));
    return k->id;
}

QString FolderKey(bool styleFolder, int id)
{
    return (styleFolder ? QStringLiteral("G:") : QStringLiteral("F:")) + QString::number(id);
}

QString StyleKey(int id, StyleView view)
{
    return QStringLiteral("S:%1:%2").arg(id).arg(int(view));
}

QString RecipeKey(int id, RecipeView view)
{
    return QStringLiteral("R:%1:%2").arg(id).arg(int(view));
}
