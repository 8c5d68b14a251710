#pragma once

#include "core/sticker.h"
#include "game/accomplishments.h"

#include <QColor>
#include <QString>

#include <optional>

namespace me {

// The player's standing on one accomplishment for a measured value (absent: nothing measured).
struct AccomplishmentProgress
{
    int tier = 0; // thresholds reached, 0-3
    bool complete = false; // every threshold reached
    std::optional<int> next; // the next threshold; absent once complete
    // Share of the way to the next threshold, 0-1; 0 once complete. Counts run from zero,
    // times from the threshold reached (twice the next one before the first tier).
    double fraction = 0;
    // "37/50" for counts, "Best 4:05" for times; absent once complete, and for a time not yet set.
    std::optional<QString> progressText;
    // "All 3 tiers complete", else what reaching the next threshold takes.
    QString detail;

    static AccomplishmentProgress of(
        const game::Accomplishment &accomplishment, std::optional<int> value);
};

// The sheet's line under the name: "Current: 12 · Tier 1 of 3", "Best Easy: 4:05 · Tier 2 of 3",
// or "No unassisted Easy solve yet" for a time not yet set.
QString sheetSubtitle(const game::Accomplishment &accomplishment, std::optional<int> value);

// "Tier 1 · Bronze", "Tier 2 · Silver", "Tier 3 · Gold" for tiers 1-3.
QString tierLabel(int tier);

// Bronze, silver and gold for tier indexes 0, 1 and 2; opaque.
QColor medalColor(int index);

// What the sheet shows for what a tier grants: the catalogue sticker of the first sticker id,
// else the name of the first title id, else nothing.
struct TierReward
{
    std::optional<core::Sticker> sticker;
    std::optional<QString> titleId;
    std::optional<QString> titleName;

    // "Unlocks “Name” sticker", "Unlocks “Name” profile title", or empty.
    QString line() const;
    static TierReward of(const game::Accomplishment &accomplishment, int tier);
};

// Tiers reached over every accomplishment of the game, for a summary.
int reachedTiers(const game::SolveSummary &summary);
// Three tiers for each accomplishment of the game.
int totalTiers();

} // namespace me
