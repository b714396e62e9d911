// The #include lines a file opens with, on which the check lets a parse start from a
// precompiled header.
#include "IncludeLines.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace {

// Writes text into a new numbered file of a temporary folder that all calls share, and gives the
// lines IncludePrefix finds in it, joined by spaces.
std::string PrefixOf(const QByteArray &text)
{
    static QTemporaryDir dir;
    static int count = 0;
    const QString path = dir.filePath(QString::number(++count) + ".h");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    QStringList lines;
    for (const Include &include : IncludePrefix(path))
        lines << include.Line();
    return lines.join(' ').toStdString();
}

TEST(IncludePrefix, HoldsTheIncludesBeforeAnythingButComments)
{
    EXPECT_EQ(PrefixOf("#pragma once\n// A header.\n/* more\n   words */\n#include \"library/Tree.h\"\n\n"
                       "#include <QString> // the text\n#include <vector>\nclass Tree;\n#include <QList>\n"),
              "\"library/Tree.h\" <QString> <vector>");
}

TEST(IncludePrefix, EndsAtAMacroOrACondition)
{
    EXPECT_EQ(PrefixOf("#include <QString>\n#define QT_NO_CAST\n#include <QList>\n"), "<QString>");
    EXPECT_EQ(PrefixOf("#include <QString>\n#if defined(X)\n#include <QList>\n#endif\n"), "<QString>");
    EXPECT_EQ(PrefixOf("int before;\n#include <QString>\n"), "");
}

} // namespace
