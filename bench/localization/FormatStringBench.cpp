// How long the lobby's number and countdown texts take to make. Every visible
// counter is rewritten on the one-second ticker, so these run many times a
// second with a full lobby; each should stay far below a microsecond.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "game/localization/Localizator.h"
#include "game/localization/TextTables.h"
#include "game/progression/FormatString.h"

namespace {

void UseEnglish() { dl::Localizator::Current().Use(dl::TextTables::English()); }

void BM_NumberString(benchmark::State& state) {
    UseEnglish();
    // A spread of sizes the screens show: prices, crystal counts, a negative.
    const std::array<std::int32_t, 6> numbers{999, 25000, 1100000, -2500, 2147483647, 7};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dl::FormatString::NumberString(numbers[i++ % numbers.size()]));
    }
}
BENCHMARK(BM_NumberString);

void BM_TimeString(benchmark::State& state) {
    UseEnglish();
    // Seconds, minutes, hours and days countdowns.
    const std::array<double, 5> times{59.4, 3599.0, 3661.0, 90061.0, 1209600.0};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dl::FormatString::TimeString(times[i++ % times.size()]));
    }
}
BENCHMARK(BM_TimeString);

} // namespace
