/*
 * Finds the names a C++ source defines at namespace scope, and the kind of each, from its token
 * list. LocalNamesOf walks the top level and keeps a stack of namespace scopes. ReadDeclaration
 * cuts out one declaration, keeping its head and skipping bodies whole. AddDeclaration then
 * decides which name the declaration defines and whether it is Local or External. NameClashes
 * groups sources by target and reports each name that two of them define where at least one
 * definition is Local.
 */
#include "LocalNames.h"
#include "Tokens.h"

#include <QChar>
#include <QSet>

#include <algorithm>

namespace {

// One declaration at namespace scope: its tokens outside braces (what stands in parentheses
// included), whether it had a body or a class's braces, and the tokens inside an enum's.
struct Declaration {
    QList<Token> head;
    bool braces = false;
    qsizetype braceAt = -1; // where in head the first braces stood
    QList<Token> firstBraces;
    // Set for a call of an all-caps name at namespace scope, such as TEST(Suite, Name); head then
    // holds only the name and its parenthesised arguments.
    bool macro = false;
};

// True for a word of at least two characters that starts with an uppercase letter and has only
// uppercase letters, digits and '_': TEST and Q_DECLARE_METATYPE qualify, while X and Qt do not.
bool IsMacroName(const Token &token)
{
    if (!token.word || token.text.size() < 2 || !token.text[0].isUpper())
        return false;
    for (const QChar c : token.text) {
        if (!c.isUpper() && !c.isDigit() && c != '_')
            return false;
    }
    return true;
}

// Only the opening kind found at open changes the depth. For "( a ( b ) )" from 0 this returns 5.
// When the tokens are unbalanced it returns the last index, so callers never step past the end.
qsizetype Matching(const QList<Token> &tokens, qsizetype open)
{
    const QString opening = tokens[open].text;
    const QString closing = opening == "(" ? ")" : opening == "[" ? "]" : opening == "<" ? ">" : "}";
    int depth = 0;
    for (qsizetype i = open; i < tokens.size(); ++i) {
        if (tokens[i].text == opening)
            ++depth;
        else if (tokens[i].text == closing && --depth == 0)
            return i;
    }
    return tokens.size() - 1;
}

bool Contains(const QList<Token> &tokens, const QString &text)
{
    return std::any_of(tokens.begin(), tokens.end(), [&](const Token &t) { return t.text == text; });
}

bool IsClassKey(const QString &word)
{
    return word == "class" || word == "struct" || word == "union" || word == "enum";
}

// Reads the declaration that starts at i, leaving i after it.
Declaration ReadDeclaration(const QList<Token> &tokens, qsizetype &i)
{
    Declaration declaration;
    // A macro call consumes its arguments and then either a following body in braces or a ';'.
    if (IsMacroName(tokens[i]) && i + 1 < tokens.size() && tokens[i + 1].text == "(") {
        const qsizetype close = Matching(tokens, i + 1);
        declaration.head = tokens.mid(i, close + 1 - i);
        declaration.macro = true;
        i = close + 1;
        if (i < tokens.size() && tokens[i].text == "{")
            i = Matching(tokens, i) + 1;
        else if (i < tokens.size() && tokens[i].text == ";")
            ++i;
        return declaration;
    }
    bool initializerList = false; // after "Class::Class(...) :"
    bool parentheses = false;     // parameters: parentheses outside braces and template arguments
    bool initializer = false;     // an "=" outside parentheses and braces
    int angles = 0;
    while (i < tokens.size()) {
        const Token &token = tokens[i];
        if (token.text == ";") {
            ++i;
            break;
        }
        // The '}' is left for LocalNamesOf, which closes the scope with it.
        if (token.text == "}")
            break; // the end of the namespace around it
        if (token.text == "(" || token.text == "[") {
            // Only a '(' outside template arguments counts as parameters, so "std::function<int()>
            // f;" is not read as a function. Parenthesised and bracketed tokens are copied into
            // head whole.
            parentheses = parentheses || (token.text == "(" && angles <= 0);
            const qsizetype close = Matching(tokens, i);
            declaration.head.append(tokens.mid(i, close + 1 - i));
            i = close + 1;
            continue;
        }
        if (token.text == "{") {
            const qsizetype close = Matching(tokens, i);
            // firstBraces and braceAt record only the first braces, which is where a class or enum
            // body stands.
            if (!declaration.braces) {
                declaration.firstBraces = tokens.mid(i + 1, close - i - 1);
                declaration.braceAt = declaration.head.size();
            }
            declaration.braces = true;
            const QString before = declaration.head.isEmpty() ? QString() : declaration.head.last().text;
            i = close + 1;
            // The body of a constructor with an initializer list follows a ')' or '}'. In "C::C()
            // : m_a{1} {" the braces of m_a{1} follow a name, so reading goes on; the '}' appended
            // for them then lets the real body end the declaration.
            const bool function = parentheses && !initializer;
            if (function && (!initializerList || before == ")" || before == "}"))
                break; // a function's body ends it
            if (function)
                declaration.head.append({"}", false, false});
            continue;
        }
        if (token.text == ":" && parentheses)
            initializerList = true;
        if (token.text == "=")
            initializer = true;
        // angles tracks template argument depth, so a '(' inside them does not set parentheses.
        if (token.text == "<" || token.text == ">")
            angles += token.text == "<" ? 1 : -1;
        declaration.head.append(token);
        ++i;
    }
    return declaration;
}

// Drops what comes before the declaration proper: template heads and attributes.
QList<Token> WithoutPrefixes(QList<Token> head)
{
    // For example, "template <typename T> [[nodiscard]] T f();" is reduced to "T f ( )". Repeats
    // while another template head or attribute leads.
    while (head.size() > 1
           && ((head[0].text == "template" && head[1].text == "<") || (head[0].text == "[" && head[1].text == "[")))
        head = head.mid(Matching(head, head[0].text == "template" ? 1 : 0) + 1);
    return head;
}

// Words that can never be the declared name, so IsName passes over them in "static const int x".
const QSet<QString> &Keywords()
{
    static const QSet<QString> words{
        "alignas",   "alignof",   "auto",     "bool",     "char",         "class",        "const",    "consteval",
        "constexpr", "constinit", "decltype", "double",   "enum",         "explicit",     "extern",   "float",
        "friend",    "inline",    "int",      "long",     "mutable",      "noexcept",     "operator", "requires",
        "short",     "signed",    "sizeof",   "static",   "struct",       "thread_local", "typename", "union",
        "unsigned",  "virtual",   "void",     "volatile", "__attribute__"};
    return words;
}

bool IsName(const Token &token)
{
    // A name is a word token that does not start with a digit and is not one of the Keywords.
    return token.word && !token.text[0].isDigit() && !Keywords().contains(token.text);
}

void Define(QHash<QString, NameKind> &names, const QString &name, NameKind kind)
{
    if (!name.isEmpty() && !names.contains(name)) // a later declaration of it keeps the first's kind
        names.insert(name, kind);
}

// The variables a declaration defines: in each declarator (they stand between commas outside
// parentheses and template arguments), the last name before its initializer or its bounds.
void AddVariables(QHash<QString, NameKind> &names, const QList<Token> &head, const QStringList &specifiers,
                  bool anonymous, const QString &prefix)
{
    // True only when const follows a '*' or '&', making the pointer itself constant: "const char
    // *const p" gives true, "const char *p" false.
    const bool pointerConst = [&] {
        for (qsizetype t = 1; t < head.size(); ++t) {
            if (head[t].text == "const" && (head[t - 1].text == "*" || head[t - 1].text == "&"))
                return true;
        }
        return false;
    }();
    const bool pointer = Contains(head, "*") || Contains(head, "&");
    // A const variable with no extern or inline has internal linkage, so it counts as Local; for a
    // pointer only a const of the pointer itself counts.
    const bool constant = specifiers.contains("constexpr") || (pointer ? pointerConst : specifiers.contains("const"));
    const bool local = anonymous || specifiers.contains("static")
                       || (constant && !specifiers.contains("extern") && !specifiers.contains("inline"));
    QString name;
    bool initializing = false;
    int depth = 0;
    int angles = 0;
    for (qsizetype t = 0; t < head.size(); ++t) {
        const QString &text = head[t].text;
        if (text == "(" || text == "[")
            ++depth;
        else if (text == ")" || text == "]")
            --depth;
        else if (!initializing && depth == 0 && (text == "<" || text == ">"))
            angles += text == "<" ? 1 : -1;
        // A top-level comma ends a declarator. In "static int a = f(1, 2), b;" the commas inside
        // f(...) are at depth 1, so a is defined at the outer comma and b at the end.
        if (depth == 0 && angles <= 0 && text == ",") {
            Define(names, prefix + name, local ? NameKind::Local : NameKind::External);
            name.clear();
            initializing = false;
            continue;
        }
        if (initializing || depth > 0 || angles > 0)
            continue;
        if (text == "=" || text == "{") {
            initializing = true;
            continue;
        }
        if (IsName(head[t]))
            name = t > 0 && head[t - 1].text == "::" ? QString() : text; // Class::member is no new name
    }
    Define(names, prefix + name, local ? NameKind::Local : NameKind::External);
}

void AddDeclaration(QHash<QString, NameKind> &names, const Declaration &declaration, bool anonymous,
                    const QString &prefix)
{
    // Template heads and attributes are removed here; braceAt is corrected below by the number of
    // tokens removed.
    const QList<Token> head = WithoutPrefixes(declaration.head);
    if (head.isEmpty())
        return;
    const QString first = head.first().text;
    const NameKind ownKind = anonymous ? NameKind::Local : NameKind::External;
    if (declaration.macro) {
        // The macros of GoogleTest and Qt that define names at namespace scope, by what each
        // defines: GoogleTest's tests are classes named for the suite and the test.
        QStringList arguments{QString()};
        int depth = 0;
        // Drops the macro name, "(" and the closing ")", then splits on commas outside parentheses
        // and angle brackets, joining tokens without spaces. TEST(Tree, Grows) gives "Tree" and
        // "Grows", and so "Tree_Grows_Test". Macros not listed below define nothing.
        for (const Token &token : head.mid(2, head.size() - 3)) {
            depth += token.text == "(" || token.text == "<" ? 1 : token.text == ")" || token.text == ">" ? -1 : 0;
            if (token.text == "," && depth == 0)
                arguments << QString();
            else
                arguments.last() += token.text;
        }
        static const QSet<QString> tests{"TEST", "TEST_F", "TEST_P", "TYPED_TEST", "TYPED_TEST_P"};
        if (tests.contains(first) && arguments.size() >= 2)
            Define(names, prefix + arguments[0] + '_' + arguments[1] + "_Test", ownKind);
        else if (first.startsWith("INSTANTIATE_") && arguments.size() >= 2)
            Define(names, prefix + first + '(' + arguments[0] + ", " + arguments[1] + ')', NameKind::Local);
        else if (first == "TYPED_TEST_SUITE")
            Define(names, prefix + first + '(' + arguments[0] + ')', NameKind::Local);
        else if (first == "Q_DECLARE_METATYPE")
            Define(names, "QMetaTypeId<" + arguments[0] + '>', NameKind::Local);
        else if (first == "Q_DECLARE_TYPEINFO")
            Define(names, "QTypeInfo<" + arguments[0] + '>', NameKind::Local);
        else if (first == "Q_DECLARE_OPERATORS_FOR_FLAGS")
            Define(names, "operator|(" + arguments[0] + ')', NameKind::Local);
        else if (first.startsWith("Q_GLOBAL_STATIC") && arguments.size() >= 2)
            Define(names, prefix + arguments[1], NameKind::Local);
        else if (first == "Q_LOGGING_CATEGORY")
            Define(names, prefix + arguments[0], ownKind);
        return;
    }
    if (first == "using") {
        // Only an alias "using X = ..." defines a name; using-declarations and using-directives
        // add none.
        if (head.size() > 2 && head[1].word && head[2].text == "=")
            Define(names, prefix + head[1].text, NameKind::Local);
        return;
    }
    if (first == "static_assert" || first == "template" || first == "friend" || Contains(head, "operator"))
        return; // "template" without "<": an explicit instantiation
    // Takes the last name followed by the end, ')' or '['. "typedef int Id" gives Id, "typedef
    // void (*Fn)(int)" gives Fn and "typedef char Buf[4]" gives Buf.
    if (first == "typedef") {
        QString name;
        for (qsizetype t = 1; t < head.size(); ++t) {
            if (IsName(head[t]) && (t + 1 == head.size() || head[t + 1].text == ")" || head[t + 1].text == "["))
                name = head[t].text;
        }
        Define(names, prefix + name, NameKind::Local);
        return;
    }

    QStringList specifiers;
    qsizetype at = 0;
    // Collects the leading words up to a class key, such as "static" and "const" in "static const
    // struct Row".
    for (; at < head.size() && head[at].word && !IsClassKey(head[at].text); ++at)
        specifiers << head[at].text;
    if (at < head.size() && IsClassKey(head[at].text)) {
        // A class, struct, union or enum: defined here where the braces follow its name or
        // its base classes, else named by a declaration of it ("class Tree;") or of a
        // function or variable of its type ("struct stat Status() {", "struct stat info;").
        const bool isEnum = head[at].text == "enum";
        qsizetype name = at + 1;
        // With "enum class E" or "enum struct E", the name stands one token later.
        const bool scoped = isEnum && name < head.size() && (head[name].text == "class" || head[name].text == "struct");
        if (scoped)
            ++name;
        // Steps over alignas(...) and __attribute__((...)) between the key and the name.
        while (name + 1 < head.size() && (head[name].text == "alignas" || head[name].text == "__attribute__"))
            name = Matching(head, name + 1) + 1;
        if (name >= head.size() || !IsName(head[name]))
            return;
        if (name + 1 < head.size() && (head[name + 1].text == "<" || head[name + 1].text == "::"))
            return; // a specialisation, or a class of another
        // Without braces braceAt is the end of head, so a forward declaration ends up in ofItsOwn
        // with no braces and returns.
        const qsizetype braceAt =
            declaration.braces ? declaration.braceAt - (declaration.head.size() - head.size()) : head.size();
        // "struct stat info;" fails this test because "info" follows the name, so it goes on to
        // the function and variable path below.
        const bool ofItsOwn = name + 1 >= braceAt || head[name + 1].text == ":" || head[name + 1].text == "final";
        if (ofItsOwn) {
            if (!declaration.braces)
                return;
            Define(names, prefix + head[name].text, NameKind::Local);
            if (braceAt < head.size()) // struct Row {...} kRows[] = {...};
                AddVariables(names, head.mid(braceAt), specifiers, anonymous, prefix);
            // The enumerators of an unscoped enum enter the enclosing scope. In "enum Mode { A =
            // 1, B }" the first name of each comma-separated item is taken, giving A and B.
            if (isEnum && !scoped) {
                const QList<Token> &body = declaration.firstBraces;
                for (qsizetype t = 0; t < body.size(); ++t) {
                    if (IsName(body[t]) && (t == 0 || body[t - 1].text == ","))
                        Define(names, prefix + body[t].text, NameKind::Local);
                }
            }
            return;
        }
    }

    // A function: the name before the first parenthesis, ahead of any initializer.
    specifiers.clear();
    int templateArguments = 0;
    for (qsizetype t = 0; t < head.size(); ++t) {
        const QString &text = head[t].text;
        if (text == "<" || text == ">") {
            templateArguments += text == "<" ? 1 : -1;
            continue;
        }
        if (templateArguments > 0)
            continue; // std::function<int()>
        // An '=' before any '(' means this is no function, so the head is read as variables below.
        if (text == "=" || text == "{" || text == ";")
            break;
        if (text == "(") {
            if (t > 0 && IsName(head[t - 1])) {
                // A library finds these by their argument's type: each file's serves its own.
                static const QSet<QString> foundByArgument{"PrintTo", "qHash", "swap"};
                if (foundByArgument.contains(head[t - 1].text))
                    return;
                // "Tree::Grow(" and "~Tree(" define members of a class declared elsewhere, so no
                // new name is added.
                const bool member = t > 1 && (head[t - 2].text == "::" || head[t - 2].text == "~");
                if (!member)
                    Define(names, prefix + head[t - 1].text,
                           anonymous || specifiers.contains("static") ? NameKind::Local : NameKind::External);
                return;
            }
            // "void (*handler)(int)" declares the variable handler.
            if (t + 2 < head.size() && (head[t + 1].text == "*" || head[t + 1].text == "&") && IsName(head[t + 2])) {
                // A pointer to a function: a variable.
                const bool local =
                    anonymous || specifiers.contains("static") || (t + 3 < head.size() && head[t + 2].text == "const");
                Define(names, prefix + head[t + 2].text, local ? NameKind::Local : NameKind::External);
                return;
            }
        }
        if (head[t].word)
            specifiers << text;
    }

    // No function name stood before a parenthesis, so the declaration defines variables.
    AddVariables(names, head, specifiers, anonymous, prefix);
}

} // namespace

QHash<QString, NameKind> LocalNamesOf(const QString &text)
{
    const QList<Token> tokens = Tokens(text);
    // anonymous holds inside an unnamed namespace and in everything nested in it. prefix is the
    // qualifier, such as "a::b::", put before each name.
    struct Scope {
        bool anonymous = false;
        QString prefix;
    };
    QList<Scope> scopes{Scope()};
    QHash<QString, NameKind> names;
    for (qsizetype i = 0; i < tokens.size();) {
        const QString &token = tokens[i].text;
        const Scope scope = scopes.last();
        // The outermost scope is never popped, so a stray '}' leaves names at global scope.
        if (token == "}") {
            if (scopes.size() > 1)
                scopes.removeLast();
            ++i;
        } else if (token == ";") {
            ++i;
        } else if (token == "inline" && i + 1 < tokens.size() && tokens[i + 1].text == "namespace") {
            ++i;
        } else if (token == "namespace") {
            // "namespace a::b {" gives the prefix "a::b::"; an unnamed namespace keeps the prefix
            // and marks the scope anonymous.
            qsizetype j = i + 1;
            QString name;
            while (j < tokens.size() && (tokens[j].word || tokens[j].text == "::"))
                name += tokens[j++].text;
            if (j < tokens.size() && tokens[j].text == "{") {
                scopes.append({scope.anonymous || name.isEmpty(), scope.prefix + (name.isEmpty() ? "" : name + "::")});
                i = j + 1;
            } else {
                // An alias such as "namespace fs = std::filesystem;" stops at '=', so everything
                // up to its ';' is skipped.
                while (j < tokens.size() && tokens[j].text != ";")
                    ++j;
                i = j + 1; // an alias
            }
        } else if (token == "extern" && i + 2 < tokens.size() && tokens[i + 1].string && tokens[i + 2].text == "{") {
            scopes.append(scope);
            i += 3;
        } else {
            const qsizetype start = i;
            AddDeclaration(names, ReadDeclaration(tokens, i), scope.anonymous, scope.prefix);
            // Stepping one token when nothing was consumed keeps the loop moving forward.
            if (i == start)
                ++i;
        }
    }
    return names;
}

// Sources are compared only with others of the same target. A name defined External by two files
// is not reported, but Local in a.cpp and External in b.cpp gives "a.cpp and b.cpp both define
// Helper". Each pair follows the order of sources.
QStringList NameClashes(const QList<DefinedNames> &sources)
{
    QStringList clashes;
    QHash<QString, QList<const DefinedNames *>> byTarget;
    for (const DefinedNames &source : sources)
        byTarget[source.target] << &source;
    for (const QList<const DefinedNames *> &files : byTarget) {
        QHash<QString, QList<const DefinedNames *>> definers;
        for (const DefinedNames *file : files) {
            for (auto it = file->names.constBegin(); it != file->names.constEnd(); ++it)
                definers[it.key()] << file;
        }
        for (auto it = definers.constBegin(); it != definers.constEnd(); ++it) {
            const QList<const DefinedNames *> &which = it.value();
            for (qsizetype a = 0; a < which.size(); ++a) {
                for (qsizetype b = a + 1; b < which.size(); ++b) {
                    if (which[a]->names[it.key()] == NameKind::Local || which[b]->names[it.key()] == NameKind::Local)
                        clashes
                            << QStringLiteral("%1 and %2 both define %3").arg(which[a]->file, which[b]->file, it.key());
                }
            }
        }
    }
    // The sort gives a fixed order, since QHash iteration order varies between runs.
    clashes.sort();
    return clashes;
}
