#pragma once

#include "engine/board.h"

#include <optional>

namespace engine::Solver {

// Solutions of grid; counting stops at limit (2 proves uniqueness), so the result is
// min(solutions, limit). 0 when the givens clash, a value is outside 0-9, the grid is not
// 81 entries, or limit < 1.
int countSolutions(const Grid &grid, int limit);
// The solution when grid has exactly one; absent otherwise. grid is not changed.
std::optional<Grid> solve(const Grid &grid);

} // namespace engine::Solver
