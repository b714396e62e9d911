// The two linear programs of the water-treatment command, for 8 salts and 6 ions
// (calcium, carbonate, chloride, magnesium, sodium, sulfate), built and solved each round.
#include "recipe/LPsimplex.h"

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

namespace {

// Each Yields array is indexed by ion in the order calcium, carbonate, chloride, magnesium,
// sodium, sulfate, so index 5 (kIons - 1) is sulfate.
constexpr int kIons = 6;
using Yields = std::array<double, kIons>; // ppm per gram per US gallon

// One row per salt, with columns in ion order; the position of a salt here is also its variable's
// position in both programs, so adding a row adds a variable to each.
const std::vector<Yields> kSalts = {
    {61.5, 0, 0, 0, 0, 147.4},  // gypsum
    {72.0, 0, 127.4, 0, 0, 0},  // calcium chloride
    {0, 0, 0, 26.1, 0, 103.0},  // Epsom salt
    {0, 0, 160.3, 0, 103.9, 0}, // table salt
    {0, 142.6, 0, 0, 72.3, 0},  // baking soda
    {105.8, 158.4, 0, 0, 0, 0}, // chalk
    {0, 0, 92.2, 31.6, 0, 0},   // magnesium chloride
    {0, 0, 0, 0, 85.6, 178.8},  // sodium sulfate
};
// The target for each ion, in the same ion order as the yields.
const Yields kNeed = {80, 30, 60, 10, 20, 150};

// Variables 0 to 5 are one shortfall per ion and variables 6 to 13 are the grams of each salt; the
// grams are returned through g.
int solveShortfall(std::vector<double> &g)
{
    const int salts = int(kSalts.size());
    const int n = salts + kIons;
    LPsimplex lp;
    // The second argument, 14, matches the constraints added below: 6 ion equalities plus 8
    // bounds.
    lp.Initialize(n, salts + kIons);
    // One row buffer is reused for the objective and for every constraint, so each constraint
    // clears it first.
    std::vector<double> row(n, 0.0);
    for (int k = 0; k < kIons - 1; ++k)
        row[k] = 1.0; // sulfate's shortfall is not counted
    lp.specifyObjective(row, true);
    for (int k = 0; k < kIons; ++k) {
        std::fill(row.begin(), row.end(), 0.0);
        row[k] = 1.0;
        for (int s = 0; s < salts; ++s)
            row[kIons + s] = kSalts[s][k];
        // For calcium (k = 0), this reads shortfall0 + 61.5 g0 + 72.0 g1 + 105.8 g5 = 80.
        lp.addConstraint(row, kNeed[k], LPsimplex::Equal);
    }
    for (int s = 0; s < salts; ++s) {
        std::fill(row.begin(), row.end(), 0.0);
        row[kIons + s] = 1.0;
        // Only the salt grams get an explicit lower bound of zero.
        lp.addConstraint(row, 0.0, LPsimplex::GreaterEqual);
    }
    std::vector<double> x;
    const int status = lp.Solve(x, 1000);
    // Drops the six shortfalls, leaving the eight salt amounts in kSalts order.
    g.assign(x.begin() + kIons, x.end());
    return status;
}

// The variables are only the eight salt amounts; the objective is their sum with the flag false,
// and each ion may reach but not pass its target.
int solveFill(std::vector<double> &g)
{
    const int salts = int(kSalts.size());
    LPsimplex lp;
    lp.Initialize(salts, kIons);
    lp.specifyObjective(std::vector<double>(salts, 1.0), false);
    std::vector<double> row(salts);
    for (int k = 0; k < kIons; ++k) {
        for (int s = 0; s < salts; ++s)
            row[s] = kSalts[s][k];
        lp.addConstraint(row, kNeed[k], LPsimplex::LessEqual);
    }
    return lp.Solve(g, 1000);
}

// One loop serves both programs; the solver function is chosen at compile time through the
// template argument.
template <int (*Program)(std::vector<double> &)> void BM_TreatmentLP(benchmark::State &state)
{
    std::vector<double> g;
    for (auto _ : state) {
        const int status = Program(g);
        // The first solve that is not optimal marks the run as failed and ends it.
        if (status != LPsimplex::Optimal) {
            state.SkipWithError("program not solved to optimality");
            break;
        }
        benchmark::DoNotOptimize(g.data());
    }
}

} // namespace

// Nine repetitions, with only their aggregates reported.
BENCHMARK(BM_TreatmentLP<solveShortfall>)
    ->Name("LPsimplex/Shortfall_8salts")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_TreatmentLP<solveFill>)
    ->Name("LPsimplex/Fill_8salts")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
