#pragma once

#include "engine/grader.h"

#include <optional>
#include <span>
#include <vector>

// Hints: a short chain of explained steps that ends with a digit the player can write.
namespace engine::Grader {

// The steps towards the next placement: the single at preferredCell when one fills it (whatever
// the limit), else the chain of steps up to the first placement with every step it does not need
// pruned away. Empty for a bad grid, when no placement is reached within max(limit, 64) steps,
// or when the pruned chain is longer than limit. A preferred cell outside 0-80 or filled is ignored.
std::vector<Step> hintSteps(const Grid &grid, std::optional<int> preferredCell, int limit);

// The naked single at an empty cell, else its first hidden single looking at the box, then the
// row, then the column; absent when none applies or the placement would empty a peer.
std::optional<Step> preferredSingle(int cell, const State &state);

// Drops, walking from the end, every step before the final placement without which the chain
// still replays from before. Returns the replayed chain, or chain itself when it cannot replay.
std::vector<Step> pruneChain(const std::vector<Step> &chain, const State &before);

// Replays chain from before: each step must still hold and remove at least one candidate.
// Returns the steps rebuilt for what they actually remove now, or absent when a step fails.
std::optional<std::vector<Step>> replayChain(const std::vector<Step> &chain, const State &before);

// Whether a recorded step is still a valid deduction on state.
bool stillHolds(const Step &step, const State &state);

// The empty cells of line, in its order, whose mask shares a bit with mask.
std::vector<int> openCells(std::span<const int> line, const State &state, Mask mask);

} // namespace engine::Grader
