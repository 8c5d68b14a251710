// The grading loop keeps its own index of singles and builds no steps; it must take exactly the
// steps of the plain first-step loop, contradictions included, and its finders must change the
// state exactly as the quiet ones do.
#include "engine/grader.h"
#include "engine/solver.h"
#include "sample_grids.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;
using Grader::Outcome;
using Grader::State;

namespace {

// Grading written plainly: first steps with explain false until the grid is full.
Grade referenceGrade(const Grid &grid, Technique upTo)
{
    auto state = Grader::makeState(grid);
    if (!state)
        return {};
    std::optional<Technique> hardest;
    for (int applied = 0; applied < 320; ++applied) {
        if (std::find(state->values.begin(), state->values.end(), 0) == state->values.end()) {
            const Difficulty difficulty
                = hardest ? hardest->difficulty() : Difficulty(Difficulty::easy);
            return { true, difficulty, hardest, Grid(state->values.begin(), state->values.end()) };
        }
        const auto step = Grader::firstStep(*state, upTo, false);
        if (!step)
            return { false, std::nullopt, hardest, std::nullopt };
        if (!hardest || step->technique > *hardest)
            hardest = step->technique;
    }
    return {};
}

// Puzzles that need every technique, dig states, and the hardest known grids; each also with
// one empty cell given a wrong digit that clashes with no given, so that singles run into
// contradictions.
std::vector<Grid> gradingGrids()
{
    std::vector<Grid> grids;
    for (const char *file :
        { "technique-sample.txt", "dig-states-sample.txt", "hardest-sample.txt" }) {
        const auto read = sampleGrids(file);
        grids.insert(grids.end(), read.begin(), read.end());
    }
    const std::size_t plain = grids.size();
    for (std::size_t i = 0; i < plain; i += 3) {
        const auto candidates = Grader::candidates(grids[i]);
        const auto solution = Solver::solve(grids[i]);
        if (!candidates || !solution)
            continue;
        for (int cell = 0; cell < 81; ++cell) {
            const Mask wrong = (*candidates)[cell] & Mask(~Board::bit((*solution)[cell]));
            if (grids[i][cell] == 0 && wrong != 0) {
                Grid altered = grids[i];
                altered[cell] = Board::digitOfSingle(wrong);
                grids.push_back(std::move(altered));
                break;
            }
        }
    }
    return grids;
}

} // namespace

TEST(Grading, TakesTheStepsOfTheFirstStepLoop)
{
    const auto grids = gradingGrids();
    ASSERT_GT(grids.size(), 700u);
    int solved = 0, stuck = 0;
    for (const Grid &grid : grids) {
        for (Technique upTo : { Technique::nakedSingle, Technique::hiddenSingle,
                 Technique::claiming, Technique::yWing, Technique::swordfish }) {
            const Grade expected = referenceGrade(grid, upTo);
            ASSERT_EQ(Grader::grade(grid, upTo), expected)
                << Board::string(grid) << " up to " << upTo.rawValue();
            ++(expected.solved ? solved : stuck);
        }
    }
    EXPECT_GT(solved, 0);
    EXPECT_GT(stuck, 0);
}

TEST(Grading, FindersWithoutARecordChangeTheStateAsQuietOnes)
{
    int applied = 0;
    for (const Grid &grid : sampleGrids("technique-sample.txt")) {
        auto state = Grader::makeState(grid);
        ASSERT_TRUE(state);
        while (true) {
            for (Technique technique : Technique::allCases()) {
                State quiet = *state, bare = *state;
                const Outcome expected = Grader::runFinder(technique, quiet, false);
                const Outcome outcome = Grader::runFinder(technique, bare, Grader::Explain::none());
                ASSERT_EQ(outcome.kind, expected.kind) << technique.rawValue();
                EXPECT_FALSE(outcome.step);
                if (expected.kind == Outcome::Kind::step) {
                    EXPECT_EQ(bare, quiet) << technique.rawValue();
                    ++applied;
                }
            }
            if (!Grader::firstStep(*state, Technique::swordfish, false))
                break;
        }
    }
    EXPECT_GT(applied, 100);
}
