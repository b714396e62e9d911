// Command texts: the parser on its own, the queue that waits for modal windows, and a
// seeded fuzz run of random and mutated texts through both.
#include "QStringPrinter.h"
#include "ScriptedMessages.h"

#include "shell/CommandChannel.h"
#include "shell/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>

static void PrintTo(const ChannelCommand &c, std::ostream *os)
{
    *os << c.Verb.toStdString() << '(' << c.Parameters.join(QStringLiteral("|")).toStdString() << ')';
}

namespace {

ChannelCommand Cmd(const char *verb, QStringList parameters = {})
{
    return ChannelCommand{QLatin1String(verb), parameters};
}

TEST(CommandText, ParsesVerbsAndParameters)
{
    struct Case {
        QString Text;
        QList<ChannelCommand> Expected;
    };
    const Case cases[] = {
        {"[IMPORT(a.mwr, b.mwr)]", {Cmd("IMPORT", {"a.mwr", "b.mwr"})}},
        // Letter case of parameters stays; verbs are upper-cased and trimmed.
        {" [ import( /Home/Me/Stout.MWR ,/tmp/x.mwr )] ", {Cmd("IMPORT", {"/Home/Me/Stout.MWR", "/tmp/x.mwr"})}},
        {"[IMPORT(a.mwr)][ACTIVATE]", {Cmd("IMPORT", {"a.mwr"}), Cmd("ACTIVATE")}},
        {"Activate", {Cmd("ACTIVATE")}},
        {"OPEN[Import(x)]", {Cmd("OPEN"), Cmd("IMPORT", {"x"})}},
        {"", {}},
        {"   \t ", {}},
        {QStringLiteral("  ") + QChar(0) + QStringLiteral("[IMPORT(a)]"), {}},
        {QStringLiteral("[ACTIVATE]") + QChar(0) + QStringLiteral("[IMPORT(a)]"), {Cmd("ACTIVATE")}},
        {"[][  ]", {Cmd(""), Cmd("")}},
        {" [ [", {}}, // brackets alone hold no command
        // A blank before the parenthesis is the split point.
        {"[IMPORT (a.mwr)]", {Cmd("IMPORT", {"(a.mwr"})}},
        {"[IMPORT a.mwr]", {Cmd("IMPORT", {"a.mwr"})}},
        {"[IMPORT()]", {Cmd("IMPORT")}},
        {"[IMPORT(a,,b)]", {Cmd("IMPORT", {"a", "", "b"})}},
        // Quotes keep commas and brackets inside a path; they stay for the import to remove.
        {"[IMPORT(\"/m/Ales, Lagers [2024]/a.mwr\", b.mwr)]",
         {Cmd("IMPORT", {"\"/m/Ales, Lagers [2024]/a.mwr\"", "b.mwr"})}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ParseCommandText(c.Text), c.Expected) << c.Text.toStdString();
}

TEST(CommandText, TextOfASecondStartComesBackAsTheSamePaths)
{
    const QStringList paths = {"/home/me/My Recipes (old), [2024]/Stout.MWR", "/tmp/a b.mwr", "/x/Ümlaut.mwr"};
    const QList<ChannelCommand> parsed = ParseCommandText(CommandTextFor(paths));
    ASSERT_EQ(parsed.size(), 1);
    EXPECT_EQ(parsed[0].Verb, QStringLiteral("IMPORT"));
    QStringList bare;
    for (const QString &p : parsed[0].Parameters)
        bare << p.mid(1, p.size() - 2);
    EXPECT_EQ(bare, paths);
    EXPECT_EQ(ParseCommandText(CommandTextFor({})), QList<ChannelCommand>{Cmd("ACTIVATE")});
}

class CommandQueueTest : public ::testing::Test
{
protected:
    CommandQueueTest() : instance(dir.filePath(QStringLiteral("test.socket")))
    {
        for (const char *name : {"a.mwr", "b.mwr", "Stout.MWR"}) {
            QFile f(dir.filePath(QLatin1String(name)));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        }
        instance.Ready = [this] { return ready; };
        QObject::connect(&instance, &SingleInstance::ActivateRequested, [this] { ++activations; });
        QObject::connect(&instance, &SingleInstance::ImportRequested, [this](const QString &p) { imported << p; });
    }
    QString File(const char *name) const { return dir.filePath(QLatin1String(name)); }

    QTemporaryDir dir;
    SingleInstance instance;
    bool ready = true;
    int activations = 0;
    QStringList imported;
};

TEST_F(CommandQueueTest, ImportsWaitForModalWindowsAndRunInOrder)
{
    ready = false;
    instance.Receive(QStringLiteral("[IMPORT(%1, %2)][ACTIVATE]").arg(File("a.mwr"), File("b.mwr")));
    instance.Receive(QStringLiteral("[import(\"%1\")]").arg(File("Stout.MWR")));
    EXPECT_EQ(activations, 2);               // at once, modal window or not
    EXPECT_EQ(instance.QueuedCommands(), 2); // ACTIVATE is never queued
    instance.RunQueue();
    EXPECT_TRUE(imported.isEmpty());

    ready = true;
    instance.RunQueue();
    EXPECT_EQ(imported, (QStringList{File("a.mwr"), File("b.mwr"), File("Stout.MWR")}));
    EXPECT_EQ(instance.QueuedCommands(), 0);
}

TEST_F(CommandQueueTest, BlankTextsDoNothingAndOtherVerbsAreIgnored)
{
    instance.Receive(QStringLiteral("   "));
    instance.Receive(QString());
    instance.Receive(QStringLiteral(" [ [")); // no command in it
    EXPECT_EQ(activations, 0);
    EXPECT_EQ(instance.QueuedCommands(), 0);
    instance.Receive(QStringLiteral("[OPEN(%1)]").arg(File("a.mwr")));
    instance.RunQueue();
    EXPECT_EQ(activations, 1);
    EXPECT_TRUE(imported.isEmpty());
}

// The paths of one batch that name no file are reported together, in one box, each once.
TEST_F(CommandQueueTest, PathsThatNameNoFileAreReported)
{
    // Letter case counts: STOUT.MWR is not Stout.MWR.
    const QString wrongCase = File("STOUT.MWR");
    ScriptedMessages boxes;
    boxes.expect(
        QStringLiteral("An error occurred trying to import 2 files:\n  %1\n  %2\nThese files could not be found.")
            .arg(wrongCase, File("none.mwr")),
        vbOK, QStringLiteral("Invalid Import File"));
    instance.Receive(QStringLiteral("[IMPORT(%1,\"%2\",%3)]").arg(wrongCase, File("none.mwr"), File("b.mwr")));
    instance.Receive(QStringLiteral("[IMPORT(%1)]").arg(wrongCase));
    instance.RunQueue();
    EXPECT_EQ(imported, QStringList{File("b.mwr")});

    // One alone is said as one.
    boxes.expect(QStringLiteral("An error occurred trying to import a file:\n  %1\nThis file could not be found.")
                     .arg(File("none.mwr")),
                 vbOK, QStringLiteral("Invalid Import File"));
    instance.Receive(QStringLiteral("[IMPORT(\"%1\", %2)]").arg(File("none.mwr"), File("a.mwr")));
    instance.RunQueue();
    EXPECT_EQ(imported, (QStringList{File("b.mwr"), File("a.mwr")}));
}

// A peer that sends imports faster than they run (here while a modal window is open)
// fills the queue only up to its bounds, in paths and in characters; each text past them
// is refused whole and does nothing. The batch that runs then reports its missing files
// in one box, naming the first few, and the queue takes texts again.
TEST_F(CommandQueueTest, WhatWaitsIsBoundedAndABatchReportsItsMissingFilesInOneBox)
{
    QStringList many;
    for (int i = 0; i < 2000; ++i)
        many << QStringLiteral("/no/such/file%1.mwr").arg(i);
    const struct {
        const char *what;
        QString text;
        int fitting; // texts that fit
    } floods[] = {
        {"many short paths", QStringLiteral("[IMPORT(%1)]").arg(many.join(QLatin1Char(','))),
         SingleInstance::MaxQueuedPaths / 2000},
        {"one long path", QStringLiteral("[IMPORT(/%1)]").arg(QString(60000, QLatin1Char('x'))),
         int(SingleInstance::MaxQueuedChars / 60001)},
    };
    for (const auto &flood : floods) {
        SCOPED_TRACE(flood.what);
        ready = false;
        activations = 0;
        int taken = 0;
        for (int i = 0; i < 30; ++i)
            taken += instance.Receive(flood.text) ? 1 : 0;
        EXPECT_EQ(taken, flood.fitting);
        EXPECT_EQ(activations, taken);
        EXPECT_LE(instance.QueuedPaths(), SingleInstance::MaxQueuedPaths);
        EXPECT_LE(instance.QueuedChars(), SingleInstance::MaxQueuedChars);
        EXPECT_TRUE(instance.Receive(QStringLiteral("[ACTIVATE]"))); // activation takes no room

        QStringList shown;
        const MessageResponder previous = SetMessageResponder([&](const MessageRequest &r) {
            EXPECT_EQ(r.title, QStringLiteral("Invalid Import File"));
            shown << r.text;
            return int(vbOK);
        });
        ready = true;
        instance.RunQueue();
        SetMessageResponder(previous);
        ASSERT_EQ(shown.size(), 1);
        EXPECT_LT(shown[0].size(), 4000);
        EXPECT_EQ(instance.QueuedPaths(), 0);
        EXPECT_EQ(instance.QueuedChars(), 0);
        EXPECT_TRUE(imported.isEmpty());
    }
    EXPECT_TRUE(instance.Receive(QStringLiteral("[IMPORT(%1)]").arg(File("a.mwr"))));
    instance.RunQueue();
    EXPECT_EQ(imported, QStringList{File("a.mwr")});
}

// The box names at most the first ten files, each once and shortened, in printable text.
TEST(MissingFilesBox, NamesTheFirstTenEachOnceInPrintableText)
{
    QStringList paths;
    for (int i = 0; i < 30; ++i)
        paths << QStringLiteral("/no/f%1.mwr").arg(i % 12);
    paths << QStringLiteral("\"/no/bell\a.mwr\"") << QLatin1Char('/') + QString(400, QLatin1Char('y'));
    ScriptedMessages boxes;
    QString expected = QStringLiteral("An error occurred trying to import 14 files:\n");
    for (int i = 0; i < 10; ++i)
        expected += QStringLiteral("  /no/f%1.mwr\n").arg(i);
    expected += QStringLiteral("  ... and 4 more\nThese files could not be found.");
    boxes.expect(expected, vbOK, QStringLiteral("Invalid Import File"));
    ReportMissingImportFiles(paths);

    boxes.expect(QStringLiteral("An error occurred trying to import 2 files:\n  /no/bell%1.mwr\n  /%2...\n"
                                "These files could not be found.")
                     .arg(QChar(0xFFFD), QString(296, QLatin1Char('y'))),
                 vbOK, QStringLiteral("Invalid Import File"));
    ReportMissingImportFiles(paths.mid(30));
}

// A second start quotes each path so that it reads back whole, whatever it holds: a
// double quote before a comma or a bracket once split one path into two.
TEST_F(CommandQueueTest, PathsWithQuotesCommasAndBracketsArriveWhole)
{
    const QStringList names = {"a\",c.mwr", "b\"[1].mwr", "x\"\",y.mwr", "\"q\".mwr", "e\")].mwr", "Stout.MWR"};
    QStringList paths;
    for (const QString &name : names) {
        paths << dir.filePath(name);
        QFile f(paths.last());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
    }
    instance.Receive(CommandTextFor(paths));
    instance.RunQueue();
    EXPECT_EQ(imported, paths);
}

TEST_F(CommandQueueTest, FuzzedTextsNeverCrashAndImportOnlyFiles)
{
    QRandomGenerator rng(20240518);
    const QStringList seeds = {
        QStringLiteral("[IMPORT(%1, %2)]").arg(File("a.mwr"), File("b.mwr")),
        QStringLiteral("[ACTIVATE][IMPORT(\"%1\")]").arg(File("Stout.MWR")),
        QStringLiteral("import %1").arg(File("a.mwr")),
        QStringLiteral("[IMPORT(\"a,b\"][x(\"]"),
    };
    const QString alphabet = QStringLiteral("[](),\" \taAiI/.éM") + QChar(0xD800) + QChar(0);
    int reported = 0;
    const MessageResponder previous = SetMessageResponder([&](const MessageRequest &r) {
        EXPECT_EQ(r.title, QStringLiteral("Invalid Import File"));
        ++reported;
        return int(vbOK);
    });
    for (int i = 0; i < 10000; ++i) {
        QString text;
        if (i % 2 == 0) {
            const int length = rng.bounded(40);
            for (int k = 0; k < length; ++k)
                text += alphabet[rng.bounded(int(alphabet.size()))];
        } else {
            text = seeds[rng.bounded(int(seeds.size()))];
            for (int k = rng.bounded(1, 5); k > 0 && !text.isEmpty(); --k) {
                const int at = rng.bounded(int(text.size()));
                switch (rng.bounded(3)) {
                case 0:
                    text.remove(at, rng.bounded(1, 4));
                    break;
                case 1:
                    text.insert(at, alphabet[rng.bounded(int(alphabet.size()))]);
                    break;
                default:
                    text[at] = alphabet[rng.bounded(int(alphabet.size()))];
                    break;
                }
            }
        }
        for (const ChannelCommand &c : ParseCommandText(text)) {
            EXPECT_EQ(c.Verb, c.Verb.trimmed().toUpper());
            for (const QString &p : c.Parameters)
                EXPECT_EQ(p, p.trimmed());
        }
        instance.Receive(text);
        instance.RunQueue();
    }
    SetMessageResponder(previous);
    for (const QString &p : imported)
        EXPECT_TRUE(QFileInfo(p).isFile()) << p.toStdString();
    EXPECT_GT(imported.size(), 0);
    EXPECT_GT(reported, 0);
}

} // namespace
