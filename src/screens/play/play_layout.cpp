/*
 * Answers the play screen's questions of arrangement, wording and timing from plain values, with
 * no widgets and no stored state. The side that choose returns for a wide layout is also what
 * showsKeyLegend measures. The texts, menu entries and curves follow from the arguments alone, so
 * a caller has to ask again when the state changes.
 */
#include "screens/play/play_layout.h"

#include "core/clock.h"

#include <algorithm>

namespace screens::play {

// The side is limited by the width left beside the column and by the height. At 1200 × 800, 1200 >
// 880 makes it wide, and the side is min(776, 736) = 736. At 400 × 100 the width leaves -24, which
// becomes 0.
PlayLayout PlayLayout::choose(QSizeF offered)
{
    const double w = offered.width();
    const double h = offered.height();
    if (!(w > h * 1.1))
        return { Kind::stacked, 0 };
    const double side = std::min(w - outerMargin - columnGap - columnWidth, h - outerMargin);
    return { Kind::wide, std::max(0.0, side) };
}

bool PlayLayout::showsKeyLegend(double side, bool hintShown)
{
    // A side of 736 has the legend without a hint and loses it when a hint comes in.
    return side >= (hintShown ? 760 : 600);
}

QString difficultyTitle(engine::Difficulty difficulty)
{
    switch (difficulty) {
    case engine::Difficulty::easy:
        return QStringLiteral("Easy");
    case engine::Difficulty::medium:
        return QStringLiteral("Medium");
    case engine::Difficulty::hard:
        return QStringLiteral("Hard");
    }
    return {};
}

QString headerLine(const game::PuzzleKind &kind, int mistakes, bool checkMistakes)
{
    QString line;
    if (const auto day = kind.day())
        line = QStringLiteral("Daily · ") + day->shortTitle();
    else
        line = QStringLiteral("Practice #") + QString::number(kind.practiceNumber().value_or(1));
    // With checking off the line leaves out mistakes even when there are some, so the count gives
    // nothing away.
    if (checkMistakes && mistakes > 0) {
        line += QStringLiteral("  ·  ");
        line += mistakes == 1 ? QStringLiteral("1 mistake")
                              : QString::number(mistakes) + QStringLiteral(" mistakes");
    }
    return line;
}

QString clockText(double elapsed)
{
    return core::Clock::format(elapsed);
}

QString spokenClock(double elapsed)
{
    return QStringLiteral("Time ") + core::Clock::spoken(elapsed);
}

QString pauseSymbol(bool paused)
{
    return paused ? QStringLiteral("play.fill") : QStringLiteral("pause.fill");
}

QString pauseLabel(bool paused)
{
    return paused ? QStringLiteral("Resume") : QStringLiteral("Pause");
}

QList<MoreMenuItem> moreMenuItems(bool isPractice, bool autoNotes)
{
    using Kind = MoreMenuItem::Kind;
    QList<MoreMenuItem> items;
    items.append({ Kind::autoNotes, QStringLiteral("Auto notes"),
        QStringLiteral("square.grid.3x3.topleft.filled"), true, autoNotes });
    items.append({ Kind::restart, QStringLiteral("Restart"),
        QStringLiteral("arrow.counterclockwise"), false, false });
    // A practice game gets five entries, the divider included, and any other game four.
    if (isPractice)
        items.append({ Kind::newPuzzle, QStringLiteral("New puzzle"),
            QStringLiteral("plus.square.on.square"), false, false });
    items.append({ Kind::divider, {}, {}, false, false });
    items.append(
        { Kind::settings, QStringLiteral("Settings"), QStringLiteral("gearshape"), false, false });
    return items;
}

std::optional<ui::Curve> actionCurve(const game::PlayAction &action)
{
    using Kind = game::PlayAction::Kind;
    switch (action.kind) {
    case Kind::togglePause:
    case Kind::advanceHint:
        return ui::Spring { 0.35, 0.85 };
    case Kind::hint:
        return ui::Spring { 0.32, 0.9 };
    case Kind::dismissHint:
        return ui::Ease::easeInOut(0.35);
    // A new kind of action lands here and changes without animation until it is given a curve.
    default:
        return std::nullopt;
    }
}

double revealDelay(bool reduceMotion)
{
    return reduceMotion ? 0.3 : 1.15;
}

} // namespace screens::play
