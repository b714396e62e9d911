#pragma once
// Shared state that holds windows must go before the application object does; such
// benchmarks register their clean-up here and the benchmark main runs it first.
#include <functional>

void AtBenchmarkEnd(std::function<void()> cleanup);
