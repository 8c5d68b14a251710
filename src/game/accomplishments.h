#pragma once

#include "game/solve_record.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace game {

// Figures over a list of solve records that the accomplishments are measured on.
struct SolveSummary
{
    int total = 0;
    int unassisted = 0; // no hints
    int perfect = 0; // no hints, no mistakes
    int hard = 0;
    std::optional<int> bestEasy; // whole seconds (fraction cut) of the fastest unhinted easy solve
    int archive = 0; // dailies solved after their own day
    int fullDays = 0; // puzzle days with all three dailies solved, whenever
    int night = 0;
    int inkOnly = 0; // medium or hard, no notes, no hints
    int longestStreak = 0; // given by the caller

    SolveSummary() = default;
    // One pass over the records; duplicate ids count every time.
    SolveSummary(const QList<SolveRecord> &records, int longestStreak);

    bool operator==(const SolveSummary &) const = default;
};

// Stickers and titles, by id.
struct Rewards
{
    QStringList stickers;
    QStringList titles;

    bool operator==(const Rewards &) const = default;
};

// A long-running goal with three tiers. Tier 1 grants the sticker named by the id, tier 2 the
// title of that id, tier 3 the sticker id + "-holo". Compared by id alone.
struct Accomplishment
{
    enum class Measure { count, fastest }; // fastest: lower values (seconds) are better

    QString id;
    QString name;
    QString symbol;
    Measure measure = Measure::count;
    QList<int> tiers; // three thresholds, tier 1 first
    QString (*describe)(int threshold) = nullptr;

    // What reaching a threshold takes: "Solve 10 puzzles".
    QString detail(int threshold) const { return describe(threshold); }
    // 0-3: the thresholds the value meets; 0 for an absent value.
    int tier(std::optional<int> value) const;
    // What reaching the tier grants; nothing for tiers outside 1-3.
    Rewards rewards(int tier) const;

    bool operator==(const Accomplishment &other) const { return id == other.id; }
};

namespace Accomplishments {

// One tier newly reached.
struct LevelUp
{
    Accomplishment accomplishment;
    int tier = 0; // 1-3

    bool operator==(const LevelUp &) const = default;
};

// The ten accomplishments in display order (also the order of level-ups and rewards).
const QList<Accomplishment> &all();
// The summary figure the accomplishment measures; absent for an unknown id, and for "quick"
// without an unhinted easy solve.
std::optional<int> value(const Accomplishment &accomplishment, const SolveSummary &summary);
// Every tier reached between the two summaries, per accomplishment in ascending order.
QList<LevelUp> levelUps(const SolveSummary &before, const SolveSummary &after);
// Every sticker and title the summary's tiers entitle the player to, owned or not.
Rewards rewards(const SolveSummary &summary);

} // namespace Accomplishments
} // namespace game
