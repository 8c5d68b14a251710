// The Me page's refresh, frame by frame on a clock the test moves: the room of the indicator above
// the profile card opens along a short ease, so that the card and everything below it move down
// over several frames, and closes the same way when the refresh ends; under reduce motion both
// happen at once. A page that goes midway leaves nothing running.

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

    // Where the card is drawn now (before any frame) and after each frame of the next 400 ms.
    std::vector<int> cardTops()
    {
        clock.advanceBy(0); // the layout takes what was just asked of it
        std::vector<int> tops { cardTop() };
        for (int ms = 0; ms < 400; ms += 16) {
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

    AnimationClock clock;
};

class MeRefreshRoom : public RefreshMotion, public testing::WithParamInterface<RoomCase>
{
};

// Checks one move of the card from `from` to `to`: eased over several frames, none of which
// takes half the way, or, under reduce motion, all of it before the first frame.
void expectMoved(const std::vector<int> &tops, int from, int to, bool atOnce)
{
    ASSERT_FALSE(tops.empty());
    EXPECT_EQ(tops.back(), to);
    if (atOnce) {
        EXPECT_EQ(tops.front(), to);
        return;
    }
    EXPECT_EQ(tops.front(), from);
    int steps = 0;
    for (size_t i = 1; i < tops.size(); ++i) {
        const int step = tops[i] - tops[i - 1];
        EXPECT_EQ(step == 0 || (step > 0) == (to > from), true) << "turned back at frame " << i;
        EXPECT_LT(std::abs(step), std::abs(to - from) / 2) << "frame " << i;
        steps += step != 0;
    }
    EXPECT_GE(steps, 5);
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
    const std::vector<int> opening = cardTops();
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
    service.server().releaseHeld();
    ASSERT_EVENTUALLY(!view->isRefreshing());
    const std::vector<int> closing = cardTops();
    expectMoved(closing, open, rest, atOnce);
    EXPECT_FALSE(view->refreshIndicator()->isVisible());
    EXPECT_TRUE(runningAnimations(view).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Me, MeRefreshRoom,
    testing::Values(RoomCase { "eased", false }, RoomCase { "reduce_motion", true }),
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
    service.server().releaseHeld();
}

} // namespace
