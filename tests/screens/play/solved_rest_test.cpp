// The solved card at the smallest play area, its reveal paced by a clock the test moves: whenever
// the service's rank arrives (while the reveal walks down to a new sticker and trophy, while it
// pauses there, or after it has ended), the card comes to rest on its top with its title in view.

#include "play_view_fixture.h"

#include "animation_clock.h"
#include "solved_rest.h"

#include "screens/play/solved_view.h"

namespace {

using testing_play::PlayViewTest;

struct LateRank
{
    const char *name;
    int afterMs; // from the card's first frame
    int trophies;
};

class SolvedRest : public PlayViewTest, public testing::WithParamInterface<LateRank>
{
protected:
    tavo_test::AnimationClock clock;
};

TEST_P(SolvedRest, TheCardComesToRestOnItsTopWhenTheRankArrivesLate)
{
    const LateRank &c = GetParam();
    game::SavedGame game(game::PuzzleKind::daily({ 2026, 1, 15 }),
        testing_play::basePuzzleWithout({ 0, 1, 2, 40, 80 }), now);
    play(game);
    scope->setTheme(ui::Theme(core::BoardStyle::clean, ui::Tone::light, core::Tint::tangerine));
    show({ 880, 576 }); // the play area of the smallest window
    game::FinishResult result;
    result.record.kind = game.kind;
    result.record.seconds = 372;
    result.isNewBest = true;
    result.streak = 4;
    result.streakGrew = true;
    result.stickers = core::StickerCatalog::all().mid(3, 1);
    for (int i = 0; i < c.trophies; ++i)
        result.earned.append(
            game::Trophy { QStringLiteral("t%1").arg(i), QStringLiteral("First solve"),
                QStringLiteral("Solve any puzzle"), QStringLiteral("star.fill") });
    auto *solved = new screens::play::SolvedView(
        result, game, *store, std::nullopt, [] {}, [] {}, view, tavo_test::clockWait());
    solved->setGeometry(view->rect());
    solved->show();
    const QScrollBar *bar = testing_play::scrollBarOf(solved);
    ASSERT_NE(bar, nullptr);
    bool walked = false; // the reveal scrolled down to what it brought in
    for (int ms = 0; ms < 6000; ms += 16) {
        if (ms == c.afterMs / 16 * 16)
            solved->setRank(online::ScoreResult { true, 3, 41, {} });
        clock.advanceBy(16);
        walked = walked || bar->value() > 0;
    }
    testing_play::expectAtRestOnItsTop(solved, walked);
}

INSTANTIATE_TEST_SUITE_P(Solved, SolvedRest,
    testing::Values(LateRank { "during_the_walk", 900, 0 },
        LateRank { "during_the_pause", 2300, 1 }, LateRank { "after_the_reveal", 5000, 1 }),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
