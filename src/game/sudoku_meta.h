#pragma once

#include "game/puzzle_kind.h"

#include "core/json_codec.h"

#include <QDateTime>
#include <QMap>
#include <QString>

namespace game {

// The game meta file: earned trophies and the practice counters.
struct SudokuMeta
{
    QMap<QString, QDateTime> trophies; // trophy id to the moment it was earned
    QMap<QString, int> nextPractice; // difficulty raw value to the next practice number (1+)

    bool operator==(const SudokuMeta &) const = default;
};

} // namespace game

namespace core {

// {"nextPractice": {"easy": 6}, "trophies": {"first": 788918400}}: both keys required, counters
// whole numbers 1 to maxPracticeNumber.
template <> struct JsonCodec<game::SudokuMeta>
{
    static QJsonValue encode(const game::SudokuMeta &meta);
    static game::SudokuMeta decode(const QJsonValue &json);
};

} // namespace core
