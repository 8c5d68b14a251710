// The solved card over today's daily in the real window at its smallest, the reveal and every
// animation on a clock the test moves: whenever the service's rank arrives (before the card, while
// the reveal walks down to what the solve earned, or once it has ended), the card comes to rest on
// its top with its title in view.

#include "menu_window_fixture.h"

#include "animation_clock.h"
#include "../screens/play/solved_rest.h"

namespace {

struct LateRank
{
    const char *name;
    int afterMs; // from the last digit placed
};

class SolvedCardInWindow : public testing_menus::MenuActions,
                           public testing::WithParamInterface<LateRank>
{
protected:
    tavo_test::AnimationClock clock; // installed before the window is made
};

TEST_P(SolvedCardInWindow, ComesToRestOnItsTopWhenTheRankArrivesLate)
{
    const int afterMs = GetParam().afterMs;
    window->resize(window->minimumSize());
    open(game::PuzzleKind::daily({ 2026, 1, 15 }));
    screens::play::PlayView *view = playView();
    view->setWait(tavo_test::clockWait());
    view->setSubmit([afterMs](game::SavedGame,
                        game::SolveRecord) -> QCoro::Task<std::optional<online::ScoreResult>> {
        co_await tavo_test::clockWait()(afterMs / 1000.0);
        co_return online::ScoreResult { true, 3, 41, {} };
    });
    solve();

    screens::play::SolvedView *solved = nullptr;
    bool walked = false; // the reveal scrolled down to what it brought in
    for (int ms = 0; ms < 9000; ms += 16) {
        clock.advanceBy(16);
        if (!solved)
            solved = view->findChild<screens::play::SolvedView *>();
        const QScrollBar *bar = solved ? testing_play::scrollBarOf(solved) : nullptr;
        walked = walked || (bar && bar->value() > 0);
    }
    ASSERT_NE(solved, nullptr);
    testing_play::expectAtRestOnItsTop(solved, walked);
}

INSTANTIATE_TEST_SUITE_P(Window, SolvedCardInWindow,
    testing::Values(LateRank { "before_the_card", 0 }, LateRank { "during_the_walk", 1800 },
        LateRank { "during_the_pause", 3200 }, LateRank { "after_the_reveal", 7000 }),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
