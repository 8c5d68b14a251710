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

// The first count days from 2026-01-01 on, as "YYYY-MM-DD".
std::vector<std::string> benchDates(int count)
{
    std::vector<std::string> dates;
    int year = 2026, month = 1, day = 1;
    const auto twoDigits = [](int n) { return std::to_string(100 + n).substr(1); };
    while (int(dates.size()) < count) {
        dates.push_back(std::to_string(year) + "-" + twoDigits(month) + "-" + twoDigits(day));
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        const int lengths[] = { 31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
        if (++day > lengths[month - 1]) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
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

// The checksums of the dailies as the generator has always made them. A thread sees only its
// share of the dates, so only a single-threaded run can be checked against the whole sum.
bool matchesRecordedChecksum(std::size_t days, double checksum, int threads)
{
    if (threads != 1)
        return true;
    if (days == 60)
        return checksum == 355241;
    if (days == 365)
        return checksum == 2208948;
    return true;
}

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t at
        = std::min(values.size() - 1, std::size_t(fraction * double(values.size())));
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

// The dailies of range(0) consecutive dates. Each thread generates every thread_count-th date.
// Times are per-thread statistics (averaged over threads); attempts, missing puzzles and the
// checksum are summed over threads.
void dailies(benchmark::State &state)
{
    const std::vector<std::string> dates = benchDates(int(state.range(0)));
    std::array<std::vector<double>, 3> millis; // per difficulty, per date of this thread
    double checksum = 0, attempts = 0, missing = 0;
    for (auto _ : state) {
        checksum = attempts = missing = 0;
        std::size_t local = 0;
        for (std::size_t i = std::size_t(state.thread_index()); i < dates.size();
             i += std::size_t(state.threads()), ++local) {
            for (Difficulty difficulty : Difficulty::allCases()) {
                const double start = threadMicros();
                const auto generation = engine::Generator::generateCounted(
                    dailySeed(dates[i], difficulty), difficulty);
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
    state.counters["date_ms_p99"] = { percentile(perDate, 0.99), average };
    state.counters["date_ms_max"] = { maxOf(perDate), average };
    state.counters["attempts"] = attempts;
    state.counters["missing"] = missing;
    state.counters["checksum"] = checksum;
    // The console rounds counters to six digits; the label carries the checksum exactly.
    if (state.threads() == 1)
        state.SetLabel("checksum " + std::to_string(std::int64_t(checksum)));
    if (!matchesRecordedChecksum(dates.size(), checksum, state.threads()))
        state.SkipWithError("the dailies changed: their checksum differs from the recorded one");
}

std::vector<engine::Puzzle> hardDailies()
{
    std::vector<engine::Puzzle> puzzles;
    for (const std::string &date : benchDates(60))
        if (auto puzzle
            = engine::Generator::generate(dailySeed(date, Difficulty::hard), Difficulty::hard))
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

// Sixty days on one and on four threads (the checksum must agree), and a year on one thread.
BENCHMARK(dailies)
    ->Arg(60)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Threads(1)
    ->Threads(4)
    ->UseRealTime();
BENCHMARK(dailies)
    ->Arg(365)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Threads(1)
    ->UseRealTime();
BENCHMARK(hintsFilled)->Unit(benchmark::kMicrosecond)->Arg(0)->Arg(10)->Arg(20)->Arg(35);
BENCHMARK(hintsStuck)->Unit(benchmark::kMicrosecond);
