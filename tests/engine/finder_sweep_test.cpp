// Walks the puzzles of a sample with the grader's own loop and checks every finder on every state
// along the way: explained and quiet runs agree, a step's eliminations are exactly the candidates
// that left the state, and no step goes against the puzzle's solution.
#include "engine/grader.h"
#include "engine/solver.h"
#include "finder_positions.h"
#include "sample_grids.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>

using namespace engine;
using namespace finder_positions;

namespace {

std::vector<Grid> sample()
{
    return sampleGrids("technique-sample.txt");
}

// FNV-1a over everything an explained step shows, so that any change of a search order or a
// sentence moves the signature.
struct Signature
{
    std::uint64_t value = 14695981039346656037ull;

    void add(std::string_view text)
    {
        for (unsigned char c : text)
            value = (value ^ c) * 1099511628211ull;
        add(0);
    }
    void add(int n)
    {
        for (int i = 0; i < 4; ++i)
            value = (value ^ ((unsigned(n) >> (8 * i)) & 0xff)) * 1099511628211ull;
    }
    void add(const Step &step)
    {
        add(int(step.technique));
        add(step.nudge);
        add(step.text);
        for (const auto *list : { &step.cells, &step.unit, &step.patternCells, &step.digits }) {
            add(int(list->size()));
            for (int n : *list)
                add(n);
        }
        for (const auto &[cell, mask] : step.patternMarks) {
            add(cell);
            add(int(mask));
        }
        for (const auto &e : step.eliminations) {
            add(e.cell);
            add(e.digit);
        }
    }
};

// The step's eliminations match the candidates that left before → after, and none is the solution.
void expectHonestEliminations(
    const Step &step, const State &before, const State &after, const Grid &solution)
{
    int removed = 0;
    for (int cell = 0; cell < 81; ++cell) {
        const Mask gone = before.candidates[cell] & Mask(~after.candidates[cell]);
        EXPECT_EQ(gone, step.eliminatedMask(cell)) << step.text << " at " << cell;
        EXPECT_FALSE(gone & Board::bit(solution[cell])) << step.text << " at " << cell;
        removed += std::popcount(gone);
    }
    EXPECT_EQ(removed, int(step.eliminations.size())) << step.text;
    EXPECT_FALSE(step.patternCells.empty());
    EXPECT_TRUE(std::equal(step.patternCells.begin(), step.patternCells.end(), step.cells.begin()));
}

} // namespace

TEST(FinderSweep, EveryFinderIsSoundAndQuietRunsMatch)
{
    const auto grids = sample();
    ASSERT_GE(grids.size(), 20u);
    std::array<int, 11> firstFound {};
    Signature signature;
    for (const Grid &grid : grids) {
        const auto solution = Solver::solve(grid);
        ASSERT_TRUE(solution);
        auto state = Grader::makeState(grid);
        ASSERT_TRUE(state);
        for (int applied = 0; applied < 320; ++applied) {
            bool found = false;
            for (Technique technique : Technique::allCases()) {
                State after = *state;
                const Finder finder = [technique](State &s, bool explain) {
                    return Grader::runFinder(technique, s, explain);
                };
                const Outcome outcome = runBothWays(finder, after);
                if (outcome.kind != Outcome::Kind::step)
                    continue;
                const Step &step = *outcome.step;
                EXPECT_EQ(step.technique, technique);
                if (step.placement)
                    EXPECT_EQ(step.placement->digit, (*solution)[step.placement->cell]);
                else
                    expectHonestEliminations(step, *state, after, *solution);
                signature.add(step);
                ++firstFound[int(technique)];
                *state = after;
                found = true;
                break;
            }
            if (!found)
                break;
        }
    }
    for (Technique technique : Technique::allCases())
        EXPECT_GE(firstFound[int(technique)], 1) << technique.rawValue();
    // Pinned: the dailies rest on these steps, so a new value must be a deliberate change.
    EXPECT_EQ(signature.value, 15974596310826432553ull);
}
