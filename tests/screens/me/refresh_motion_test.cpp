// The Me page's refresh, frame by frame on a clock the test moves: the room of the indicator above
// the profile card opens along a short ease, so that the card and everything below it move down
// over several frames, and closes the same way when the refresh ends; under reduce motion both
// happen at once. The first frame of each move comes late, as it does when a large window is drawn
// again, and the ease still shows in it. Scrolled down, the room comes and goes out of view and
// nothing in view moves. A page that goes midway leaves nothing running.

#include "me_view_fixture.h"

#include "animation_clock.h"

#include "screens/me/profile_header.h"
#include "ui/kit/spinner.h"

#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariantAnimation>

#include <vector>

namespace {

using namespace testing_me;
using tavo_test::AnimationClock;
using tavo_test::runningAnimations;

struct RoomCase
{
    const char *name;
    bool reduceMotion;
};

class RefreshMotion : public MeScreenFixture
{
protected:
    int cardTop() const { return view->header()->mapTo(view, QPoint(0, 0)).y(); }

    // Where the card is drawn now (before any frame) and after each frame of the next 400 ms, the
    // first of them lateMs after the start.
    std::vector<int> cardTops(int lateMs)
    {
        clock.advanceBy(0); // the layout takes what was just asked of it
        std::vector<int> tops { cardTop() };
        clock.lateFrame(lateMs);
        tops.push_back(cardTop());
        for (int ms = lateMs; ms < 400; ms += 16) {
            clock.advanceBy(16);
            tops.push_back(cardTop());
        }
        return tops;
    }

    // The refresh F5 asks for, its request held by the service until released.
    void startHeldRefresh()
    {
        service.inject(fake::Fault::hold().on("GET", QStringLiteral("me")));
        view->header()->setFocus();
        type(Qt::Key_F5);
        ASSERT_TRUE(view->isRefreshing());
    }
    // The service's answer to that refresh, once the service holds its request (on a busy
    // machine the request may still be on its way when the test is ready for the answer).
    void answerRefresh()
    {
        ASSERT_EVENTUALLY(service.server().heldCount() == 1);
        service.server().releaseHeld();
    }

    AnimationClock clock;
};

class MeRefreshRoom : public RefreshMotion, public testing::WithParamInterface<RoomCase>
{
};

// Checks one move of the card from `from` to `to` (tops[0] is before the first frame): under
// reduce motion all of it before the first frame; else eased over every frame: it starts in the
// first frame, never turns back, no frame takes a fifth of the way, each step is no longer than
// the one before (a pixel of rounding aside) and it ends at `to` after many frames.
void expectMoved(const std::vector<int> &tops, int from, int to, bool atOnce)
{
    ASSERT_GE(tops.size(), 2u);
    EXPECT_EQ(tops.back(), to);
    if (atOnce) {
        EXPECT_EQ(tops.front(), to);
        return;
    }
    EXPECT_EQ(tops.front(), from);
    EXPECT_NE(tops[1], from) << "stood still in the first frame";
    int steps = 0;
    int last = std::abs(to - from);
    for (size_t i = 1; i < tops.size(); ++i) {
        const int step = tops[i] - tops[i - 1];
        EXPECT_EQ(step == 0 || (step > 0) == (to > from), true) << "turned back at frame " << i;
        EXPECT_LT(std::abs(step), std::abs(to - from) / 5.0) << "frame " << i;
        EXPECT_LE(std::abs(step), last + 1) << "sped up at frame " << i;
        last = std::abs(step);
        steps += step != 0;
    }
    EXPECT_GE(steps, 10);
}

TEST_P(MeRefreshRoom, TheCardMovesDownForTheIndicatorAndBackWhenTheRefreshEnds)
{
    const bool atOnce = GetParam().reduceMotion;
    signIn();
    scope.setReduceMotion(atOnce);
    show();
    activate();
    const int rest = cardTop();
    ASSERT_EQ(view->scrollArea()->verticalScrollBar()->value(), 0);

    ASSERT_NO_FATAL_FAILURE(startHeldRefresh());
    const std::vector<int> opening = cardTops(48);
    // The room: the indicator with air above it and the column's gap below it.
    const int open = rest + 12 + view->refreshIndicator()->height() + 28;
    expectMoved(opening, rest, open, atOnce);
    EXPECT_TRUE(view->refreshIndicator()->isVisible());
    EXPECT_TRUE(view->refreshIndicator()->isSpinning());
    EXPECT_LT(view->refreshIndicator()->mapTo(view, QPoint(0, 0)).y() + 18, cardTop());

    // The test clock keeps its frames going while the service answers: stopped and started
    // again, Qt's animation timer would let the real time of the wait into the first frame.
    QVariantAnimation keepGoing;
    keepGoing.setStartValue(0.0);
    keepGoing.setEndValue(1.0);
    keepGoing.setDuration(1'000'000);
    keepGoing.start();
    ASSERT_NO_FATAL_FAILURE(answerRefresh());
    ASSERT_EVENTUALLY(!view->isRefreshing());
    const std::vector<int> closing = cardTops(70);
    expectMoved(closing, open, rest, atOnce);
    EXPECT_FALSE(view->refreshIndicator()->isVisible());
    EXPECT_TRUE(runningAnimations(view).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Me, MeRefreshRoom,
    testing::Values(RoomCase { "eased", false }, RoomCase { "reduce_motion", true }),
    [](const auto &info) { return std::string(info.param.name); });

// How far down the page is scrolled when the refresh starts.
struct ScrolledCase
{
    const char *name;
    double ofRange; // of the scroll bar's range, from 0 to 1
    int points; // and this many more
};

class MeRefreshScrolledDown : public RefreshMotion, public testing::WithParamInterface<ScrolledCase>
{
protected:
    // The tops, in the view, of the profile card and of the parts below it that lie in view.
    std::vector<int> partsInView() const
    {
        const QWidget *viewport = view->scrollArea()->viewport();
        QList<QWidget *> parts = view->columnParts();
        parts.front() = view->header(); // the first part holds the indicator's room above the card
        std::vector<int> tops;
        for (const QWidget *part : parts) {
            const QRect placed(part->mapTo(viewport, QPoint(0, 0)), part->size());
            if (placed.intersects(viewport->rect()))
                tops.push_back(placed.top());
        }
        return tops;
    }
    // Checks on every frame of the next 400 ms, the first lateMs late, that nothing in view moved.
    void expectStill(const std::vector<int> &before, int lateMs)
    {
        clock.advanceBy(0);
        EXPECT_EQ(partsInView(), before) << "as the move starts";
        clock.lateFrame(lateMs);
        EXPECT_EQ(partsInView(), before) << "first frame";
        for (int ms = lateMs; ms < 400; ms += 16) {
            clock.advanceBy(16);
            EXPECT_EQ(partsInView(), before) << "at " << ms + 16 << " ms";
        }
    }
};

// The room opens and closes above the view, out of sight, with nothing in view moving: not the
// card a few points down, not the rows far below, not at the very bottom of the page.
TEST_P(MeRefreshScrolledDown, NothingInViewMoves)
{
    signIn();
    show();
    activate();
    QScrollBar *bar = view->scrollArea()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 200) << "the page fits the window";
    bar->setValue(int(bar->maximum() * GetParam().ofRange) + GetParam().points);
    clock.advanceBy(16);
    const std::vector<int> before = partsInView();
    ASSERT_FALSE(before.empty());

    ASSERT_NO_FATAL_FAILURE(startHeldRefresh());
    ASSERT_NO_FATAL_FAILURE(expectStill(before, 48));
    const QWidget *viewport = view->scrollArea()->viewport();
    const ui::Spinner *indicator = view->refreshIndicator();
    const QRect indicatorInView(indicator->mapTo(viewport, QPoint(0, 0)), indicator->size());
    EXPECT_FALSE(indicatorInView.intersects(viewport->rect())) << "it turns out of view";

    ASSERT_NO_FATAL_FAILURE(answerRefresh());
    ASSERT_EVENTUALLY(!view->isRefreshing());
    ASSERT_NO_FATAL_FAILURE(expectStill(before, 70));
    EXPECT_FALSE(view->refreshIndicator()->isVisible());
    EXPECT_TRUE(runningAnimations(view).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Me, MeRefreshScrolledDown,
    testing::Values(ScrolledCase { "a_few_points", 0, 10 }, ScrolledCase { "midway", 0.5, 0 },
        ScrolledCase { "to_the_bottom", 1, 0 }),
    [](const auto &info) { return std::string(info.param.name); });

// The page closes while its room opens: the ease goes with it.
TEST_F(RefreshMotion, APageThatGoesMidwayLeavesNothingRunning)
{
    signIn();
    show();
    activate();
    ASSERT_NO_FATAL_FAILURE(startHeldRefresh());
    clock.advanceBy(64);
    const QList<QPointer<QVariantAnimation>> running = runningAnimations(view);
    ASSERT_FALSE(running.isEmpty());
    delete view;
    view = nullptr;
    for (const QPointer<QVariantAnimation> &animation : running)
        EXPECT_TRUE(animation.isNull());
    answerRefresh();
}

} // namespace
