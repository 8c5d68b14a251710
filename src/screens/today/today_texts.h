#pragma once

#include "engine/difficulty.h"
#include "game/sudoku_store.h"

#include <QString>

#include <optional>

namespace today {

// "Easy", "Medium", "Hard".
QString difficultyTitle(engine::Difficulty difficulty);
// "Singles only", "Pairs and pointing", "Triples, wings and fish".
QString difficultySummary(engine::Difficulty difficulty);

// The daily card's control: "Play", "Resume · 4:05" or "Solved in 4:05".
QString playButtonText(const game::PuzzleStatus &status);
// A practice row's second line: "In progress · 4:05" with a game under way, else the summary.
QString practiceSubtitle(engine::Difficulty difficulty, const std::optional<game::SavedGame> &game);
// A best time, or "—" without one.
QString bestText(std::optional<double> seconds);
// "12 day streak".
QString streakLabel(qint64 count);

} // namespace today
