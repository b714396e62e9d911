// The treatment command's solving step as the document runs it: both programs over 8 salts,
// the choice of answer and the row plan (no database, no grid). Target: under 1 ms.
#include "recipe/WaterTreatment.h"

#include <benchmark/benchmark.h>

namespace {

SaltTable EightSalts()
{
    SaltTable t;
    const std::pair<const char *, IonValues> salts[] = {
        {"Gypsum", {61.5, 0, 0, 0, 0, 147.4}},
        {"Calcium Sulfate (Anhydrous)", {77.8, 0, 0, 0, 0, 186.4}},
        {"Calcium Chloride", {72, 0, 127.4, 0, 0, 0}},
        {"Epsom Salt", {0, 0, 0, 26.1, 0, 103}},
        {"Magnesium Chloride", {0, 0, 92.1, 31.6, 0, 0}},
        {"Table Salt", {0, 0, 160.3, 0, 103.9, 0}},
        {"Chalk", {105.8, 158.4, 0, 0, 0, 0}},
        {"Baking Soda", {0, 188.7, 0, 0, 72.3, 0}},
    };
    for (const auto &[name, yields] : salts) {
        t.Names << QString::fromLatin1(name);
        t.Yields.push_back(yields);
    }
    return t;
}

void RunTreatment(benchmark::State &state, const IonValues &need)
{
    const SaltTable salts = EightSalts();
    for (auto _ : state) {
        TreatmentSolution sol = SolveTreatment(salts, need, 1000);
        auto rows = PlanTreatmentRows(salts, sol.GramsPerGallon, 5.0);
        benchmark::DoNotOptimize(rows.data());
        if (sol.Answer == TreatmentAnswer::None)
            state.SkipWithError("no answer");
    }
}

// The acceptance case: 50 ppm calcium and 100 ppm sulfate.
void BM_Treatment8Salts_CalciumSulfate(benchmark::State &state)
{
    RunTreatment(state, {50, 0, 0, 0, 0, 100});
}
BENCHMARK(BM_Treatment8Salts_CalciumSulfate)->Unit(benchmark::kMicrosecond);

// Every ion wanted: the programs pivot the most.
void BM_Treatment8Salts_AllIons(benchmark::State &state)
{
    RunTreatment(state, {80, 30, 60, 10, 20, 150});
}
BENCHMARK(BM_Treatment8Salts_AllIons)->Unit(benchmark::kMicrosecond);

} // namespace
