// Count-to-2 over the puzzle files and grading with singles only. Counters report the tallies of
// the answers, so a wrong counter cannot pass for a fast one.
#include "bench_data.h"
#include "engine/grader.h"
#include "engine/solver.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

// Each grid is timed on its own for us_max, while us_mean comes from the whole loop's time and so
// includes the clock calls.
void countToTwo(benchmark::State &state, const char *file)
{
    const auto *data = bench::puzzles(file, state);
    if (!data)
        return;
    const auto &grids = *data;
    std::int64_t tallies[3] = {};
    // Each grid's fastest time over the iterations, so a preempted run does not pose as slow.
    std::vector<double> fastest(grids.size(), 1e300);
    for (auto _ : state) {
        // Cleared for every pass, so the counters tell of one pass over the file and not of a sum
        // that grows with the iteration count.
        std::fill(std::begin(tallies), std::end(tallies), 0);
        for (std::size_t i = 0; i < grids.size(); ++i) {
            const auto start = std::chrono::steady_clock::now();
            const int n = engine::Solver::countSolutions(grids[i], 2);
            const std::chrono::duration<double, std::micro> took
                = std::chrono::steady_clock::now() - start;
            fastest[i] = std::min(fastest[i], took.count());
            // The limit of 2 keeps n within 0 to 2, the indexes of tallies; "two" therefore means
            // two or more solutions.
            ++tallies[n];
        }
    }
    // The best time of the worst grid: runs of 9, 5 and 7 µs count as 5 before grids are compared.
    const double slowest = *std::max_element(fastest.begin(), fastest.end());
    const double perGrid = double(state.iterations()) * double(grids.size());
    // The rate divides by the elapsed seconds and the inversion flips it into microseconds per
    // grid: 10 passes over 1000 grids in 0.5 s give 0.01 / 0.5 = 0.02, inverted 50.
    state.counters["us_mean"] = benchmark::Counter(
        perGrid * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["us_max"] = slowest;
    state.counters["none"] = double(tallies[0]);
    state.counters["one"] = double(tallies[1]);
    state.counters["two"] = double(tallies[2]);
}

void gradeSingles(benchmark::State &state, const char *file)
{
    const auto *data = bench::puzzles(file, state);
    if (!data)
        return;
    const auto &grids = *data;
    std::int64_t solved = 0, stuck = 0;
    for (auto _ : state) {
        solved = stuck = 0;
        for (const auto &grid : grids) {
            // Hidden singles are the hardest step allowed, so a grid that needs more counts as
            // stuck.
            const auto grade = engine::Grader::grade(grid, engine::Technique::hiddenSingle);
            ++(grade.solved ? solved : stuck);
        }
    }
    const double perGrid = double(state.iterations()) * double(grids.size());
    state.counters["us_mean"] = benchmark::Counter(
        perGrid * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["solved"] = double(solved);
    state.counters["stuck"] = double(stuck);
}

} // namespace

BENCHMARK_CAPTURE(countToTwo, dig_states, bench::digStatesFile)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(countToTwo, magictour, bench::magictourFile)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(countToTwo, forum_hardest, bench::forumHardestFile)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(gradeSingles, qqwing, bench::qqwingFile)->Unit(benchmark::kMillisecond);
