/*
 * Tests of the precompiled header plan on a small library whose sources open with the standard
 * library's headers in different ways. The fixture batches every source in one target with one
 * clang++ command. Planned then goes the way Check does: CheckSteps, a HeaderGraph of the library
 * lines, PlanPrecompiledHeaders and StandForFirstHeaders. The tests walk each step's header and
 * its parents, and compare two plans of the same sources.
 */
#include "BatchedSources.h"
#include "CheckStep.h"
#include "HeaderGraph.h"
#include "PchPlan.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace {

// Sources of one library that open with the standard library's headers in several ways,
// planned as the check plans them.
class PchPlan : public ::testing::Test
{
protected:
    // A step's pch and a header's parent index headers, negative for none.
    struct Plan {
        QList<CheckStep> steps;
        QList<PrecompiledHeader> headers;
    };

    void SetUp() override
    {
        const QByteArray common = "#include <vector>\n#include <map>\n#include <string>\n#include <functional>\n";
        // Six sources open with the same four lines, so that a header is planned for them: the
        // first test asserts Plain0 gets one.
        for (int n = 0; n < 6; ++n)
            AddSource(QString("lib/Plain%1.cpp").arg(n), common + "int plain" + QByteArray::number(n) + ";\n");
        // Includes <vector> after its code: no header holding it may come before it.
        AddSource("lib/Late.cpp", "#include <map>\n#include <string>\n#include <functional>\nint late;\n#include <vector>\n");
        // After a condition: the prefix ends there.
        AddSource("lib/Guarded.cpp", "#include <map>\n#if 1\n#include <vector>\n#include <string>\n#endif\nint g;\n");
        // Through its own header, which opens with them.
        WriteFile(Path("lib/Uses.h"), "#pragma once\n" + common + "int Use();\n");
        AddSource("lib/Uses.cpp", "#include \"lib/Uses.h\"\n#include <set>\nint Use() { return 1; }\n");
        // Its header includes less than it does.
        WriteFile(Path("lib/Less.h"), "#pragma once\n#include <map>\nint Less();\n");
        AddSource("lib/Less.cpp", "#include \"lib/Less.h\"\n" + common + "int Less() { return 1; }\n");
        AddSource("lib/Nothing.cpp", "int nothing;\n");
    }

    QString Path(const QString &relative) const { return m_dir.filePath("src/" + relative); }

    void AddSource(const QString &relative, const QByteArray &text)
    {
        WriteFile(Path(relative), text);
        // Every source gets the same command and target; -I src lets "lib/Uses.h" be found.
        m_batched.append({Path(relative), "lib", ParseCompileCommand("clang++ -std=c++20 -I " + m_dir.filePath("src"))});
    }

    Plan Planned()
    {
        const QString build = m_dir.filePath("src/build");
        const QString checkDir = build + "/sources-alone";
        QDir().mkpath(checkDir);
        ReachedLines reached(m_dir.filePath("src"), build);
        Plan plan{CheckSteps(m_batched, m_dir.filePath("src"), checkDir, reached), {}};
        HeaderGraph graph;
        QString error;
        // The first step's command stands for all, as every source here has the same one, where
        // Check merges them with GraphCommand.
        EXPECT_TRUE(graph.Build(plan.steps.first().command.words, LibraryLines(plan.steps), checkDir, error)) << error.toStdString();
        plan.headers = PlanPrecompiledHeaders(plan.steps, graph, reached, build, 24);
        // 24 and 1000 * 1000 are the values Check passes as kMostHeaders and kParseCost.
        StandForFirstHeaders(plan.steps, plan.headers, 1000 * 1000);
        return plan;
    }

    // The step of a file, or null when it has none, as for a header a source stands for; the
    // pointer lives as long as the plan.
    const CheckStep *Step(const Plan &plan, const QString &relative) const
    {
        for (const CheckStep &step : plan.steps) {
            if (step.file == Path(relative))
                return &step;
        }
        return nullptr;
    }

    QTemporaryDir m_dir;
    QList<BatchedSource> m_batched;
};

TEST_F(PchPlan, AParseStartsOnlyFromLinesTheFileItselfOpensWith)
{
    const Plan plan = Planned();
    ASSERT_FALSE(plan.headers.isEmpty());
    for (const CheckStep &step : plan.steps) {
        // Follows the step's header and each parent until the negative index; every line of any of
        // them must be one the file opens with.
        for (int h = step.pch; h >= 0; h = plan.headers[h].parent) {
            for (const QString &line : plan.headers[h].lines)
                EXPECT_TRUE(step.pchLines.contains(line)) << step.file.toStdString() << " after " << line.toStdString();
        }
    }
    ASSERT_NE(Step(plan, "lib/Plain0.cpp"), nullptr);
    EXPECT_GE(Step(plan, "lib/Plain0.cpp")->pch, 0);
    // Late.cpp includes <vector> after its code, and Guarded.cpp its <vector> and <string> after
    // #if, so no header it starts from may hold them.
    const QList<std::pair<QString, QString>> never{
        {"lib/Late.cpp", "<vector>"}, {"lib/Guarded.cpp", "<vector>"}, {"lib/Guarded.cpp", "<string>"}};
    for (const auto &[file, line] : never) {
        const CheckStep *step = Step(plan, file);
        ASSERT_NE(step, nullptr) << file.toStdString();
        EXPECT_TRUE(step->pch < 0 || !plan.headers[step->pch].lines.contains(line)) << file.toStdString();
    }
    EXPECT_LT(Step(plan, "lib/Nothing.cpp")->pch, 0);
}

TEST_F(PchPlan, ASourceStandsForItsHeaderOnlyAfterLinesTheHeaderOpensWith)
{
    const Plan plan = Planned();
    // Uses.h opens with all the source's shared lines: the source's parse checks it.
    EXPECT_EQ(Step(plan, "lib/Uses.h"), nullptr);
    const CheckStep *less = Step(plan, "lib/Less.cpp");
    ASSERT_NE(less, nullptr);
    // Less.h opens only with <map>, so if Less.cpp stands for it, the header its parse starts from
    // may hold no other line.
    if (Step(plan, "lib/Less.h") == nullptr && less->pch >= 0) {
        for (const QString &line : plan.headers[less->pch].lines)
            EXPECT_EQ(line, "<map>");
    }
}

TEST_F(PchPlan, ThePlanIsTheSameEveryRun)
{
    // Two plans of the same sources must give the same header names in order and each step the
    // same header index.
    const Plan first = Planned();
    const Plan second = Planned();
    ASSERT_EQ(first.headers.size(), second.headers.size());
    for (qsizetype h = 0; h < first.headers.size(); ++h)
        EXPECT_EQ(first.headers[h].name, second.headers[h].name);
    ASSERT_EQ(first.steps.size(), second.steps.size());
    for (qsizetype s = 0; s < first.steps.size(); ++s)
        EXPECT_EQ(first.steps[s].pch, second.steps[s].pch) << first.steps[s].file.toStdString();
}

} // namespace
