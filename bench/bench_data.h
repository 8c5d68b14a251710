#pragma once

#include "engine/board.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace bench {

// The grids of one puzzle file (one 81-character grid per line), read once and kept. Files come
// from TAVO_PUZZLE_DATA (a folder) when set, else from the shared data folder beside the checkout.
// Null when the file can't be read: the benchmark is then skipped with a message saying which file
// it needs and how to point at it.
const std::vector<engine::Grid> *puzzles(const std::string &fileName, benchmark::State &state);

} // namespace bench
