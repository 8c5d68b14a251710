#pragma once

#include "game/saved_game.h"
#include "game/sudoku_store.h"

#include "engine/difficulty.h"
#include "online/score_submission.h"

#include <QString>

#include <optional>
#include <set>

namespace screens::play {

// "Practice #12 · Easy" or "Daily · " and the day's short title, " · " and the difficulty.
QString solvedSubtitle(const game::SavedGame &game);

// The plain-text summary of a solve that Share copies: a line "Tavo · Sudoku", the subtitle, the
// time with "no mistakes" / "no hints" when they hold, and the streak for a daily once it is
// longer than one day. Lines joined by "\n", none trailing.
QString shareText(const game::FinishResult &result, const game::SavedGame &game);

// The line under the solved time.
struct BestLine
{
    enum class Kind { none, newBest, best, hinted };
    Kind kind = Kind::none;
    QString text; // empty for none

    bool operator==(const BestLine &) const = default;
};
// best: the store's best of the difficulty over every solve without hints.
BestLine bestLine(const game::FinishResult &result, std::optional<double> best);

// "#3 of 40 today"; absent unless the score was ranked with both numbers.
std::optional<QString> rankLine(const std::optional<online::ScoreResult> &rank);

// Whether there is a next puzzle: always for practice, for a daily while at most two of its
// day's dailies are solved.
bool nextAvailable(const game::PuzzleKind &kind, const std::set<engine::Difficulty> &dailiesSolved);
// "New puzzle" for practice, "Next daily" for a daily.
QString nextTitle(const game::PuzzleKind &kind);

// "Mistake"/"Mistakes", "Hint"/"Hints": the singular only for exactly one.
QString mistakesCaption(int mistakes);
QString hintsCaption(int hints);
// The technique's title; "—" when absent.
QString hardestText(std::optional<engine::Technique> hardest);
// "New sticker" for one, else "New stickers".
QString stickersHeading(int count);

} // namespace screens::play
