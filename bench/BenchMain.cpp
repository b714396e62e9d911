// Benchmarks that touch widgets need an application object; the rest do not mind it.
#include "BenchSupport.h"
#include "platform/LocalTimeZone.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <vector>

namespace {
std::vector<std::function<void()>> &endHooks()
{
    static std::vector<std::function<void()>> hooks;
    return hooks;
}
} // namespace

void AtBenchmarkEnd(std::function<void()> cleanup)
{
    endHooks().push_back(std::move(cleanup));
}

int main(int argc, char **argv)
{
    ReadLocalTimeZoneOnce(); // as the program does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    for (auto it = endHooks().rbegin(); it != endHooks().rend(); ++it)
        (*it)();
    benchmark::Shutdown();
    return 0;
}
