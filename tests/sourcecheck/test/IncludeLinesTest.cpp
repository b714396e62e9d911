/*
 * Tests of ReachedLines and IncludeSearch on files written into a temporary folder: which include
 * lines a source reaches through the project's headers, and in which folder a quoted or angled
 * line is found.
 */
#include "IncludeLines.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace {

// Tree.cpp reaches the opening lines of Tree.h and of Node.h, which includes Tree.h back. It does
// not reach Tree.h's <QFile> after its class declaration, Tree.cpp's own <QDir> after its code, or
// the <QWidget> of the build folder's ui_Form.h.
TEST(IncludeLines, AFileReachesThePrefixesOfTheProjectHeadersInItsPrefix)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("src"), build = dir.filePath("src/build"), qt = dir.filePath("qt");
    WriteFile(qt + "/QString", "#include \"qstring.h\"\n");
    WriteFile(qt + "/QFile", "#include \"qfile.h\"\n");
    WriteFile(source + "/lib/Tree.h", "#pragma once\n#include \"lib/Node.h\"\n#include <QString>\nclass Tree;\n#include <QFile>\n");
    WriteFile(source + "/lib/Node.h", "#pragma once\n#include <vector>\n#include \"lib/Tree.h\"\n");
    WriteFile(build + "/ui_Form.h", "#include <QWidget>\n");
    WriteFile(source + "/lib/Tree.cpp", "#include \"lib/Tree.h\"\n#include \"ui_Form.h\"\n\nint x;\n#include <QDir>\n");
    ReachedLines reached(source, build);
    const IncludeSearch search({}, {source, build, qt});
    EXPECT_EQ(reached.Of(source + "/lib/Tree.cpp", search),
              (QSet<QString>{ProjectLine(source + "/lib/Tree.h"), ProjectLine(source + "/lib/Node.h"), "<vector>",
                             "<QString>", "\"ui_Form.h\""}));
    EXPECT_TRUE(IsProjectLine(ProjectLine(source + "/lib/Tree.h")));
    // The build folder lies inside the source folder, yet its header stays a plain quoted line,
    // not a project line.
    EXPECT_FALSE(IsProjectLine("\"ui_Form.h\""));
}

TEST(IncludeLines, TheSearchFindsQuotedLinesBesideTheFileFirst)
{
    QTemporaryDir dir;
    WriteFile(dir.filePath("a/Near.h"), "");
    WriteFile(dir.filePath("quote/Near.h"), "");
    WriteFile(dir.filePath("quote/Quoted.h"), "");
    WriteFile(dir.filePath("inc/Near.h"), "");
    const IncludeSearch search({dir.filePath("quote")}, {dir.filePath("inc")});
    const QString from = dir.filePath("a/File.cpp");
    EXPECT_EQ(search.Find(from, {false, "Near.h"}), dir.filePath("a/Near.h"));
    EXPECT_EQ(search.Find(from, {true, "Near.h"}), dir.filePath("inc/Near.h"));
    EXPECT_EQ(search.Find(from, {false, "Quoted.h"}), dir.filePath("quote/Quoted.h"));
    // An angled line is never looked for in the quote folders, so none is found.
    EXPECT_EQ(search.Find(from, {true, "Quoted.h"}), QString());
}

} // namespace
