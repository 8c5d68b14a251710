#pragma once

#include "game/play_action.h"
#include "game/puzzle_kind.h"

#include "engine/difficulty.h"
#include "ui/kit/animation.h"

#include <QList>
#include <QSizeF>
#include <QString>

#include <optional>

namespace screens::play {

// How the play screen arranges itself in the space it is offered. Wide: the board (side × side
// points) beside a column of 320 points; stacked: one column at most 600 points wide.
struct PlayLayout
{
    enum class Kind { stacked, wide };

    static constexpr double outerMargin = 64; // points left free around the wide layout
    static constexpr double columnGap = 40; // between the board and the side column
    static constexpr double columnWidth = 320;
    static constexpr double stackedMaxWidth = 600;

    Kind kind = Kind::stacked;
    double side = 0; // wide only: the board's side, never negative

    // Wide when the width is more than 1.1 × the height.
    static PlayLayout choose(QSizeF offered);
    // Whether the side column has room for the key legend (the hint banner takes room too).
    static bool showsKeyLegend(double side, bool hintShown);

    bool operator==(const PlayLayout &) const = default;
};

// "Easy", "Medium" or "Hard".
QString difficultyTitle(engine::Difficulty difficulty);
// "Practice #12" or "Daily · " and the day's short title, then "  ·  3 mistakes" when mistakes
// are counted and there are some.
QString headerLine(const game::PuzzleKind &kind, int mistakes, bool checkMistakes);
// The clock at elapsed seconds ("m:ss"), and what assistive technologies read for it.
QString clockText(double elapsed);
QString spokenClock(double elapsed);

// The toolbar's pause button: symbol and accessible name for the paused state.
QString pauseSymbol(bool paused);
QString pauseLabel(bool paused);

// One entry of the More menu, in menu order.
struct MoreMenuItem
{
    enum class Kind { autoNotes, restart, newPuzzle, divider, settings };
    Kind kind = Kind::divider;
    QString title; // empty for the divider
    QString symbol;
    bool checkable = false;
    bool checked = false;

    bool operator==(const MoreMenuItem &) const = default;
};
// "New puzzle" only for practice games.
QList<MoreMenuItem> moreMenuItems(bool isPractice, bool autoNotes);

// The curve a play action runs under; absent for actions that change without animation.
std::optional<ui::Curve> actionCurve(const game::PlayAction &action);

// Seconds between the solve and the solved card.
double revealDelay(bool reduceMotion);
// Seconds the not-quite banner stays.
inline constexpr double notQuiteDuration = 2.6;

} // namespace screens::play
