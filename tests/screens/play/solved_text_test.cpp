/*
 * Pins the solved card's wording and the order and timing of its reveal by calling plain functions
 * with made-up games and results, so no widget is shown and no clock runs. Two small builders
 * supply the input: one makes the game that gives the subtitle, the other the finish that gives
 * the time, qualifiers, streak and best line. The share text is checked row by row against lines
 * put together in the test, with the subtitle taken from the function that the first text test
 * pins to literals. The reveal is checked as a list of steps, each with a kind, a wait and a
 * stage.
 */
#include "screens/play/reveal_sequence.h"
#include "screens/play/solved_text.h"

#include "core/clock.h"

#include <gtest/gtest.h>

#include <ostream>

namespace screens::play {
void PrintTo(const RevealStep &step, std::ostream *out)
{
    *out << "{kind " << int(step.kind) << ", wait " << step.wait << ", stage " << step.stage << "}";
}
} // namespace screens::play

namespace {

using namespace screens::play;

const core::Day day { 2026, 1, 15 };

// Sets just the kind, the difficulty and the id derived from both; the grid and all else keep
// their defaults, so this suits functions that read no cells.
game::SavedGame gameOf(const game::PuzzleKind &kind, engine::Difficulty difficulty)
{
    game::SavedGame game;
    game.kind = kind;
    game.difficulty = difficulty;
    game.id = game::PuzzleSeed::id(kind, difficulty);
    return game;
}

// Leaves isNewBest, the stickers and the trophies at their defaults; a test that needs a new best
// sets the flag itself.
game::FinishResult resultOf(
    const game::PuzzleKind &kind, double seconds, int mistakes, int hints, int streak = 0)
{
    game::FinishResult result;
    result.record.kind = kind;
    result.record.seconds = seconds;
    result.record.mistakes = mistakes;
    result.record.hints = hints;
    result.streak = streak;
    return result;
}

TEST(SolvedText, SubtitleNamesKindAndDifficulty)
{
    EXPECT_EQ(solvedSubtitle(gameOf(game::PuzzleKind::practice(7), engine::Difficulty::hard)),
        QStringLiteral("Practice #7 · Hard"));
    EXPECT_EQ(solvedSubtitle(gameOf(game::PuzzleKind::daily(day), engine::Difficulty::medium)),
        QStringLiteral("Daily · ") + day.shortTitle() + QStringLiteral(" · Medium"));
}

// One finish and what its share text must hold: timeLine is the whole expected third line,
// streakLine whether a fourth follows.
struct ShareCase
{
    const char *name;
    bool daily;
    int mistakes;
    int hints;
    int streak;
    QString timeLine;
    bool streakLine;
};

class ShareText : public testing::TestWithParam<ShareCase>
{
};

TEST_P(ShareText, QualifiersAndStreak)
{
    const ShareCase &c = GetParam();
    const auto kind = c.daily ? game::PuzzleKind::daily(day) : game::PuzzleKind::practice(3);
    const auto game = gameOf(kind, engine::Difficulty::easy);
    QStringList lines { QStringLiteral("Tavo · Sudoku"), solvedSubtitle(game), c.timeLine };
    if (c.streakLine)
        lines << QStringLiteral("🔥 ") + QString::number(c.streak) + QStringLiteral(" day streak");
    // 252 seconds is 4 × 60 + 12, hence the 4:12 in every row's timeLine.
    EXPECT_EQ(shareText(resultOf(kind, 252, c.mistakes, c.hints, c.streak), game),
        lines.join(QLatin1Char('\n')));
}

// Each qualifier drops out on its own once its count is above 0. A daily streak of 1 adds no line
// while 5 does, and a practice game adds none even at 5.
INSTANTIATE_TEST_SUITE_P(Solves, ShareText,
    testing::Values(ShareCase { "clean_practice", false, 0, 0, 0,
                        QStringLiteral("⏱ 4:12 · no mistakes, no hints"), false },
        ShareCase { "hinted", false, 0, 2, 0, QStringLiteral("⏱ 4:12 · no mistakes"), false },
        ShareCase { "mistakes_only", false, 1, 0, 0, QStringLiteral("⏱ 4:12 · no hints"), false },
        ShareCase { "neither", false, 2, 1, 0, QStringLiteral("⏱ 4:12"), false },
        ShareCase { "daily_first_day", true, 0, 0, 1,
            QStringLiteral("⏱ 4:12 · no mistakes, no hints"), false },
        ShareCase { "daily_streak", true, 3, 3, 5, QStringLiteral("⏱ 4:12"), true },
        ShareCase { "practice_ignores_streak", false, 3, 3, 5, QStringLiteral("⏱ 4:12"), false }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SolvedText, BestLineChoosesInOrder)
{
    const auto kind = game::PuzzleKind::practice(1);
    auto newBest = resultOf(kind, 100, 0, 0);
    newBest.isNewBest = true;
    // The flag decides, not the times: 100 seconds is slower than the best of 90, yet the line
    // still announces a new best.
    EXPECT_EQ(bestLine(newBest, 90).kind, BestLine::Kind::newBest);
    EXPECT_EQ(bestLine(newBest, 90).text, QStringLiteral("New personal best"));
    // The outer parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(bestLine(resultOf(kind, 100, 0, 0), 90),
        (BestLine { BestLine::Kind::best, QStringLiteral("Best ") + core::Clock::format(90) }));
    // A single hint is enough to replace the best time with the explanation, though a best of 90
    // exists.
    EXPECT_EQ(bestLine(resultOf(kind, 100, 0, 1), 90),
        (BestLine {
            BestLine::Kind::hinted, QStringLiteral("Hinted solves don’t count toward bests") }));
    EXPECT_EQ(bestLine(resultOf(kind, 100, 0, 0), std::nullopt), BestLine {});
}

// Each refusal takes away one thing from the accepted answer: the ranked flag, the rank, the
// total, then the answer itself.
TEST(SolvedText, RankLineNeedsRankedAnswerWithNumbers)
{
    EXPECT_EQ(rankLine(online::ScoreResult { true, 3, 41, {} }), QStringLiteral("#3 of 41 today"));
    EXPECT_FALSE(rankLine(online::ScoreResult { false, 3, 41, {} }));
    EXPECT_FALSE(rankLine(online::ScoreResult { true, std::nullopt, 41, {} }));
    EXPECT_FALSE(rankLine(online::ScoreResult { true, 3, std::nullopt, {} }));
    EXPECT_FALSE(rankLine(std::nullopt));
}

TEST(SolvedText, NextAvailabilityAndCaptions)
{
    using D = engine::Difficulty;
    const auto daily = game::PuzzleKind::daily(day);
    EXPECT_TRUE(nextAvailable(game::PuzzleKind::practice(2), { D::easy, D::medium, D::hard }));
    EXPECT_TRUE(nextAvailable(daily, { D::easy, D::medium }));
    // A daily runs out once all three difficulties are in the list; practice, given the same full
    // list above, does not.
    EXPECT_FALSE(nextAvailable(daily, { D::easy, D::medium, D::hard }));
    EXPECT_EQ(nextTitle(daily), QStringLiteral("Next daily"));
    EXPECT_EQ(nextTitle(game::PuzzleKind::practice(2)), QStringLiteral("New puzzle"));
    EXPECT_EQ(mistakesCaption(1), QStringLiteral("Mistake"));
    // Zero takes the plural; 1 alone is singular.
    EXPECT_EQ(mistakesCaption(0), QStringLiteral("Mistakes"));
    EXPECT_EQ(hintsCaption(1), QStringLiteral("Hint"));
    EXPECT_EQ(hintsCaption(2), QStringLiteral("Hints"));
    EXPECT_EQ(hardestText(std::nullopt), QStringLiteral("—"));
    EXPECT_EQ(hardestText(engine::Technique::xWing),
        QString::fromUtf8(engine::Technique(engine::Technique::xWing).title().data()));
    EXPECT_EQ(stickersHeading(1), QStringLiteral("New sticker"));
    EXPECT_EQ(stickersHeading(5), QStringLiteral("New stickers"));
}

TEST(RevealSchedule, BeatsOfAFullReveal)
{
    using K = RevealStep::Kind;
    // Steps that are not stages carry stage 0. The count-up waits 0.17, half a stage's 0.34, and
    // each pace step 0.12.
    const std::vector<RevealStep> expected {
        { K::stage, 0, 1 },
        { K::stage, 0.34, 2 },
        { K::stage, 0.34, 3 },
        { K::stage, 0.34, 4 },
        { K::countStreak, 0.17, 0 },
        { K::releaseStickers, 0.34, 0 },
        { K::pace, 0.12, 0 },
        { K::pace, 0.12, 0 },
        { K::pace, 0.12, 0 },
        { K::pace, 0.12, 0 },
        { K::stage, 0.34, 5 },
        { K::stage, 0.34, 6 },
        { K::stage, 0.34, 7 },
    };
    // Five stickers and four trophies: four tiles and three rows.
    const auto steps = revealSchedule(5, 4, true, false);
    // Must stop the test on a mismatch, since the loop indexes expected by the size of steps.
    ASSERT_EQ(steps.size(), expected.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].kind, expected[i].kind) << i;
        EXPECT_NEAR(steps[i].wait, expected[i].wait, 1e-9) << i;
        EXPECT_EQ(steps[i].stage, expected[i].stage) << i;
    }
}

TEST(RevealSchedule, ReducedMotionShortensBeatsButNotStickerPacing)
{
    const auto steps = revealSchedule(1, 0, true, true);
    // Seven steps: four stages, the count-up, the sticker release and one pace step for the single
    // sticker. The assertion also guards the indices up to 6 below.
    ASSERT_EQ(steps.size(), 7u);
    // Reduced motion brings a stage's wait from 0.34 to 0.06 and the count-up's from 0.17 to 0.03,
    // still half as long; the pace step stays at 0.12.
    EXPECT_NEAR(steps[1].wait, 0.06, 1e-9);
    EXPECT_NEAR(steps[4].wait, 0.03, 1e-9); // the count-up
    EXPECT_NEAR(steps[6].wait, 0.12, 1e-9);
    EXPECT_EQ(revealSchedule(0, 0, false, false).size(), 4u);
}

TEST(RevealSchedule, StreakStartsOneLowerWhenItGrew)
{
    EXPECT_EQ(initialShownStreak(1, true), 0);
    EXPECT_EQ(initialShownStreak(6, true), 5);
    // A streak of 0 marked as grown stays at 0 and does not become -1.
    EXPECT_EQ(initialShownStreak(0, true), 0);
    EXPECT_EQ(initialShownStreak(4, false), 4);
}

} // namespace
