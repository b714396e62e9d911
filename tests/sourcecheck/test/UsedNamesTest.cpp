/*
 * Tests of the rule that a file includes the header of each library class it names, against a Qt
 * of a few classes written into a temporary folder. The first test runs a table of file texts and
 * the lines they reach through MissingIncludes. The second checks which lines
 * ReachedLines::Anywhere finds through a project header and a build folder header.
 */
#include "UsedNames.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace {

// A Qt of a few classes: QFile derives from QIODevice, which derives from QObject;
// QTextStreamFunction shares QTextStream's file; QStringLiteral is a macro.
class UsedNames : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString core = m_dir.filePath("qt/QtCore");
        // QIODevice's base sits between #ifdef and #endif, and QFile reaches QObject only through
        // QFileDevice and QIODevice.
        const QList<std::pair<QString, QByteArray>> headers{
            {"QObject", "class Q_CORE_EXPORT QObject\n{\n};\n"},
            {"QIODevice", "class Q_CORE_EXPORT QIODevice\n#ifdef QT_NO_QOBJECT\n#else\n    : public QObject\n#endif\n{\n};\n"},
            {"QFile", "class Q_CORE_EXPORT QFile : public QFileDevice\n{\n};\n"},
            {"QFileDevice", "class Q_CORE_EXPORT QFileDevice : public QIODevice\n{\n};\n"},
            {"QTextStream", "class Q_CORE_EXPORT QTextStream\n{\n};\ntypedef QTextStream &(*QTextStreamFunction)(QTextStream &);\n"},
            {"QTextStreamFunction", ""},
            {"QStringLiteral", "#define QStringLiteral(str) QString(str)\n"},
            {"QString", "class Q_CORE_EXPORT QString\n{\n};\n"},
        };
        for (const auto &[name, text] : headers) {
            // Each class header is a file of one include line naming a lower-case .h;
            // QTextStreamFunction's names QTextStream's file.
            const QByteArray file = name == "QTextStreamFunction" ? "qtextstream.h" : name.toLower().toUtf8() + ".h";
            WriteFile(core + '/' + name, "#include \"" + file + "\"\n");
            // An empty text writes no .h, which keeps qtextstream.h, written by QTextStream's
            // entry before it, from being emptied.
            if (!text.isEmpty())
                WriteFile(core + '/' + file, text);
        }
    }

    QStringList Missing(const QByteArray &text, const QSet<QString> &included) const
    {
        // QtHeaderDirs is given both folders and chooses among them, as Check gives it every
        // include folder.
        const LibraryNames names(QtHeaderDirs({m_dir.filePath("qt"), m_dir.filePath("qt/QtCore")}));
        return MissingIncludes("f.cpp", QString::fromUtf8(text), included, names);
    }

    QTemporaryDir m_dir;
};

// missing holds the expected lines sorted, as the results are sorted before they are compared.
struct RuleCase {
    const char *what;
    QByteArray text;
    QSet<QString> included;
    QStringList missing;
};

TEST_F(UsedNames, AFileIncludesTheHeaderOfEachLibraryClassItNames)
{
    // By the table, <QtCore/QFile> and <QTextStream> count for QFile and QTextStreamFunction. A
    // header gives its classes' bases but not the classes deriving from them. A standard name
    // counts only after std:: itself, and std::nullopt adds no second line for <optional>.
    const QList<RuleCase> cases{
        {"a class without its header", "void Save(QFile &file);\n", {"<QString>"},
         {"f.cpp uses QFile without #include <QFile>"}},
        {"a class with its header", "void Save(QFile &file);\n", {"<QFile>"}, {}},
        {"through its module's folder", "QFile file;\n", {"<QtCore/QFile>"}, {}},
        {"a header of the same file", "QTextStreamFunction f;\n", {"<QTextStream>"}, {}},
        {"a class's header gives those it derives from", "QObject *o; QIODevice *d;\n", {"<QFile>"}, {}},
        {"but not those deriving from it", "QFile *f;\n", {"<QObject>"}, {"f.cpp uses QFile without #include <QFile>"}},
        {"a macro is no class", "auto s = QStringLiteral(\"x\");\n", {}, {}},
        {"a class it declares itself", "class QFile;\nvoid Save(QFile *file);\n", {}, {}},
        {"comments and strings are no use", "// QFile\nconst char *k = \"QFile\";\n", {}, {}},
        {"a member of that name is none", "x.QFile = 1; p->QFile = 2; Mw::QFile y;\n", {}, {}},
        {"a word unknown to Qt", "QSomethingElse x;\n", {}, {}},
        {"standard names by the table", "std::optional<int> a; std::unique_ptr<int> b; std::vector<int> c;\n",
         {"<vector>"},
         {"f.cpp uses std::optional without #include <optional>", "f.cpp uses std::unique_ptr without #include <memory>"}},
        {"a standard name of another namespace", "mw::std::optional<int> a;\n", {}, {}},
        {"each header once", "QFile a; QFile b; std::optional<int> c; std::nullopt;\n", {},
         {"f.cpp uses QFile without #include <QFile>", "f.cpp uses std::optional without #include <optional>"}},
    };
    for (const RuleCase &c : cases) {
        QStringList missing = Missing(c.text, c.included);
        missing.sort();
        EXPECT_EQ(missing.join("; ").toStdString(), c.missing.join("; ").toStdString()) << c.what;
    }
}

// With Anywhere, Store.cpp reaches Store.h's <QFile> after its code and inside #if, and its own
// <optional> after its code, but not <QTextStream> of the build folder's ui_Form.h.
TEST_F(UsedNames, AFileReachesAllIncludesOfItsProjectHeadersButNotOfOthers)
{
    const QString source = m_dir.filePath("src"), build = m_dir.filePath("src/build");
    WriteFile(source + "/lib/Store.h", "#pragma once\n#include <QString>\nclass Store;\n#if 1\n#include <QFile>\n#endif\n");
    WriteFile(build + "/ui_Form.h", "#include <QTextStream>\n");
    WriteFile(source + "/lib/Store.cpp", "#include \"lib/Store.h\"\n#include \"ui_Form.h\"\nint x;\n#include <optional>\n");
    ReachedLines included(source, build, ReachedLines::Anywhere);
    const IncludeSearch search({}, {source, build});
    EXPECT_EQ(included.Of(source + "/lib/Store.cpp", search),
              (QSet<QString>{ProjectLine(source + "/lib/Store.h"), "\"ui_Form.h\"", "<optional>", "<QString>", "<QFile>"}));
}

} // namespace
