/*
 * Checks the play screen's layout choice, texts, menu entries and timings by calling the functions
 * behind them directly, with no widget, session or window built. Sizes and legend room run as
 * tables of named cases, each row becoming its own test, while the texts, menu and timings use
 * plain tests. No test shares state with another, so they can run in any order or alone.
 */
#include "screens/play/play_layout.h"

#include "core/day.h"

#include <gtest/gtest.h>

#include <ostream>

namespace screens::play {
// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the namespace
// of PlayLayout. A failed comparison then reads like "wide 736" instead of a dump of bytes.
void PrintTo(const PlayLayout &layout, std::ostream *out)
{
    *out << (layout.kind == PlayLayout::Kind::wide ? "wide " : "stacked ") << layout.side;
}
} // namespace screens::play

namespace {

using screens::play::PlayLayout;
using Kind = PlayLayout::Kind;

struct LayoutCase
{
    // Becomes the suffix of the test's name, so it must be unique within its table and hold only
    // letters, digits and underscores.
    const char *name;
    QSizeF offered;
    PlayLayout expected;
};

class LayoutChoice : public testing::TestWithParam<LayoutCase>
{
};

TEST_P(LayoutChoice, PicksArrangementAndSide)
{
    EXPECT_EQ(PlayLayout::choose(GetParam().offered), GetParam().expected);
}

// The expected values pin the switch to wide at a width above 1.1 times the height: 1100 by 1000
// still stacks, 1101 by 1000 does not. The wide sides agree with the smaller of width less 424 and
// height less 64: 1200 by 800 gives min(776, 736) = 736, and 880 by 620 gives min(456, 556) = 456.
// Where that would fall below zero, as for 400 by 200, the side is 0. Stacked rows expect side 0
// too.
INSTANTIATE_TEST_SUITE_P(Sizes, LayoutChoice,
    testing::Values(LayoutCase { "square_ratio_edge", { 1100, 1000 }, { Kind::stacked, 0 } },
        LayoutCase { "just_wider", { 1101, 1000 }, { Kind::wide, 677 } },
        LayoutCase { "landscape", { 1200, 800 }, { Kind::wide, 736 } },
        LayoutCase { "minimum_window", { 880, 620 }, { Kind::wide, 456 } },
        LayoutCase { "tall", { 700, 1000 }, { Kind::stacked, 0 } },
        LayoutCase { "narrower_than_column", { 400, 200 }, { Kind::wide, 0 } },
        LayoutCase { "shorter_than_margin", { 1000, 40 }, { Kind::wide, 0 } },
        LayoutCase { "empty", { 0, 0 }, { Kind::stacked, 0 } }),
    [](const auto &info) { return std::string(info.param.name); });

struct LegendCase
{
    const char *name;
    double side;
    bool hint;
    bool shown;
};

class KeyLegendRoom : public testing::TestWithParam<LegendCase>
{
};

TEST_P(KeyLegendRoom, NeedsMoreRoomBesideAHint)
{
    EXPECT_EQ(PlayLayout::showsKeyLegend(GetParam().side, GetParam().hint), GetParam().shown);
}

// Without a hint the legend appears from exactly 600. With one, 736 is still too small and 760 is
// enough, so the same side of 736 gives opposite answers.
INSTANTIATE_TEST_SUITE_P(Sides, KeyLegendRoom,
    testing::Values(LegendCase { "below_600", 599.9, false, false },
        LegendCase { "at_600", 600, false, true }, LegendCase { "hint_at_736", 736, true, false },
        LegendCase { "no_hint_at_736", 736, false, true },
        LegendCase { "hint_at_760", 760, true, true }, LegendCase { "zero", 0, false, false }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(HeaderLine, JoinsKindAndCountedMistakes)
{
    // The expected title is built with the day's own shortTitle, so this test fixes how the line
    // is joined, not how a date is worded.
    const core::Day day { 2026, 1, 15 };
    const QString daily = QStringLiteral("Daily · ") + day.shortTitle();
    const auto dailyKind = game::PuzzleKind::daily(day);
    EXPECT_EQ(
        screens::play::headerLine(dailyKind, 3, true), daily + QStringLiteral("  ·  3 mistakes"));
    EXPECT_EQ(
        screens::play::headerLine(dailyKind, 1, true), daily + QStringLiteral("  ·  1 mistake"));
    // The mistakes part drops out both when the flag is false, whatever the count, and when the
    // count is zero.
    EXPECT_EQ(screens::play::headerLine(dailyKind, 3, false), daily);
    EXPECT_EQ(screens::play::headerLine(dailyKind, 0, true), daily);
    EXPECT_EQ(screens::play::headerLine(game::PuzzleKind::practice(12), 0, true),
        QStringLiteral("Practice #12"));
    EXPECT_EQ(screens::play::headerLine(game::PuzzleKind::practice(12), 2, true),
        QStringLiteral("Practice #12  ·  2 mistakes"));
}

TEST(PlayTexts, TitlesClockAndToolbar)
{
    EXPECT_EQ(screens::play::difficultyTitle(engine::Difficulty::easy), QStringLiteral("Easy"));
    EXPECT_EQ(screens::play::difficultyTitle(engine::Difficulty::medium), QStringLiteral("Medium"));
    EXPECT_EQ(screens::play::difficultyTitle(engine::Difficulty::hard), QStringLiteral("Hard"));
    // Part seconds are cut off, not rounded: 65.9 stays at 1:05 rather than 1:06.
    EXPECT_EQ(screens::play::clockText(65.9), QStringLiteral("1:05"));
    EXPECT_TRUE(screens::play::spokenClock(65).startsWith(QStringLiteral("Time ")));
    EXPECT_EQ(screens::play::pauseSymbol(false), QStringLiteral("pause.fill"));
    EXPECT_EQ(screens::play::pauseSymbol(true), QStringLiteral("play.fill"));
    EXPECT_EQ(screens::play::pauseLabel(true), QStringLiteral("Resume"));
}

TEST(MoreMenu, NewPuzzleOnlyForPractice)
{
    using Item = screens::play::MoreMenuItem;
    // Flattens the entries to their titles with "-" for a divider, so one comparison covers
    // wording, order and where the divider falls.
    auto titles = [](const QList<Item> &items) {
        QStringList out;
        for (const Item &item : items)
            out << (item.kind == Item::Kind::divider ? QStringLiteral("-") : item.title);
        return out;
    };
    EXPECT_EQ(titles(screens::play::moreMenuItems(true, false)),
        QStringList({ QStringLiteral("Auto notes"), QStringLiteral("Restart"),
            QStringLiteral("New puzzle"), QStringLiteral("-"), QStringLiteral("Settings") }));
    const auto daily = screens::play::moreMenuItems(false, true);
    EXPECT_EQ(titles(daily),
        QStringList({ QStringLiteral("Auto notes"), QStringLiteral("Restart"), QStringLiteral("-"),
            QStringLiteral("Settings") }));
    // The second argument, true here, comes back as the check mark of the first entry, "Auto
    // notes".
    EXPECT_TRUE(daily.front().checkable);
    EXPECT_TRUE(daily.front().checked);
}

TEST(PlayTimings, RevealDelayAndActionCurves)
{
    EXPECT_DOUBLE_EQ(screens::play::revealDelay(false), 1.15);
    EXPECT_DOUBLE_EQ(screens::play::revealDelay(true), 0.3);
    using game::PlayAction;
    const auto pause = screens::play::actionCurve(PlayAction::of(PlayAction::Kind::togglePause));
    // Stops the test before std::get below, which would throw on another alternative, and before
    // an empty optional is dereferenced.
    ASSERT_TRUE(pause && std::holds_alternative<ui::Spring>(*pause));
    EXPECT_DOUBLE_EQ(std::get<ui::Spring>(*pause).response, 0.35);
    const auto hint = screens::play::actionCurve(PlayAction::of(PlayAction::Kind::hint));
    ASSERT_TRUE(hint);
    EXPECT_DOUBLE_EQ(std::get<ui::Spring>(*hint).damping, 0.9);
    // Entering a digit and switching notes mode yield an empty optional, meaning no curve at all.
    EXPECT_FALSE(screens::play::actionCurve(PlayAction::enter(4)));
    EXPECT_FALSE(screens::play::actionCurve(PlayAction::of(PlayAction::Kind::toggleNotesMode)));
}

} // namespace
