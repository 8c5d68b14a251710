// The solved card's streak row draws its flame as Today and Me do: lit in the accent while a
// streak runs, faint at 0 (an archive solve with no streak going).
#include "play_view_fixture.h"

#include "ui/kit/symbol_view.h"

#include <QCoroTask>

namespace {

using testing_play::PlayViewTest;
using testing_play::SizedLook;

class SolvedStreakFlame : public PlayViewTest, public testing::WithParamInterface<SizedLook>
{
protected:
    // The card after the reveal of an archive daily whose finish left the streak at streak.
    screens::play::SolvedView *showArchiveSolve(int streak, bool grew)
    {
        const SizedLook &look = GetParam();
        game::SavedGame game(
            game::PuzzleKind::daily({ 2026, 1, 10 }), testing_play::basePuzzleWithout(open), now);
        play(game);
        scope->setTheme(ui::Theme(look.style, look.tone, core::Tint::tangerine));
        show(look.size);
        game::FinishResult result;
        result.record.kind = game.kind;
        result.record.seconds = 372;
        result.streak = streak;
        result.streakGrew = grew;
        auto *solved = new screens::play::SolvedView(
            result, game, *store, std::nullopt, [] {}, [] {}, view,
            [](double) -> QCoro::Task<> { co_return; });
        solved->setGeometry(view->rect());
        solved->show();
        return solved;
    }

    // The flame's pixels near the faint ink and near the accent, once the card has settled.
    struct FlameInk
    {
        int faint = 0;
        int accent = 0;
    };
    FlameInk flameInk(screens::play::SolvedView *solved)
    {
        EXPECT_EVENTUALLY(solved->isRevealed());
        EXPECT_EVENTUALLY(tavo_test::atRest(scope.get()));
        const QImage image = tavo_test::grabSettled(*scope);
        ui::SymbolView *flame = nullptr;
        for (ui::SymbolView *symbol : solved->findChildren<ui::SymbolView *>())
            if (symbol->name() == QStringLiteral("flame.fill"))
                flame = symbol;
        EXPECT_NE(flame, nullptr);
        if (!flame)
            return {};
        const QRect place = tavo_test::placeIn(flame, scope.get());
        const ui::Palette &palette = scope->theme().palette;
        return { tavo_test::countNear(image, place, palette.inkFaint, 10),
            tavo_test::countNear(image, place, palette.accent, 10) };
    }
};

TEST_P(SolvedStreakFlame, IsFaintWithNoStreak)
{
    const FlameInk ink = flameInk(showArchiveSolve(0, false));
    EXPECT_GE(ink.faint, 20);
    EXPECT_EQ(ink.accent, 0);
}

// A streak that grew from 0 to 1 lights the flame as the number rolls up.
TEST_P(SolvedStreakFlame, IsLitOnceAStreakRuns)
{
    const FlameInk ink = flameInk(showArchiveSolve(1, true));
    EXPECT_GE(ink.accent, 20);
    EXPECT_EQ(ink.faint, 0);
}

INSTANTIATE_TEST_SUITE_P(Looks, SolvedStreakFlame,
    testing::Values(
        SizedLook { "clean_light", core::BoardStyle::clean, ui::Tone::light, { 1200, 900 } },
        SizedLook { "book_dark", core::BoardStyle::book, ui::Tone::dark, { 880, 620 } },
        SizedLook { "pixel_night", core::BoardStyle::pixel, ui::Tone::night, { 880, 620 } }),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
