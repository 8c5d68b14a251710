#pragma once

#include "engine/board.h"

#include <string>
#include <vector>

namespace bench {

// The grids of one puzzle file (one 81-character grid per line), read once and kept.
// Files come from TAVO_PUZZLE_DATA (a folder) when set, else from the shared data folder.
const std::vector<engine::Grid> &puzzles(const std::string &fileName);

} // namespace bench
