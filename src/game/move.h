#pragma once

#include "core/json_codec.h"
#include "engine/board.h"

#include <optional>
#include <vector>

namespace game {

// The state of one cell before an edit: the unit that undo and redo restore.
struct CellSnapshot
{
    int index = 0; // 0-80
    int value = 0; // the placed digit, 0 for none
    engine::Mask notes = 0; // the manual notes
    // The cell's switched-off automatic candidates. Absent in snapshots stored before they were
    // kept; restoring such a snapshot leaves the hidden candidates alone.
    std::optional<engine::Mask> autoHidden;

    bool operator==(const CellSnapshot &) const = default;
};

// One undoable step: every cell the step changed, as it was before.
struct Move
{
    std::vector<CellSnapshot> cells;

    bool operator==(const Move &) const = default;
};

} // namespace game

namespace core {

// {"index", "value", "notes", "autoHidden" (left out when absent)}; index 0-80, value 0-9, masks
// 0-511.
template <> struct JsonCodec<game::CellSnapshot>
{
    static QJsonValue encode(const game::CellSnapshot &snapshot);
    static game::CellSnapshot decode(const QJsonValue &json);
};

// {"cells": [snapshot, ...]}.
template <> struct JsonCodec<game::Move>
{
    static QJsonValue encode(const game::Move &move);
    static game::Move decode(const QJsonValue &json);
};

} // namespace core
