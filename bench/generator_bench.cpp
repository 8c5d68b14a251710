// The three dailies of a run of dates, and hint calls on partly solved puzzles. The dailies'
// checksum covers every generated grid: it must not move between runs or thread counts, so a
// faster generator that draws or digs differently cannot pass for the same one.
#include "engine/generator.h"
#include "engine/hint_chain.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace {

using engine::Difficulty;

// Sixty consecutive days from 2026-01-01 (months of 31, 28 and 31 days cover them).
std::vector<std::string> benchDates()
{
    std::vector<std::string> dates;
    const int lengths[] = { 31, 28, 31 };
    for (int month = 1; month <= 3 && dates.size() < 60; ++month) {
        for (int day = 1; day <= lengths[month - 1] && dates.size() < 60; ++day) {
            const auto twoDigits = [](int n) { return std::to_string(100 + n).substr(1); };
            dates.push_back("2026-" + twoDigits(month) + "-" + twoDigits(day));
        }
    }
    return dates;
}

std::string dailySeed(const std::string &date, Difficulty difficulty)
{
    if (difficulty == Difficulty::medium)
        return "daily:" + date;
    return "daily:" + date + ":" + std::string(difficulty.rawValue());
}

// FNV-1a over the givens, folded below 4093 so that the sum over all puzzles (which does not
// depend on how threads split the dates) stays short enough to print exactly.
std::uint32_t puzzleHash(const engine::Puzzle &puzzle)
{
    std::uint32_t hash = 0x811C9DC5u;
    for (int value : puzzle.givens)
        hash = (hash ^ std::uint32_t(value)) * 0x01000193u;
    return hash % 4093u;
}

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t at = std::min(values.size() - 1, std::size_t(fraction * double(values.size())));
    return values[at];
}

double maxOf(const std::vector<double> &values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// CPU time of the calling thread in microseconds: a busy machine that preempts the benchmark
// does not make a call look slow.
double threadMicros()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) * 1e-3;
}

// Keeps the fastest of the iterations' times for each call.
void keepFastest(std::vector<double> &fastest, std::size_t at, double took)
{
    if (fastest.size() <= at)
        fastest.resize(at + 1, took);
    fastest[at] = std::min(fastest[at], took);
}

// Each thread generates every thread_count-th date. Times are per-thread statistics (averaged
// over threads); attempts, missing puzzles and the checksum are summed over threads.
void dailies(benchmark::State &state)
{
    const std::vector<std::string> dates = benchDates();
    std::array<std::vector<double>, 3> millis; // per difficulty, per date of this thread
    double checksum = 0, attempts = 0, missing = 0;
    for (auto _ : state) {
        checksum = attempts = missing = 0;
        std::size_t local = 0;
        for (std::size_t i = std::size_t(state.thread_index()); i < dates.size();
             i += std::size_t(state.threads()), ++local) {
            for (Difficulty difficulty : Difficulty::allCases()) {
                const double start = threadMicros();
                const auto generation
                    = engine::Generator::generateCounted(dailySeed(dates[i], difficulty), difficulty);
                keepFastest(millis[int(difficulty)], local, (threadMicros() - start) * 1e-3);
                attempts += generation.attempts;
                if (generation.puzzle)
                    checksum += puzzleHash(*generation.puzzle);
                else
                    ++missing;
            }
        }
    }
    std::vector<double> perDate(millis[0].size());
    for (std::size_t i = 0; i < perDate.size(); ++i)
        perDate[i] = millis[0][i] + millis[1][i] + millis[2][i];
    const auto average = benchmark::Counter::kAvgThreads;
    const char *names[] = { "easy", "medium", "hard" };
    for (int d = 0; d < 3; ++d) {
        state.counters[std::string(names[d]) + "_ms_p50"] = { percentile(millis[d], 0.5), average };
        state.counters[std::string(names[d]) + "_ms_p90"] = { percentile(millis[d], 0.9), average };
        state.counters[std::string(names[d]) + "_ms_max"] = { maxOf(millis[d]), average };
    }
    state.counters["date_ms_p50"] = { percentile(perDate, 0.5), average };
    state.counters["date_ms_max"] = { maxOf(perDate), average };
    state.counters["attempts"] = attempts;
    state.counters["missing"] = missing;
    state.counters["checksum"] = checksum;
}

std::vector<engine::Puzzle> hardDailies()
{
    std::vector<engine::Puzzle> puzzles;
    for (const std::string &date : benchDates())
        if (auto puzzle = engine::Generator::generate(dailySeed(date, Difficulty::hard), Difficulty::hard))
            puzzles.push_back(std::move(*puzzle));
    return puzzles;
}

// Hard dailies with fill more cells of their solution written in, spread over the board by
// stepping through the cells with a stride of 7.
std::vector<engine::Grid> partlySolved(int fill)
{
    std::vector<engine::Grid> grids;
    for (const engine::Puzzle &puzzle : hardDailies()) {
        engine::Grid grid = puzzle.givens;
        for (int written = 0, cell = 0, tries = 0; written < fill && tries < 81 * 81; ++tries) {
            cell = (cell + 7) % 81;
            if (grid[cell] == 0) {
                grid[cell] = puzzle.solution[cell];
                ++written;
            }
        }
        grids.push_back(std::move(grid));
    }
    return grids;
}

// Hard dailies with every single written in that the board allows, until none is left: the
// positions where a hint has to explain a chain of eliminations.
std::vector<engine::Grid> stuckAfterSingles()
{
    std::vector<engine::Grid> grids;
    for (const engine::Puzzle &puzzle : hardDailies()) {
        engine::Grid grid = puzzle.givens;
        while (true) {
            const auto steps = engine::Grader::stepsToNextPlacement(grid, 1);
            if (steps.empty())
                break;
            grid[steps.front().placement->cell] = steps.front().placement->digit;
        }
        if (engine::Board::clueCount(grid) < 81)
            grids.push_back(std::move(grid));
    }
    return grids;
}

void hintCalls(benchmark::State &state, const std::vector<engine::Grid> &grids)
{
    std::vector<double> micros;
    double answered = 0, steps = 0;
    for (auto _ : state) {
        answered = steps = 0;
        for (std::size_t i = 0; i < grids.size(); ++i) {
            // A thread CPU clock costs about as much as a short call; the fastest of the
            // iterations' wall times filters out preemption instead.
            const auto start = std::chrono::steady_clock::now();
            const auto chain = engine::Grader::hintSteps(grids[i], std::nullopt, 12);
            const std::chrono::duration<double, std::micro> took
                = std::chrono::steady_clock::now() - start;
            keepFastest(micros, i, took.count());
            benchmark::DoNotOptimize(chain.data());
            answered += chain.empty() ? 0 : 1;
            steps += double(chain.size());
        }
    }
    state.counters["grids"] = double(grids.size());
    state.counters["us_p50"] = percentile(micros, 0.5);
    state.counters["us_p99"] = percentile(micros, 0.99);
    state.counters["us_max"] = maxOf(micros);
    state.counters["answered"] = answered;
    state.counters["steps"] = steps;
}

void hintsFilled(benchmark::State &state)
{
    hintCalls(state, partlySolved(int(state.range(0))));
}

void hintsStuck(benchmark::State &state)
{
    hintCalls(state, stuckAfterSingles());
}

} // namespace

BENCHMARK(dailies)->Unit(benchmark::kMillisecond)->Iterations(3)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(hintsFilled)->Unit(benchmark::kMicrosecond)->Arg(0)->Arg(10)->Arg(20)->Arg(35);
BENCHMARK(hintsStuck)->Unit(benchmark::kMicrosecond);
