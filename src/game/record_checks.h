#pragma once

#include "core/json.h"
#include "engine/board.h"

#include <vector>

// Range checks for the game records read from files. A record that fails one is a failed record:
// the computed members of the records index by cell and digit without further checks.
namespace game::checks {

// Longest time a game or a solve may record: about 31 years of play.
inline constexpr double maxSeconds = 1.0e9;

// A cell index 0-80.
int cellValue(const QJsonValue &json);
// A cell's digit 0-9 (0 for an empty cell).
int digitValue(const QJsonValue &json);
// A note or candidate mask: bits 0-8 only (0-511).
engine::Mask maskValue(const QJsonValue &json);
// Exactly 81 masks.
std::vector<engine::Mask> maskGridValue(const QJsonValue &json);
// A whole number of 0 or more.
int countValue(const QJsonValue &json);
// Seconds from 0 to maxSeconds.
double secondsValue(const QJsonValue &json);

} // namespace game::checks
