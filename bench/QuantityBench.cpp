// Parsing a mixed list of typed quantities (volumes, weights, times, temperatures,
// gravities, a few refused texts) with the validating parsers.
#include "core/QuantityParsers.h"
#include "platform/NumberText.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

using Parser = ParsedQuantity (*)(const QString &);

// Pairs a parser with the text it is given, so one list can mix every kind of quantity and still
// call each entry the same way.
struct Typed {
    Parser parse;
    QString text;
};

std::vector<Typed> mixedList()
{
    // Literals stay plain C strings here and are turned into QString below, so the conversion
    // happens once, before any timing.
    const std::vector<std::pair<Parser, const char *>> raw = {
        {ParseVolume, "5"},
        {ParseVolume, "5.5 gal"},
        {ParseVolume, "19 L"},
        {ParseVolume, "~6 1/2 Gallons (approx.)"},
        {ParseVolume, "2 qt"},
        {ParseVolume, "750 ml"},
        {ParseVolume, "4 fl. oz"},
        {ParseVolume, "3 tsp"},
        {ParseWeightPounds, "8.5"},
        {ParseWeightPounds, "5 lb 4 oz"},
        {ParseWeightPounds, "1 kg"},
        {ParseWeightPounds, "12 oz"},
        {ParseWeightPounds, "454 g"},
        {ParseWeightGrams, "1 lb 8 oz"},
        {ParseWeightGrams, "25"},
        {ValidateWeightOunces, "1.5 oz"},
        {ValidateWeightOunces, "28 g"},
        {ParseTime, "60"},
        {ParseTime, "1:30"},
        {ParseTime, "1:30 h"},
        {ParseTime, "90 s"},
        {ParseTime, "15 min"},
        {ParseTemperature, "152"},
        {ParseTemperature, "67 C"},
        {ParseTemperature, "70 deg F"},
        {ParseTemperature, "300 K"},
        {ParseGravity, "1.048"},
        {ParseGravity, "12 P"},
        {ParseGravity, "12 deg plato"},
        {ParseGravity, "1.010 SG"},
        {ParsePercent, "75%"},
        {ParsePressure, "12 psi"},
        {ParsePressure, "100 kPa"},
        {ParseVolume, "1/0"},
        {ParseVolume, "5 lb"},
        {ParseTemperature, "101 C"},
        {ParseGravity, "1.05e0"},
        {ParseVolume, ""},
    };
    std::vector<Typed> list;
    for (const auto &[p, t] : raw)
        list.push_back({p, QString::fromUtf8(t)});
    return list;
}

void BM_ParseMixedQuantities(benchmark::State &state)
{
    // Built before the timed loop, so only the parse calls are measured, not building the 38
    // strings.
    const std::vector<Typed> list = mixedList();
    for (auto _ : state) {
        for (const Typed &t : list) {
            const ParsedQuantity parsed = t.parse(t.text);
            // Both fields of the result are kept, so the compiler cannot drop a parse whose result
            // is never read.
            benchmark::DoNotOptimize(parsed.refusal);
            benchmark::DoNotOptimize(parsed.value);
        }
    }
    // One item is one parse, so the rate is iterations times the 38 entries of the list.
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(list.size()));
}
BENCHMARK(BM_ParseMixedQuantities);

void BM_NumberTextFormat(benchmark::State &state)
{
    // The values mix signs, sizes and digits past the patterns' precision, so rounding and padding
    // both take part.
    const double values[] = {0.125, -2.346, 1.048, 5.019815, 152.0, 12345.678, 0.0005, 99.95};
    const QString patterns[] = {QStringLiteral("0.00"), QStringLiteral("0.##0"), QStringLiteral("0.0% abv"),
                                QStringLiteral("#.0")};
    for (auto _ : state) {
        for (double v : values)
            for (const QString &p : patterns)
                benchmark::DoNotOptimize(NumberText::Format(v, p));
    }
    // 32 is the 8 values times the 4 patterns, so each Format call counts as one item; the count
    // does not follow the arrays if their sizes change.
    state.SetItemsProcessed(int64_t(state.iterations()) * 32);
}
BENCHMARK(BM_NumberTextFormat);

} // namespace
