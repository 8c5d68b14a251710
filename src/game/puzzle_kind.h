#pragma once

#include "core/day.h"
#include "core/json_codec.h"
#include "engine/difficulty.h"

#include <QHashFunctions>
#include <QString>

#include <optional>
#include <variant>

namespace game {

// Which puzzle a game or a solve belongs to: the daily of a day, or a numbered practice puzzle
// (numbers count from 1 per difficulty).
class PuzzleKind
{
public:
    // Practice puzzle 1; real kinds come from daily() and practice().
    PuzzleKind() = default;

    static PuzzleKind daily(const core::Day &day) { return PuzzleKind(day); }
    static PuzzleKind practice(int number) { return PuzzleKind(number); }

    bool isDaily() const { return std::holds_alternative<core::Day>(m_value); }
    // The daily's day; absent for a practice kind.
    std::optional<core::Day> day() const;
    // The practice number; absent for a daily.
    std::optional<int> practiceNumber() const;

    bool operator==(const PuzzleKind &) const = default;

private:
    explicit PuzzleKind(std::variant<core::Day, int> value)
        : m_value(std::move(value))
    { }

    std::variant<core::Day, int> m_value { 1 };
};

size_t qHash(const PuzzleKind &kind, size_t seed = 0);

// Practice numbers run from 1 to maxPracticeNumber - 1 per difficulty. A practice counter (the
// number the next new puzzle takes) stands at maxPracticeNumber once the last one is handed out,
// and no new practice puzzle of that difficulty is made from then on.
inline constexpr int maxPracticeNumber = 1'000'000'000;

// The identity strings of a puzzle.
namespace PuzzleSeed {

// The game id that keys saved games, solve records and play routes: "daily:2026-01-15:hard",
// "practice:easy:12".
QString id(const PuzzleKind &kind, engine::Difficulty difficulty);
// The generator's seed. The medium daily's is the bare "daily:2026-01-15", so all players share
// it; the other dailies append the difficulty, and practice seeds equal their ids.
QString seed(const PuzzleKind &kind, engine::Difficulty difficulty);

} // namespace PuzzleSeed
} // namespace game

namespace core {

// {"daily":{"_0":"2026-01-15"}} or {"practice":{"_0":3}}. Exactly one of the two keys must be
// there (others are ignored); the practice number must be 1 to maxPracticeNumber - 1.
template <> struct JsonCodec<game::PuzzleKind>
{
    static QJsonValue encode(const game::PuzzleKind &kind);
    static game::PuzzleKind decode(const QJsonValue &json);
};

} // namespace core

template <> struct std::hash<game::PuzzleKind>
{
    std::size_t operator()(const game::PuzzleKind &kind) const noexcept
    {
        return game::qHash(kind);
    }
};
