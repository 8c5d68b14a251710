#pragma once

#include "engine/board.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace bench {

// The puzzle files the benchmarks read, one 81-character grid per line. They live in bench/data
// beside a README that says where each comes from.
inline constexpr const char *digStatesFile = "dig-states-12k.txt";
inline constexpr const char *magictourFile = "magictour-top1465.txt";
inline constexpr const char *forumHardestFile = "forum-hardest-1106.txt";
inline constexpr const char *qqwingFile = "qqwing-r180-12k.txt";
inline constexpr std::array<const char *, 4> puzzleFiles {
    digStatesFile,
    magictourFile,
    forumHardestFile,
    qqwingFile,
};

// The folder the files are read from: the one TAVO_PUZZLE_DATA names when it is set and not
// empty, else the checkout's bench/data.
std::string puzzleFolder();

// The grids of the file at path in file order; lines that hold no grid are skipped. Absent when
// the file can't be read.
std::optional<std::vector<engine::Grid>> readPuzzles(const std::string &path);

} // namespace bench
