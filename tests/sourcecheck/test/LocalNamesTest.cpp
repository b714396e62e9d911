// The names the check takes a source to define at namespace scope, and the clashes it finds
// between the sources of one library.
#include "LocalNames.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <string>

namespace {

// The names, "local NAME" or "external NAME", sorted and joined.
std::string Listed(const char *text)
{
    // Each name as its kind, a space and the name, so the kind is compared along with the name.
    QStringList listed;
    const QHash<QString, NameKind> names = LocalNamesOf(QString::fromUtf8(text));
    for (auto it = names.constBegin(); it != names.constEnd(); ++it)
        listed << (it.value() == NameKind::Local ? "local " : "external ") + it.key();
    // QHash has no fixed order, so the names are sorted; each case lists its own already sorted to
    // match.
    listed.sort();
    return listed.join(", ").toStdString();
}

// One case: what it shows, printed when it fails, the text, and the names in the sorted form
// Listed gives.
struct Source {
    const char *what;
    const char *text;
    QStringList names;
};

// Parameterised over kSources; it holds nothing of its own.
class LocalNamesOfSource : public ::testing::TestWithParam<Source>
{
};

TEST_P(LocalNamesOfSource, AreFound)
{
    EXPECT_EQ(Listed(GetParam().text), GetParam().names.join(", ").toStdString()) << GetParam().what;
}

// The cases expect: everything in an anonymous namespace local, overloads one name; at file scope,
// static names, const and constexpr variables, types, enumerators and enums local, while
// functions, plain variables, extern and inline ones are external, and kPointerToConst too, as
// only what it points to is const; member definitions, declarations, specialisations, operators
// and using lines name nothing; a named namespace prefixes its names, an anonymous one and extern
// "C" do not; TEST gives Suite_Name_Test; qHash and swap are left out.
const Source kSources[] = {
    {"all of an anonymous namespace, overloads as one name",
     "namespace {\n"
     "[[noreturn]] void Refuse(const QString &path) { throw 1; }\n"
     "QString NameOf(const Statement &s, int column = 0) { return {}; }\n"
     "QByteArray NameOf(const QByteArray &path) { return path; }\n"
     "struct Row { int a; };\n"
     "class Fixture : public ::testing::Test\n{\n};\n"
     "using Rows = std::vector<Row>;\n"
     "int counter;\n"
     "template <typename T> T Twice(T t) { return t + t; }\n"
     "} // namespace\n",
     {"local Fixture", "local NameOf", "local Refuse", "local Row", "local Rows", "local Twice", "local counter"}},
    {"file scope: static, constants and types local, the rest external",
     "static void Lone() {}\n"
     "static int lonely = 0;\n"
     "const int kLimit = 4;\n"
     "constexpr double kHue = 40, kLightness = 240;\n"
     "const char *const kNames[] = {\"a\", \"b\"};\n"
     "const char *kPointerToConst = \"x\";\n"
     "extern const int kShared;\n"
     "inline constexpr int kInline = 1;\n"
     "int Defined(int a) { return a; }\n"
     "QString g_text;\n"
     "std::function<qint64()> g_clock;\n"
     "struct Global { int x; };\n"
     "enum Plain { A, B = 3, C };\n"
     "enum class Scoped : int { D, E };\n",
     {"external Defined", "external g_clock", "external g_text", "external kInline", "external kPointerToConst",
      "external kShared", "local A", "local B", "local C", "local Global", "local Lone", "local Plain", "local Scoped",
      "local kHue", "local kLightness", "local kLimit", "local kNames", "local lonely"}},
    {"what names nothing new here: members, declarations, specialisations, operators",
     "void Tree::Load() {}\n"
     "Tree::Tree(int a) : m_a(a), m_b{a} { Load(); }\n"
     "const QString Tree::kName = QStringLiteral(\"x\");\n"
     "class Declared;\n"
     "template <> struct QMetaTypeId<Row> { int id; };\n"
     "bool operator==(const Row &a, const Row &b) { return a.a == b.a; }\n"
     "void PrintTo(const Row &row, std::ostream *out) {}\n"
     "using namespace std::chrono_literals;\n"
     "using std::swap;\n"
     "static_assert(sizeof(int) == 4);\n",
     {}},
    {"braces, parentheses and quotes that do not end a declaration",
     "namespace {\n"
     "// } a brace in a comment\n"
     "/* namespace { */\n"
     "const char *kOpen = \"{\";\n"
     "const char kBrace = '}';\n"
     "const char *kRaw = R\"x({\"raw\"})x\";\n"
     "#define BRACE }\n"
     "auto kLambda = [](int a) { return a; };\n"
     "struct stat Status(const std::optional<struct stat> &s) { return *s; }\n"
     "auto Trailing() -> std::vector<int> { return {}; }\n"
     "void (*g_handler)(int) = nullptr;\n"
     "const struct Step { int key; } kSteps[] = {{1}, {2}};\n"
     "}\n"
     "int After;\n",
     {"external After", "local Status", "local Step", "local Trailing", "local g_handler", "local kBrace",
      "local kLambda", "local kOpen", "local kRaw", "local kSteps"}},
    {"GoogleTest's tests: local in an anonymous namespace",
     "namespace {\n"
     "TEST_F(Suite, Local) { EXPECT_TRUE(true); }\n"
     "INSTANTIATE_TEST_SUITE_P(Each, Suite, ::testing::Values(1, 2));\n"
     "}\n"
     "TEST(Suite, Outside) {}\n",
     {"external Suite_Outside_Test", "local INSTANTIATE_TEST_SUITE_P(Each, Suite)", "local Suite_Local_Test"}},
    {"what Qt's macros define",
     "Q_DECLARE_METATYPE(QList<Row>)\n"
     "Q_DECLARE_TYPEINFO(Row, Q_PRIMITIVE_TYPE);\n"
     "Q_GLOBAL_STATIC(QMutex, g_lock)\n"
     "Q_LOGGING_CATEGORY(lcExport, \"maltwright.export\")\n"
     "static int After = 0;\n",
     {"external lcExport", "local After", "local QMetaTypeId<QList<Row>>", "local QTypeInfo<Row>", "local g_lock"}},
    {"named namespaces qualify, anonymous ones do not",
     "namespace mw {\n"
     "namespace {\n"
     "int Inner();\n"
     "}\n"
     "int Outer();\n"
     "} // namespace mw\n"
     "extern \"C\" {\n"
     "static int CStyle(int);\n"
     "}\n",
     {"external mw::Outer", "local CStyle", "local mw::Inner"}},
    {"names in comments, strings and bodies are none; the functions found by their argument's type are left out",
     "// static int Commented();\n"
     "/* static int Blocked(); */\n"
     "static const char *kText = \"static int Quoted();\";\n"
     "static void Outer()\n{\n    static int inner = 0;\n    struct Local {};\n}\n"
     "namespace {\n"
     "size_t qHash(const Row &row, size_t seed) { return seed; }\n"
     "void swap(Row &a, Row &b) {}\n"
     "}\n",
     {"local Outer", "local kText"}},
};

// AreFound runs once for each case of kSources, in its order.
INSTANTIATE_TEST_SUITE_P(Kinds, LocalNamesOfSource, ::testing::ValuesIn(kSources));

// Within mw_library A and B both define the local NameOf, and D's local Helper meets C's external
// one; two external Shared are no clash, nor is E's NameOf of mw_shell.
TEST(NameClashes, ALocalNameClashesWithinItsLibraryOnly)
{
    // Each source is its path, its target and its names with their kind, given here without
    // parsing any text.
    const QList<DefinedNames> sources{
        {"library/A.cpp", "mw_library", {{"NameOf", NameKind::Local}, {"Shared", NameKind::External}}},
        {"library/B.cpp", "mw_library", {{"NameOf", NameKind::Local}, {"Shared", NameKind::External}}},
        {"library/C.cpp", "mw_library", {{"Helper", NameKind::External}}},
        {"library/D.cpp", "mw_library", {{"Helper", NameKind::Local}}},
        {"shell/E.cpp", "mw_shell", {{"NameOf", NameKind::Local}}},
    };
    // One line per clash, naming the two files in the order of the sources.
    EXPECT_EQ(NameClashes(sources).join('\n').toStdString(),
              "library/A.cpp and library/B.cpp both define NameOf\nlibrary/C.cpp and library/D.cpp both define Helper");
}

// sameTarget puts the second text in the first's target lib rather than other; clash is whether
// exactly one clash is expected.
struct ClashCase {
    const char *what;
    QString first;
    QString second;
    bool sameTarget;
    bool clash;
};

// Unlike NameClashes above, these cases run real text through LocalNamesOf first, so the two are
// checked together.
TEST(LocalNames, TwoFilesOfOneTargetClashWhereOneOfThemIsLocal)
{
    // Overloads of a local name clash, since a name counts once whatever its parameters, while two
    // external overloads do not; a static Count in namespaces a and b is two names, as a named
    // namespace qualifies its names.
    const QList<ClashCase> cases{
        {"overloads of a local name in two files", "namespace {\nvoid NameOf(int) {}\n}\n",
         "namespace {\nQString NameOf(const QString &) { return {}; }\n}\n", true, true},
        {"a static function beside an external one", "static int Count() { return 1; }\n",
         "int Count(int a) { return a; }\n", true, true},
        {"one static variable in two files", "static int s_depth = 0;\n", "static int s_depth = 1;\n", true, true},
        {"one type in two files", "struct Row {};\n", "namespace {\nstruct Row { int a; };\n}\n", true, true},
        {"two external overloads", "int Count(int a) { return a; }\n", "int Count(double a) { return 1; }\n", true,
         false},
        {"one local name in two targets", "static int Count() { return 1; }\n", "static int Count() { return 2; }\n",
         false, false},
        {"one name in two namespaces", "namespace a {\nstatic int Count() { return 1; }\n}\n",
         "namespace b {\nstatic int Count() { return 1; }\n}\n", true, false},
    };
    for (const ClashCase &c : cases) {
        // one.cpp is always in lib; two.cpp in lib or another target as the case says.
        const QList<DefinedNames> sources{{"one.cpp", "lib", LocalNamesOf(c.first)},
                                          {"two.cpp", c.sameTarget ? "lib" : "other", LocalNamesOf(c.second)}};
        const QStringList clashes = NameClashes(sources);
        EXPECT_EQ(clashes.size(), c.clash ? 1 : 0) << c.what << ": " << clashes.join("; ").toStdString();
        // The text is checked only when a clash was found, so first() is never called on an empty
        // list after the count above has failed.
        if (c.clash && !clashes.isEmpty()) {
            EXPECT_TRUE(clashes.first().startsWith("one.cpp and two.cpp both define")) << c.what;
        }
    }
}

} // namespace
