// Generation: permute the base grid with seeded draws, then dig clues out in a shuffled,
// centrally symmetric order. A removal stands only while the puzzle keeps one solution and the
// grader (up to swordfish) still solves it; the dig stops once it grades at the target
// difficulty with a suitable clue count. Attempts are independent: each reseeds from its own text.
#include "engine/generator.h"

#include "engine/grader.h"
#include "engine/solver.h"

#include <numeric>
#include <string>

namespace engine::Generator {

namespace {

// Removals the grader cannot solve, counted since the last kept removal, before a dig gives up.
constexpr int failureBound = 29;
// Digging stops once a kept removal leaves fewer clues than this.
constexpr int digFloor = 23;

std::vector<int> iota(int count, int first)
{
    std::vector<int> list(count);
    std::iota(list.begin(), list.end(), first);
    return list;
}

// Bands (or stacks) in shuffled order, each with its three lines shuffled: 8 draws.
std::vector<int> lineOrder(SeededRandom &random)
{
    const std::vector<int> groups = random.shuffled(iota(3, 0));
    std::vector<std::vector<int>> within;
    for (int k = 0; k < 3; ++k)
        within.push_back(random.shuffled(iota(3, 0)));
    std::vector<int> order;
    for (int group : groups)
        for (int line : within[group])
            order.push_back(3 * group + line);
    return order;
}

// Whether a kept removal that grades at the target ends the dig at once.
bool finishesAt(Difficulty target, std::optional<Technique> hardest, int clues)
{
    switch (target) {
    case Difficulty::hard:
        return true;
    case Difficulty::medium:
        return clues <= 32;
    case Difficulty::easy:
        return (hardest == Technique::hiddenSingle && clues <= 34) || clues <= 30;
    }
    return false;
}

std::optional<Dug> finish(const Grid &best, std::optional<Technique> hardest, Difficulty target)
{
    const int clues = Board::clueCount(best);
    if (clues > maxClues(target) || clues < clueFloor)
        return std::nullopt;
    return Dug { best, hardest };
}

} // namespace

Grid baseGrid()
{
    Grid grid(81);
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            grid[9 * r + c] = (3 * r + r / 3 + c) % 9 + 1;
    return grid;
}

bool baseIsValid()
{
    return Board::isCompleteAndValid(baseGrid());
}

int maxClues(Difficulty difficulty)
{
    switch (difficulty) {
    case Difficulty::easy:
        return 50;
    case Difficulty::medium:
        return 38;
    case Difficulty::hard:
        return 32;
    }
    return 0;
}

Layout drawLayout(SeededRandom &random)
{
    Layout layout;
    layout.digitMap = random.shuffled(iota(9, 1));
    layout.rowOrder = lineOrder(random);
    layout.colOrder = lineOrder(random);
    layout.transposed = random.next() < 0.5;
    return layout;
}

Grid fullGrid(const Layout &layout)
{
    const Grid base = baseGrid();
    Grid grid(81);
    for (int i = 0; i < 9; ++i) {
        for (int j = 0; j < 9; ++j) {
            const int v = layout.digitMap[base[9 * layout.rowOrder[i] + layout.colOrder[j]] - 1];
            grid[layout.transposed ? 9 * j + i : 9 * i + j] = v;
        }
    }
    return grid;
}

Grid fullGrid(SeededRandom &random)
{
    return fullGrid(drawLayout(random));
}

std::vector<int> removalOrder(SeededRandom &random)
{
    // Group g < 40 is the mirrored pair (g, 80 - g); group 40 is the centre alone.
    const std::vector<int> groups = random.shuffled(iota(41, 0));
    std::vector<int> order;
    order.reserve(81);
    for (int group : groups) {
        order.push_back(group);
        if (group != 40)
            order.push_back(80 - group);
    }
    return order;
}

std::optional<Dug> dig(const Grid &solved, SeededRandom &random, Difficulty target)
{
    if (solved.size() != 81)
        return std::nullopt;
    const std::vector<int> order = removalOrder(random);
    Grid puzzle = solved;
    int clues = Board::clueCount(puzzle);
    std::optional<Grid> best;
    std::optional<Technique> bestHardest;
    int failures = 0;
    for (int cell : order) {
        const int digit = puzzle[cell];
        if (digit == 0)
            continue;
        puzzle[cell] = 0;
        if (Solver::countSolutions(puzzle, 2) != 1) {
            puzzle[cell] = digit;
            continue;
        }
        const Grade grade = Grader::grade(puzzle, Technique::swordfish);
        if (!grade.solved || grade.values != solved) {
            puzzle[cell] = digit;
            if (++failures >= failureBound)
                break;
            continue;
        }
        --clues;
        const Difficulty reached = *grade.difficulty;
        if (reached == target) {
            best = puzzle;
            bestHardest = grade.hardest;
            if (finishesAt(target, grade.hardest, clues))
                return finish(*best, bestHardest, target);
        } else if (best
            && (target == Difficulty::easy
                || (target == Difficulty::medium && reached == Difficulty::hard))) {
            return finish(*best, bestHardest, target);
        }
        if (clues < digFloor)
            break;
        failures = 0;
    }
    if (!best)
        return std::nullopt;
    return finish(*best, bestHardest, target);
}

std::string attemptSeed(std::string_view seed, Difficulty difficulty, int attempt)
{
    std::string text(version);
    text += "|";
    text += difficulty.rawValue();
    text += "|";
    text += seed;
    text += "|";
    text += std::to_string(attempt);
    return text;
}

std::optional<Puzzle> generate(std::string_view seed, Difficulty difficulty)
{
    return generateCounted(seed, difficulty).puzzle;
}

Generation generateCounted(std::string_view seed, Difficulty difficulty)
{
    for (int attempt = 0; attempt < attempts; ++attempt) {
        SeededRandom random(attemptSeed(seed, difficulty, attempt));
        Grid solution = fullGrid(random);
        if (auto dug = dig(solution, random, difficulty))
            return { Puzzle { std::move(dug->givens), std::move(solution), difficulty, dug->hardest,
                         std::string(seed) },
                attempt + 1 };
    }
    return { std::nullopt, attempts };
}

} // namespace engine::Generator
