#pragma once

#include "engine/board.h"
#include "engine/difficulty.h"
#include "engine/puzzle.h"
#include "engine/seeded_random.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Seeded puzzle generation. Every draw and its order is part of the contract: the same seed text
// and difficulty must give the same puzzle on every device, or players get different dailies.
namespace engine::Generator {

// Heads every attempt's seed text.
inline constexpr std::string_view version = "sudoku-v1";
inline constexpr int attempts = 400;
inline constexpr int clueFloor = 22;

// The solved grid every puzzle is permuted from: row r, column c holds (3r + r / 3 + c) % 9 + 1.
Grid baseGrid();
bool baseIsValid();
// Highest clue count a puzzle of the difficulty may keep: 50, 38 or 32.
int maxClues(Difficulty difficulty);

// How a full grid is drawn from the base grid. digitMap[v - 1] replaces base digit v; row i of
// the result is base row rowOrder[i] (column j likewise); transposed swaps rows and columns last.
struct Layout {
    std::vector<int> digitMap;
    std::vector<int> rowOrder;
    std::vector<int> colOrder;
    bool transposed = false;

    bool operator==(const Layout &) const = default;
};

// The 25 draws of a full grid, in order.
Layout drawLayout(SeededRandom &random);
Grid fullGrid(const Layout &layout);
Grid fullGrid(SeededRandom &random);
// The 81 cells as 40 mirrored pairs and the centre, shuffled as groups (40 draws).
std::vector<int> removalOrder(SeededRandom &random);

struct Dug {
    Grid givens;
    std::optional<Technique> hardest;

    bool operator==(const Dug &) const = default;
};

// Removes clues from the solved grid in removal order (drawn from random first) while the puzzle
// stays unique and solvable up to swordfish, until it grades at target. Absent when the attempt
// ends without a puzzle of that difficulty between 22 clues and its ceiling.
std::optional<Dug> dig(const Grid &solved, SeededRandom &random, Difficulty target);

// The seed text of one attempt: "sudoku-v1|<difficulty>|<seed>|<attempt>".
std::string attemptSeed(std::string_view seed, Difficulty difficulty, int attempt);

// The first of 400 attempts whose dig succeeds; absent when every attempt fails. The puzzle's
// seed is the caller's text. Safe to call from several threads at once.
std::optional<Puzzle> generate(std::string_view seed, Difficulty difficulty);

struct Generation {
    std::optional<Puzzle> puzzle;
    int attempts = 0; // attempts made, the successful one included (400 when none succeeded)
};
// generate() that also tells how many attempts it took.
Generation generateCounted(std::string_view seed, Difficulty difficulty);

} // namespace engine::Generator
