// The ingredient windows: filling the grain and style lists from the shipped database
// and the grain list from a database of 5,000 grains; and one editor round (open a hop
// or a style in its editor, change one value, save, close) over a copy of the shipped
// database, once on disk (each save commits durably, so the figure includes the disk's
// sync) and once in memory (the work alone).
#include "BenchSupport.h"
#include "ingredients/IngredientEditor.h"
#include "ingredients/IngredientList.h"
#include "ingredients/ListFillers.h"
#include "ingredients/RecordKinds.h"
#include "ingredients/ShowIngredientForm.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "platform/Schema.h"

#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <sqlite3.h>

namespace {

constexpr int ManyGrains = 5000;

struct Databases {
    QTemporaryDir dir;
    Database shipped;  // a copy of the shipped database on disk
    Database inMemory; // the same rows in memory
    Database grains;   // 5,000 grains in 50 types, in memory

    Databases()
    {
        const QString copy = dir.filePath(QStringLiteral("Maltwright.db"));
        QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/Maltwright.db"), copy);
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        shipped = Database::openExisting(copy);

        inMemory = Database::openMemory();
        sqlite3_backup *backup = sqlite3_backup_init(inMemory.handle(), "main", shipped.handle(), "main");
        sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);

        grains = Database::openMemory();
        ApplyMainSchema(grains);
        Transaction tx(grains);
        for (int t = 1; t <= 50; ++t)
            grains.run(QStringLiteral("INSERT INTO GRAIN_TYPES (ID, NAME, GRAIN) VALUES (?1, ?2, 1)"), t,
                       QStringLiteral("Type %1").arg(t));
        Statement insert = grains.prepare(QStringLiteral(
            "INSERT INTO GRAINS (GRAIN, NAME, GRAIN_TYPE, PPG_LO, PPG_HI, COLOR_LO, COLOR_HI) VALUES (1, ?1, ?2, ?3, ?4, ?5, ?6)"));
        for (int n = 0; n < ManyGrains; ++n) {
            insert.bindAll(QStringLiteral("Grain %1").arg(n, 4, 10, QLatin1Char('0')), 1 + n % 50, 30.0 + n % 8,
                           31.5 + n % 8, 1.5 + n % 40, 2.25 + n % 40);
            insert.run();
        }
        tx.commit();
    }
};

Databases &Shared()
{
    return SharedFixture<Databases>();
}

void FillBenchmark(benchmark::State &state, Database &db, void (*fill)(IngredientList &))
{
    const Registered registered(nullptr, &db);
    IngredientList list;
    fill(list);
    state.counters["rows"] = list.RowCount();
    for (auto _ : state)
        fill(list);
}

void Grains(IngredientList &list)
{
    FillGrainList(list, true);
}
void Styles(IngredientList &list)
{
    FillStyleList(list, -1);
}

void BM_FillGrainListShipped(benchmark::State &state)
{
    FillBenchmark(state, Shared().shipped, Grains);
}
BENCHMARK(BM_FillGrainListShipped)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FillStyleListShipped(benchmark::State &state)
{
    FillBenchmark(state, Shared().shipped, Styles);
}
BENCHMARK(BM_FillStyleListShipped)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FillGrainList5000(benchmark::State &state)
{
    FillBenchmark(state, Shared().grains, Grains);
}
BENCHMARK(BM_FillGrainList5000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// One round: the record opens in its editor, its first Low value changes, OK saves and
// closes. Styles are stored in place with the recipe tree loaded, as in the program.
void EditorRounds(benchmark::State &state, Database &db, int kind, const QString &name)
{
    const Registered registered(nullptr, &db, true);
    int round = 0;
    for (auto _ : state) {
        std::unique_ptr<IngredientEditor> editor = MakeIngredientEditor(kind);
        editor->LoadRecord(name);
        editor->show();
        const double low = kind == rkStyle ? 1.040 + (round++ % 10) / 1000.0 : 4 + (round++ % 10) / 10.0;
        editor->gridInfo->SimulateEdit(1, 1, QString::number(low));
        editor->cmdOK->click();
        if (editor->isVisible())
            state.SkipWithError("the save failed");
    }
}

const QString Hop = QStringLiteral("Cascade");
const QString Style = QStringLiteral("Best Bitter");

void BM_HopEditorRoundOnDisk(benchmark::State &state)
{
    EditorRounds(state, Shared().shipped, rkHop, Hop);
}
BENCHMARK(BM_HopEditorRoundOnDisk)
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_HopEditorRoundInMemory(benchmark::State &state)
{
    EditorRounds(state, Shared().inMemory, rkHop, Hop);
}
BENCHMARK(BM_HopEditorRoundInMemory)
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_StyleEditorRoundOnDisk(benchmark::State &state)
{
    EditorRounds(state, Shared().shipped, rkStyle, Style);
}
BENCHMARK(BM_StyleEditorRoundOnDisk)
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_StyleEditorRoundInMemory(benchmark::State &state)
{
    EditorRounds(state, Shared().inMemory, rkStyle, Style);
}
BENCHMARK(BM_StyleEditorRoundInMemory)
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
