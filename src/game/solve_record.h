#pragma once

#include "game/puzzle_kind.h"

#include "core/choices.h"
#include "core/day.h"
#include "engine/difficulty.h"

#include <QDateTime>
#include <QString>

namespace game {

// One finished solve, as the finish flow records it; never edited afterwards.
struct SolveRecord
{
    QString id; // the solved game's id
    PuzzleKind kind;
    engine::Difficulty difficulty;
    double seconds = 0; // solve time; whole seconds when the finish flow writes it
    int mistakes = 0;
    int hints = 0;
    bool usedNotes = false;
    core::Day solvedOn; // the calendar day the solve finished on
    QDateTime finishedAt;
    core::BoardStyle style;
    core::Appearance appearance;

    // Only solves without hints make personal bests.
    bool countsForBest() const { return hints == 0; }
    // A daily solved on its own day; archive solves do not extend the streak.
    bool countsForStreak() const { return kind.day() == solvedOn; }

    bool operator==(const SolveRecord &) const = default;
};

} // namespace game

namespace core {

// Every key is required. Seconds run from 0 to about 31 years, counts are 0 or more.
template <> struct JsonCodec<game::SolveRecord>
{
    static QJsonValue encode(const game::SolveRecord &record);
    static game::SolveRecord decode(const QJsonValue &json);
};

} // namespace core
