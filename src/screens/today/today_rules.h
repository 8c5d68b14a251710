#pragma once

#include "core/day.h"
#include "engine/difficulty.h"
#include "game/saved_game.h"

#include <QString>

#include <optional>
#include <set>

namespace today {

// The daily the card opens on: the first of easy, medium, hard not yet solved; medium when all
// three are.
engine::Difficulty initialSelection(const std::set<engine::Difficulty> &solved);

// The game the continue card offers: the latest unfinished game unless it is one of day's
// dailies, which the daily card already shows.
std::optional<game::SavedGame> continueGame(
    const std::optional<game::SavedGame> &latest, const core::Day &day);

// "Continue medium".
QString continueTitle(const game::SavedGame &game);
// "Daily Jan 14 · 4:05" or "Practice #3 · 4:05".
QString continueSubtitle(const game::SavedGame &game);

} // namespace today
