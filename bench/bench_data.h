#pragma once

#include "puzzle_files.h"

#include <benchmark/benchmark.h>

namespace bench {

// The grids of one puzzle file (puzzle_files.h), read once from puzzleFolder() and kept. Null
// when the file can't be read: the benchmark is then skipped with a message saying where it
// looked and how to point elsewhere.
const std::vector<engine::Grid> *puzzles(const std::string &fileName, benchmark::State &state);

} // namespace bench
