// Grading with every technique up to swordfish over a puzzle file. The tallies of the grades are
// reported with the time, so a faster grader that solves differently cannot pass for the same one.
#include "bench_data.h"
#include "engine/grader.h"

#include <benchmark/benchmark.h>

namespace {

void gradeAll(benchmark::State &state, const char *file)
{
    const auto *data = bench::puzzles(file, state);
    if (!data)
        return;
    const auto &grids = *data;
    std::int64_t easy = 0, medium = 0, hard = 0, unsolved = 0;
    for (auto _ : state) {
        easy = medium = hard = unsolved = 0;
        for (const auto &grid : grids) {
            const auto grade = engine::Grader::grade(grid, engine::Technique::swordfish);
            if (!grade.solved)
                ++unsolved;
            else if (*grade.difficulty == engine::Difficulty::easy)
                ++easy;
            else if (*grade.difficulty == engine::Difficulty::medium)
                ++medium;
            else
                ++hard;
        }
        benchmark::DoNotOptimize(easy);
    }
    const double perGrid = double(state.iterations()) * double(grids.size());
    state.counters["us_mean"] = benchmark::Counter(
        perGrid * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["easy"] = double(easy);
    state.counters["medium"] = double(medium);
    state.counters["hard"] = double(hard);
    state.counters["unsolved"] = double(unsolved);
}

} // namespace

BENCHMARK_CAPTURE(gradeAll, qqwing_r180_12k, bench::qqwingFile)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
