#pragma once

#include "core/json_codec.h"
#include "engine/board.h"
#include "engine/difficulty.h"
#include "engine/puzzle.h"

// JSON forms of the engine's records. Difficulty and Technique travel as their raw values through
// the raw-value codec of json_codec.h; these add grids and puzzles.
namespace core {

// An array of exactly 81 whole numbers from 0 to 9.
QJsonArray gridJson(const engine::Grid &grid);
engine::Grid gridValue(const QJsonValue &json);

// {"difficulty", "givens", "hardest" (left out when absent), "seed", "solution"}; a missing or
// null "hardest" reads as absent, every other key is required.
template <> struct JsonCodec<engine::Puzzle>
{
    static QJsonValue encode(const engine::Puzzle &puzzle);
    static engine::Puzzle decode(const QJsonValue &json);
};

} // namespace core
