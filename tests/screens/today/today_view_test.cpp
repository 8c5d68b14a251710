/*
 * Shows the Today screen over the fixture's store, puzzle supply and a link router, acts on one of
 * these or on the screen, and reads the outcome from the selection, the route path, the labels and
 * the thumbnails. No test asks the view to refresh: it has to react to saved games, a moved day or
 * a pending link by itself. Puzzles are generated on the supply's threads, so results that depend
 * on them are awaited, and the gate holds generations back where the order of events matters. What
 * a test saves before show() is there when the screen opens; what it saves later checks that an
 * open screen follows.
 */
#include "today_fixture.h"

#include "render_probes.h"

#include "screens/play/play_view.h"
#include "screens/shell/deep_link_router.h"
#include "screens/shell/play_stack.h"
#include "screens/shell/sudoku_router.h"
#include "screens/today/difficulty_picker.h"
#include "screens/today/mini_grid.h"
#include "screens/today/play_button.h"
#include "screens/today/streak_badge.h"
#include "screens/today/today_rules.h"
#include "screens/today/today_view.h"
#include "ui/brand.h"
#include "ui/kit/press_button.h"

#include <QSignalSpy>
#include <QTest>

namespace {

using namespace testing_today;
using State = game::PuzzleStatus::State;

class TodayViewTest : public TodayTest
{
protected:
    // Starts with no link pending, since one would change the selection as soon as the screen is
    // shown.
    TodayViewTest() { links.setPendingDaily(std::nullopt); }

    // Builds a new view on each call and points view at it; tests go through show(), which calls
    // this only while there is none.
    today::TodayView &makeView()
    {
        shell::PlayHostContext play = quietPlay();
        view = new today::TodayView({ store, settings, prefs, play, &factory, &links });
        scope.setContent(view);
        scope.resize(720, 1000);
        return *view;
    }
    // The view is built at the first call, not in the constructor, so a test can first fill the
    // store, hold the gate or set a link.
    today::TodayView &show()
    {
        today::TodayView &shown = view ? *view : makeView();
        scope.show();
        return shown;
    }
    // Works out the board the supply gives for that day by the supply's own rule: the five open
    // cells, and one more at an index from 10 to 38 picked by the seed's hash. That extra cell is
    // what tells one day's thumbnail from another's.
    engine::Grid givensOf(const core::Day &of, Difficulty difficulty) const
    {
        return puzzle(difficulty, game::PuzzleSeed::seed(PuzzleKind::daily(of), difficulty).toStdString())
            .givens;
    }

    // Declared before scope, so it is destroyed after the scope; the screen was handed a pointer
    // to it.
    shell::DeepLinkRouter links;
    ui::ThemeScope scope { ui::Theme(core::BoardStyle::clean, ui::Tone::light, core::Tint::tangerine) };
    // Null until makeView() runs, which is how show() knows whether to build.
    today::TodayView *view = nullptr;
};

// The dailies solved before the screen opens, and the difficulty it must then open on.
struct SelectionCase
{
    const char *name;
    std::vector<Difficulty> solved;
    Difficulty selected;
};

class TodaySelection : public TodayViewTest, public testing::WithParamInterface<SelectionCase>
{
};

// The dailies are tried in the order easy, medium, hard. With all three solved none is left to
// offer, and the screen opens on medium.
TEST_P(TodaySelection, OpensOnTheFirstUnsolvedDaily)
{
    for (Difficulty difficulty : GetParam().solved)
        solve(PuzzleKind::daily(firstDay), difficulty, 200);
    today::TodayView &screen = show();
    EXPECT_EQ(screen.selected(), GetParam().selected);
    // The count is 0 or 1 and becomes a bool: with only easy solved, medium is selected and
    // counted 0 times, so the button must offer play; with all solved it is counted once, so the
    // button must show the solved label.
    const bool solved = std::count(GetParam().solved.begin(), GetParam().solved.end(),
        GetParam().selected);
    EXPECT_EQ(screen.playButton()->isSolvedLabel(), solved);
}

INSTANTIATE_TEST_SUITE_P(Today, TodaySelection,
    testing::Values(SelectionCase { "noneSolved", {}, Difficulty::easy },
        SelectionCase { "easySolved", { Difficulty::easy }, Difficulty::medium },
        SelectionCase { "easyAndMediumSolved", { Difficulty::easy, Difficulty::medium },
            Difficulty::hard },
        SelectionCase { "allSolved", { Difficulty::easy, Difficulty::medium, Difficulty::hard },
            Difficulty::medium }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TodayViewTest, ContinueCardSkipsTodaysDailiesAndUntouchedGames)
{
    // Shown before any game exists, so each save below has to change the card on an open screen.
    today::TodayView &screen = show();
    EXPECT_TRUE(screen.continueCard()->isHidden());

    startGame(PuzzleKind::practice(1), Difficulty::hard, {}); // opened, nothing written
    EXPECT_TRUE(screen.continueCard()->isHidden());

    // The same puzzle as above, so this save replaces the untouched game; one digit is enough for
    // the card to appear.
    startGame(PuzzleKind::practice(1), Difficulty::hard, { 0 }, 65);
    EXPECT_FALSE(screen.continueCard()->isHidden());
    EXPECT_EQ(screen.continueCard()->accessibleName(), QStringLiteral("Continue hard"));

    const core::Day yesterday(2026, 1, 14);
    // A daily of an earlier day has no place on the daily card, so it may be continued here.
    startGame(PuzzleKind::daily(yesterday), Difficulty::medium, { 0 }, 245);
    const auto shown = today::continueGame(store.latestInProgress(), screen.day());
    ASSERT_TRUE(shown);
    // 245 seconds are 4 minutes and 5 seconds, hence 4:05.
    EXPECT_EQ(today::continueSubtitle(*shown),
        QStringLiteral("Daily ") + yesterday.shortTitle() + QStringLiteral(" · 4:05"));

    // Today's daily is now the latest game, and the card hides instead of falling back to
    // yesterday's. Discarding it below makes yesterday's the latest again.
    startGame(PuzzleKind::daily(screen.day()), Difficulty::easy, { 0 });
    EXPECT_TRUE(screen.continueCard()->isHidden());

    // Clicking the card shows that game without loading.
    store.discard(game::PuzzleSeed::id(PuzzleKind::daily(screen.day()), Difficulty::easy));
    QTest::mouseClick(screen.continueCard(), Qt::LeftButton);
    ASSERT_EQ(screen.router().path().size(), 1);
    EXPECT_EQ(screen.router().path()[0].id, shown->id);
    // A saved game needs no generation, so the route is there right after the click, without
    // waiting.
    EXPECT_FALSE(screen.router().isLoading());
}

TEST_F(TodayViewTest, DeepLinkOpensAnUnsolvedDailyAndOnlySelectsASolvedOne)
{
    solve(PuzzleKind::daily(firstDay), Difficulty::hard, 500);
    // The day's puzzles wait for the test, so the first link is surely still loading when the
    // second arrives (a generation done already would open its game at once).
    gate.hold("2026-01-15");
    // Shown only after the gate holds, because generations the screen starts could otherwise get
    // through first.
    today::TodayView &screen = show();

    // The screen takes the link inside this call, so the router is empty again on the next line
    // and nothing has to be awaited.
    links.setPendingDaily(Difficulty::hard);
    EXPECT_EQ(links.pendingDaily(), std::nullopt);
    EXPECT_EQ(screen.selected(), Difficulty::hard);
    EXPECT_FALSE(screen.router().isLoading());
    EXPECT_TRUE(screen.router().path().isEmpty());

    // Medium is unsolved, so this link also opens its game; the held generation keeps the router
    // loading.
    links.setPendingDaily(Difficulty::medium);
    EXPECT_EQ(links.pendingDaily(), std::nullopt);
    EXPECT_EQ(screen.selected(), Difficulty::medium);
    EXPECT_TRUE(screen.router().isLoading());
    // A second link while the first loads changes the selection only.
    links.setPendingDaily(Difficulty::easy);
    EXPECT_EQ(screen.selected(), Difficulty::easy);
    gate.release();
    ASSERT_EVENTUALLY(screen.router().path().size() == 1);
    // Medium opens, the puzzle of the link that was loading, although easy is selected by now.
    EXPECT_EQ(screen.router().path()[0].id,
        game::PuzzleSeed::id(PuzzleKind::daily(screen.day()), Difficulty::medium));
}

TEST_F(TodayViewTest, LinkPendingBeforeTheScreenIsShownActsOnce)
{
    // Set before the view exists, so no change signal can reach it: the screen has to look for a
    // waiting link itself and clear it, or the link would act again later.
    links.setPendingDaily(Difficulty::medium);
    today::TodayView &screen = show();
    EXPECT_EQ(links.pendingDaily(), std::nullopt);
    EXPECT_EQ(screen.selected(), Difficulty::medium);
    ASSERT_EVENTUALLY(screen.router().path().size() == 1);
}

TEST_F(TodayViewTest, PreviewsOfADayThatEndedAreDropped)
{
    // Holds the first day's seeds only. Those of the 16th do not contain this date and pass
    // freely.
    gate.hold("2026-01-15");
    today::TodayView &screen = show();
    QSignalSpy finished(&screen, &today::TodayView::previewsFinished);

    const core::Day next(2026, 1, 16);
    // The store reads the day through the fixture's lambda, but the screen learns of the change
    // only through refreshDay().
    day = next;
    store.refreshDay();
    EXPECT_EQ(screen.day(), next);
    // One signal, not two: the first day's thumbnails were still held when the day changed, so
    // only the new day's set is finished.
    ASSERT_EVENTUALLY(finished.count() == 1);
    // The signal carries the day its thumbnails belong to.
    EXPECT_EQ(finished[0][0].value<core::Day>(), next);

    // The old day's generations finish late; none of them may replace the new thumbnails.
    gate.release();
    ASSERT_EVENTUALLY(factory.isCached(game::PuzzleFactory::key(PuzzleKind::daily(firstDay), Difficulty::hard)));
    // The cache fills as the last generation's answer is taken up on this thread; whatever that
    // answer still posts is handled here.
    QCoreApplication::processEvents();
    // A late board of the 15th would show here by the extra cell its own seed opens.
    for (Difficulty difficulty : Difficulty::allCases())
        EXPECT_EQ(screen.preview(difficulty), givensOf(next, difficulty));
    // The late generations must not announce a finished set either.
    EXPECT_EQ(finished.count(), 1);
}

TEST_F(TodayViewTest, NewDayChoosesAgainAndRedrawsTheThumbnails)
{
    today::TodayView &screen = show();
    QSignalSpy finished(&screen, &today::TodayView::previewsFinished);
    // Waits for the first set, so that the counts of 2 and 3 below can only come from the new day
    // and from the return to the screen.
    ASSERT_EVENTUALLY(finished.count() == 1);
    EXPECT_EQ(screen.preview(Difficulty::easy), givensOf(screen.day(), Difficulty::easy));
    // Moves away from easy, or the choice made again on the new day could not be told from the old
    // one.
    screen.picker()->choose(Difficulty::hard);

    day = core::Day(2026, 1, 16);
    store.refreshDay();
    // The selection changes within refreshDay(); only the thumbnails need waiting for.
    EXPECT_EQ(screen.selected(), Difficulty::easy);
    ASSERT_EVENTUALLY(finished.count() == 2);
    EXPECT_EQ(screen.preview(Difficulty::easy), givensOf(day, Difficulty::easy));
    EXPECT_TRUE(screen.miniGrid()->hasGivens());

    // Coming back to the screen (another tab was shown) chooses again as well.
    screen.picker()->choose(Difficulty::hard);
    screen.hide();
    screen.show();
    EXPECT_EQ(screen.selected(), Difficulty::easy);
    // Showing the screen again also runs the previews again, although the day is the same.
    ASSERT_EVENTUALLY(finished.count() == 3);
}

TEST_F(TodayViewTest, PlayButtonShowsInTheShadowedCardAfterAnotherDifficulty)
{
    today::TodayView &screen = show();
    // Choosing another difficulty makes the card bring its contents in anew, the moment at which
    // the button could stay undrawn.
    screen.picker()->choose(Difficulty::hard);
    // Once the card's texts and button have come in again, the capsule's top shows in accent.
    const auto capsuleTop = [&] {
        // The whole scope is grabbed, not the button alone, so that the card's own drawing around
        // and over the button counts too.
        const QImage image = scope.grab().toImage();
        // A point in the middle of the button, 4 pixels below its top edge, in the scope's
        // coordinates.
        const QPoint top = screen.playButton()->mapTo(&scope,
            QPoint(screen.playButton()->width() / 2, 4));
        return image.pixelColor(top).rgb();
    };
    // Grabs again until the colour matches exactly; a button still coming in gives a blend.
    ASSERT_EVENTUALLY(capsuleTop() == scope.theme().palette.accent.rgb());
}

TEST_F(TodayViewTest, HeaderButtonsAskForMeAndShowSettings)
{
    today::TodayView &screen = show();
    // The screen leaves a request in the link router and does not switch tabs itself, while the
    // gear opens the sheet on the screen.
    QTest::mouseClick(screen.streakButton(), Qt::LeftButton);
    EXPECT_EQ(links.requestedTab(), std::optional<int>(shell::meTab));
    QTest::mouseClick(screen.settingsButton(), Qt::LeftButton);
    EXPECT_TRUE(screen.isShowingSettings());
}

TEST_F(TodayViewTest, HeaderSetsTheStreakCountOnTheWordmarksFoot)
{
    today::TodayView &screen = show();
    const auto *wordmark = screen.findChild<ui::TavoWordmark *>();
    ASSERT_NE(wordmark, nullptr);
    const today::StreakBadge *badge = screen.streakBadge();
    // Each style is checked on the same open screen, so the header has to set itself again when
    // the theme changes.
    for (core::BoardStyle style : { core::BoardStyle::clean, core::BoardStyle::book, core::BoardStyle::pixel }) {
        scope.setTheme(ui::Theme(style, ui::Tone::light, core::Tint::tangerine));
        QCoreApplication::processEvents();
        // Compares the wordmark's bottom edge with the baseline of the badge's number, both in the
        // screen's coordinates, and allows one pixel for rounding. The layout may need a few turns
        // of the event loop after a theme change.
        ASSERT_EVENTUALLY(std::abs(wordmark->mapTo(&screen, QPointF(0, wordmark->height())).y()
                        - badge->mapTo(&screen, QPointF(0, badge->baseline(badge->height()))).y())
            <= 1);
        // The higher side is the one let down: one of the two sits right under the top padding.
        const double top = std::min(wordmark->mapTo(&screen, QPointF()).y(), badge->parentWidget()->mapTo(&screen, QPointF()).y());
        EXPECT_LT(top, 20) << "style " << int(style);
    }
}

TEST_F(TodayViewTest, DailyBestLineOnlyWithAHintFreeDailySolve)
{
    today::TodayView &screen = show();
    EXPECT_TRUE(screen.dailyBestText().isEmpty());
    // A practice solve must leave the line empty, even though its 90 seconds would beat the daily
    // solved below.
    solve(PuzzleKind::practice(1), Difficulty::easy, 90);
    EXPECT_TRUE(screen.dailyBestText().isEmpty());
    // A daily of an earlier day counts as well; 125 seconds read as 2:05.
    solve(PuzzleKind::daily(core::Day(2026, 1, 10)), Difficulty::easy, 125);
    EXPECT_EQ(screen.dailyBestText(), QStringLiteral("Daily best 2:05"));
}

TEST_F(TodayViewTest, PlaysTodaysEasyDailyToTheEnd)
{
    today::TodayView &screen = show();
    EXPECT_EQ(screen.streakBadge()->count(), 0);
    QTest::mouseClick(screen.playButton(), Qt::LeftButton);
    // The puzzle may still be in generation, so the play screen need not be there right after the
    // click.
    ASSERT_EVENTUALLY(screen.stack()->currentHost() != nullptr);
    shell::PlayHost *host = screen.stack()->currentHost();
    ASSERT_NE(host->session(), nullptr);
    game::GameSession &session = *host->session();
    auto *play = qobject_cast<screens::play::PlayView *>(host->playView());
    ASSERT_NE(play, nullptr);
    // A fatal failure inside the helper only leaves the helper; the macro ends this test too,
    // before it waits for a solve that cannot come.
    ASSERT_NO_FATAL_FAILURE(playToTheEndByKeys(play, session));
    // The play screen records the solve once the last digit's turn of the event loop is over.
    ASSERT_EVENTUALLY(store.dailiesSolved(screen.day()) == std::set<Difficulty> { Difficulty::easy });

    // Emptying the path closes the play screen and brings the player back to Today.
    screen.router().setPath({});
    // Coming back from a game keeps the daily just played, so its result shows, whereas a screen
    // opened afresh would choose medium here.
    EXPECT_EQ(screen.selected(), Difficulty::easy);
    EXPECT_TRUE(screen.playButton()->isSolvedLabel());
    EXPECT_TRUE(screen.playButton()->text().startsWith(QStringLiteral("Solved in ")));
    EXPECT_EQ(screen.streakBadge()->count(), 1);
    EXPECT_TRUE(screen.streakBadge()->doneToday());
}

// A fresh day, one solved and all solved, each in another look, and the settings sheet: the page,
// the cards and every label in the look's colours, the play capsule in the accent.
TEST_F(TodayViewTest, RendersAFreshDayOneSolvedAndAllSolved)
{
    // The scope is drawn in the tone, while the settings record the appearance. Each row must pair
    // the two, or the sheet at the end would mark another choice than the look it is drawn in.
    struct Shot
    {
        // Names the picture and also steers the loop: the beginnings "one" and "all" decide what
        // is solved before the shot.
        const char *name;
        core::BoardStyle style;
        ui::Tone tone;
        core::Appearance appearance;
        core::Tint tint;
    };
    // The order matters, because the shots share one store and solves add up: nothing solved, then
    // easy, then all three.
    const Shot shots[] = {
        { "fresh-clean-light", core::BoardStyle::clean, ui::Tone::light, core::Appearance::light, core::Tint::tangerine },
        { "one-solved-book-light", core::BoardStyle::book, ui::Tone::light, core::Appearance::light, core::Tint::ocean },
        { "all-solved-pixel-night", core::BoardStyle::pixel, ui::Tone::night, core::Appearance::night, core::Tint::iris },
        { "all-solved-clean-dark", core::BoardStyle::clean, ui::Tone::dark, core::Appearance::dark, core::Tint::rose },
    };
    today::TodayView &screen = show();
    QSignalSpy finished(&screen, &today::TodayView::previewsFinished);
    ASSERT_EVENTUALLY(finished.count() == 1);
    for (const Shot &shot : shots) {
        SCOPED_TRACE(shot.name);
        const QString name = QString::fromLatin1(shot.name);
        if (name.startsWith(QStringLiteral("one"))) {
            // Gives the page a solved daily, a daily under way and a practice game to continue,
            // all in one picture.
            solve(PuzzleKind::daily(screen.day()), Difficulty::easy, 245);
            startGame(PuzzleKind::daily(screen.day()), Difficulty::medium, { 0, 1 }, 95);
            startGame(PuzzleKind::practice(3), Difficulty::hard, { 0 }, 612);
            screen.picker()->setSelected(Difficulty::medium);
        } else if (name.startsWith(QStringLiteral("all")) && store.dailiesSolved(screen.day()).size() < 3) {
            // Runs for the first "all" shot only. Easy is solved since the "one" shot, so these
            // two bring the day to three, and the next shot finds the count at 3 and skips them.
            solve(PuzzleKind::daily(screen.day()), Difficulty::medium, 420);
            solve(PuzzleKind::daily(screen.day()), Difficulty::hard, 1130);
        }
        // The settings follow the look too, so the sheet below shows the choice it is drawn in.
        settings.setStyle(shot.style);
        settings.setAppearance(shot.appearance);
        settings.setTint(shot.tint);
        scope.setTheme(ui::Theme(shot.style, shot.tone, shot.tint));
        // The change of look and of the selection may still be animating; a picture taken now
        // could catch colours between two looks.
        ASSERT_EVENTUALLY(tavo_test::atRest(&scope));
        const QImage image = tavo_test::grabSettled(scope);
        tavo_test::expectLook(image, &scope, &screen, scope.theme(), QRect(2, 2, 12, 12), 2);
        // The accent is expected only while the selected daily can still be played; once all are
        // solved the button shows a result instead.
        if (!name.startsWith(QStringLiteral("all"))) {
            const QRect play = tavo_test::placeIn(screen.playButton(), &scope);
            EXPECT_TRUE(tavo_test::shows(image, play, scope.theme().palette.accent, "Play", 0.4));
        }
        tavo_test::keepPicture(image, QStringLiteral("today-") + name);
    }
    // The settings sheet as the gear presents it over the screen.
    QTest::mouseClick(screen.settingsButton(), Qt::LeftButton);
    // The sheet is looked for first: without it the scope could be at rest simply because nothing
    // has started to move.
    ASSERT_EVENTUALLY(scope.findChild<ui::Sheet *>() && tavo_test::atRest(&scope));
    const QImage image = tavo_test::grabSettled(scope);
    // The scope still has the look of the last shot, clean and dark with the rose tint, so the
    // sheet is checked against that theme.
    tavo_test::expectSheet(image, &scope, scope.findChild<ui::Sheet *>(), scope.theme(), 1);
    tavo_test::keepPicture(image, QStringLiteral("today-settings-sheet"));
}

} // namespace
