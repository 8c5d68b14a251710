// The short animations of the social screens, frame by frame on a clock the test moves: the
// sign-in sheet's error line and check mark, the leaderboard's day change and its board area.
// Each ends where the screen at rest would be, turns around midway from where it is, and leaves
// nothing running when its screen closes midway.

#include "leaderboard_fixture.h"
#include "social_actions.h"

#include "screens/social/sign_in_view.h"
#include "screens/social/social_parts.h"
#include "screens/social/social_view.h"
#include "screens/today/difficulty_picker.h"

#include "animation_clock.h"
#include "render_probes.h"

#include "ui/kit/symbol_view.h"
#include "ui/kit/transitions.h"

#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QPointer>
#include <QSignalSpy>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {

using core::Day;
using social::BoardState;
using tavo_test::AnimationClock;
using tavo_test::runningAnimations;

// The opacity the line is drawn at: 1 without an effect.
double opacityOf(const QWidget *widget)
{
    const auto *effect = qobject_cast<const QGraphicsOpacityEffect *>(widget->graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

// The box of pixels drawn over the background in image (its top left pixel); empty when
// nothing is.
QRect inkBox(const QImage &image)
{
    const QColor ground = image.pixelColor(0, 0);
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor seen = image.pixelColor(x, y);
            if (std::abs(seen.red() - ground.red()) + std::abs(seen.green() - ground.green())
                    + std::abs(seen.blue() - ground.blue())
                > 12)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

// Every animation now running under root ends (and is gone) once the clock has moved past it.
void expectAllEnd(AnimationClock &clock, const QObject *root, int ms = 250)
{
    const QList<QPointer<QVariantAnimation>> running = runningAnimations(root);
    clock.advanceBy(ms);
    for (const QPointer<QVariantAnimation> &animation : running)
        EXPECT_TRUE(animation.isNull());
    EXPECT_TRUE(runningAnimations(root).isEmpty());
}

class SignInMotion : public socialtest::SocialFixture
{
protected:
    social::SignInView *makeView()
    {
        auto *view = new social::SignInView(account, store.profile(), store, cache);
        show(view);
        return view;
    }
    // A refused sign-in: the sheet shows why.
    void failSignIn(social::SignInView *view)
    {
        service.addUser(QStringLiteral("ann"));
        view->setCreating(false);
        view->usernameField()->setText(QStringLiteral("ann"));
        view->passwordField()->setText(QStringLiteral("wrong-password"));
        socialtest::press(view->submitButton());
        ASSERT_TRUE(socialtest::waitFor([&] { return !view->isBusy(); }));
        ASSERT_TRUE(view->error().has_value());
    }

    AnimationClock clock;
};

TEST_F(SignInMotion, TheErrorLineEasesOpenWithAFadeAndClosesTheSameWay)
{
    auto *view = makeView();
    failSignIn(view);
    social::ErrorLine *line = view->errorLine();
    ASSERT_TRUE(line->isVisible());
    EXPECT_EQ(line->text(), QString::fromUtf16(u"That username and password don\u2019t match."));
    EXPECT_EQ(opacityOf(line), 0.0);
    EXPECT_EQ(line->maximumHeight(), 0);
    const int full = line->heightForWidth(line->width());
    ASSERT_GT(full, 0);

    // Halfway through its 0.2 s, an ease-out is well past half.
    clock.advanceBy(100);
    EXPECT_GT(opacityOf(line), 0.6);
    EXPECT_LT(opacityOf(line), 1.0);
    EXPECT_GT(line->maximumHeight(), full / 2);
    EXPECT_LT(line->maximumHeight(), full);
    expectAllEnd(clock, line);
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->graphicsEffect(), nullptr);
    EXPECT_EQ(line->maximumHeight(), QWIDGETSIZE_MAX);
    EXPECT_EQ(line->height(), full);

    // Another mode clears the error: the line fades and closes, then hides.
    view->setCreating(true);
    EXPECT_TRUE(line->isVisible());
    EXPECT_TRUE(line->text().isEmpty());
    clock.advanceBy(100);
    EXPECT_GT(opacityOf(line), 0.0);
    EXPECT_LT(opacityOf(line), 0.4);
    EXPECT_LT(line->maximumHeight(), full / 2);
    expectAllEnd(clock, line);
    EXPECT_FALSE(line->isVisible());
    EXPECT_EQ(line->graphicsEffect(), nullptr);
    EXPECT_EQ(line->maximumHeight(), QWIDGETSIZE_MAX);
}

// The check mark of a good name grows from nearly nothing about its centre as it fades in; a
// name spoilt midway sends it back from where it is, and mended again it comes back from there.
TEST_F(SignInMotion, TheCheckMarkGrowsFromItsCentreAndTurnsAroundMidway)
{
    auto *view = makeView();
    ui::SymbolView *check = view->checkmark();
    ASSERT_FALSE(check->isVisible());
    view->usernameField()->setText(QStringLiteral("ann"));
    EXPECT_TRUE(check->isShown());
    EXPECT_TRUE(check->isVisible());
    EXPECT_EQ(check->presence(), 0.0);

    clock.advanceBy(16); // the first frame
    ASSERT_GT(check->presence(), 0.0);
    ASSERT_LT(check->presence(), 0.5);
    const QImage early = check->grab().toImage();
    expectAllEnd(clock, check);
    EXPECT_EQ(check->presence(), 1.0);
    const QImage rest = check->grab().toImage();
    const QRect small = inkBox(early);
    const QRect whole = inkBox(rest);
    ASSERT_FALSE(whole.isEmpty());
    ASSERT_FALSE(small.isEmpty());
    EXPECT_LT(small.width(), whole.width() / 2);
    EXPECT_NEAR(small.center().x(), whole.center().x(), 1.5);
    EXPECT_NEAR(small.center().y(), whole.center().y(), 1.5);

    view->usernameField()->setText(QStringLiteral("a"));
    EXPECT_FALSE(check->isShown());
    EXPECT_TRUE(check->isVisible()); // on its way out
    clock.advanceBy(100);
    const double midway = check->presence();
    EXPECT_GT(midway, 0.0);
    EXPECT_LT(midway, 0.4);

    view->usernameField()->setText(QStringLiteral("ann"));
    EXPECT_TRUE(check->isShown());
    EXPECT_EQ(check->presence(), midway); // no jump
    expectAllEnd(clock, check);
    EXPECT_TRUE(check->isVisible());
    EXPECT_EQ(check->presence(), 1.0);

    view->usernameField()->clear();
    expectAllEnd(clock, check);
    EXPECT_FALSE(check->isVisible());
}

// Under reduce motion the error line's room opens at once and stays until the line has faded
// out: the line only fades.
TEST_F(SignInMotion, ReduceMotionLeavesTheErrorLineOnlyItsFade)
{
    scope.setReduceMotion(true);
    auto *view = makeView();
    failSignIn(view);
    social::ErrorLine *line = view->errorLine();
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->maximumHeight(), QWIDGETSIZE_MAX);
    EXPECT_EQ(opacityOf(line), 0.0);
    clock.advanceBy(100);
    EXPECT_GT(opacityOf(line), 0.6);
    EXPECT_LT(opacityOf(line), 1.0);
    EXPECT_EQ(line->height(), line->heightForWidth(line->width()));
    expectAllEnd(clock, line);

    view->setCreating(true);
    clock.advanceBy(100);
    EXPECT_TRUE(line->isVisible());
    EXPECT_LT(opacityOf(line), 0.4);
    EXPECT_EQ(line->maximumHeight(), QWIDGETSIZE_MAX);
    expectAllEnd(clock, line);
    EXPECT_FALSE(line->isVisible());
}

// Under reduce motion the check mark keeps its fade in and out, at its full size all along: only
// its growth lands at once.
TEST_F(SignInMotion, ReduceMotionLeavesTheCheckMarkOnlyItsFade)
{
    scope.setReduceMotion(true);
    auto *view = makeView();
    ui::SymbolView *check = view->checkmark();
    ASSERT_FALSE(check->isVisible());
    // How strongly the mark is drawn: its strongest pixel's distance from the ground.
    const auto strength = [](const QImage &image) {
        const QColor ground = image.pixelColor(0, 0);
        int strongest = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor seen = image.pixelColor(x, y);
                strongest = std::max(strongest,
                    std::abs(seen.red() - ground.red()) + std::abs(seen.green() - ground.green())
                        + std::abs(seen.blue() - ground.blue()));
            }
        return strongest;
    };

    view->usernameField()->setText(QStringLiteral("ann"));
    EXPECT_TRUE(check->isShown());
    ASSERT_TRUE(check->isVisible());
    clock.advanceBy(32);
    ASSERT_GT(check->presence(), 0.1);
    ASSERT_LT(check->presence(), 0.7);
    const QImage coming = check->grab().toImage();
    expectAllEnd(clock, check);
    EXPECT_EQ(check->presence(), 1.0);
    const QImage rest = check->grab().toImage();
    const QRect whole = inkBox(rest);
    ASSERT_FALSE(whole.isEmpty());
    // Fainter, but as large as at rest (its faint edge may fall a pixel short).
    EXPECT_LT(strength(coming), strength(rest) * 3 / 4);
    EXPECT_LE(inkBox(coming).width(), whole.width());
    EXPECT_GE(inkBox(coming).width(), whole.width() - 2);
    EXPECT_GE(inkBox(coming).height(), whole.height() - 2);
    EXPECT_NEAR(inkBox(coming).center().x(), whole.center().x(), 1.5);

    // A spoilt name fades it out the same way, and then it hides.
    view->usernameField()->setText(QStringLiteral("a"));
    EXPECT_FALSE(check->isShown());
    EXPECT_TRUE(check->isVisible());
    clock.advanceBy(48);
    ASSERT_GT(check->presence(), 0.1);
    ASSERT_LT(check->presence(), 0.7);
    const QImage going = check->grab().toImage();
    EXPECT_LT(strength(going), strength(rest) * 3 / 4);
    EXPECT_GE(inkBox(going).width(), whole.width() - 2);
    EXPECT_GE(inkBox(going).height(), whole.height() - 2);
    expectAllEnd(clock, check);
    EXPECT_FALSE(check->isVisible());
}

// The sheet closed while its line opens and its check mark grows: both animations go with it,
// and time moving on touches nothing of it (the sanitizer would see it).
TEST_F(SignInMotion, ClosingTheSheetMidwayLeavesNothingRunning)
{
    auto *friends = new social::SocialView(account, store, cache);
    show(friends);
    friends->setSigningIn(true);
    QPointer<social::SignInView> view = scope.findChild<social::SignInView *>();
    ASSERT_FALSE(view.isNull());
    clock.advanceBy(500); // the sheet is up
    failSignIn(view);
    clock.advanceBy(250);
    view->setCreating(true); // the line closes as the good name's check mark grows
    clock.advanceBy(50);
    QList<QPointer<QVariantAnimation>> running = runningAnimations(view->errorLine());
    running += runningAnimations(view->checkmark());
    ASSERT_EQ(running.size(), 2);

    friends->setSigningIn(false);
    clock.advanceBy(1000);
    EXPECT_TRUE(view.isNull());
    for (const QPointer<QVariantAnimation> &animation : running)
        EXPECT_TRUE(animation.isNull());
    EXPECT_TRUE(runningAnimations(&scope).isEmpty());
}

class LeaderboardMotion : public socialtest::LeaderboardFixture
{
protected:
    // A panel on today's board of three, with yesterday's board of two behind it, at rest.
    social::LeaderboardPanel *restingPanel()
    {
        signInAnn();
        fillBoard(m_today, QStringLiteral("easy"), 3);
        fillBoard(Day(2026, 3, 13), QStringLiteral("easy"), 2);
        auto *panel = showPanel();
        EXPECT_TRUE(settled(panel));
        clock.advanceBy(300);
        EXPECT_TRUE(fades(panel).isEmpty());
        return panel;
    }
    // The 0.2 s animations running under part.
    static int fifthOfASecond(const QWidget *part)
    {
        int count = 0;
        for (const QPointer<QVariantAnimation> &animation : runningAnimations(part))
            count += animation->duration() == 200;
        return count;
    }
    // The animations of the parts that fade with the day or the board.
    static QList<QPointer<QVariantAnimation>> fades(const social::LeaderboardPanel *panel)
    {
        QList<QPointer<QVariantAnimation>> running;
        const QList<const QWidget *> parts { panel->titleBox(), panel->nextButton(),
            panel->difficultyPicker(), panel->boardView() };
        for (const QWidget *part : parts)
            running += runningAnimations(part);
        return running;
    }
    // Loads the board again for the tab's next refresh and waits for it to land.
    void refreshBoard(social::LeaderboardPanel *panel)
    {
        QSignalSpy loaded(panel, &social::LeaderboardPanel::loaded);
        panel->setRefreshNonce(++m_nonce);
        ASSERT_TRUE(socialtest::waitFor([&] { return loaded.count() > 0; }));
    }

    int m_nonce = 0;

    AnimationClock clock;
};

// A step of the day fades the title, "Back to today", the dimming of "Next day" and the picker's
// marks from the old day to the new one, and the new day's values are there at once.
TEST_F(LeaderboardMotion, SteppingTheDayFadesOverToTheNewDay)
{
    social::LeaderboardPanel *panel = restingPanel();
    panel->previousButton()->click();
    EXPECT_NE(panel->title(), QStringLiteral("Today"));
    EXPECT_TRUE(panel->backToTodayButton()->isVisible());
    EXPECT_TRUE(panel->nextButton()->isEnabled());
    EXPECT_EQ(fifthOfASecond(panel->titleBox()), 1);
    EXPECT_EQ(fifthOfASecond(panel->nextButton()), 1);
    EXPECT_EQ(fifthOfASecond(panel->difficultyPicker()), 1);
    EXPECT_EQ(fifthOfASecond(panel->previousButton()), 0);
    const QList<QPointer<QVariantAnimation>> running = fades(panel);
    ASSERT_TRUE(settled(panel)); // the day's board came meanwhile, and eases in too
    clock.advanceBy(250);
    for (const QPointer<QVariantAnimation> &animation : running)
        EXPECT_TRUE(animation.isNull());
    EXPECT_TRUE(fades(panel).isEmpty());
    // Nothing is left over the title: only its own parts.
    EXPECT_EQ(
        panel->titleBox()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).size(),
        2);

    panel->backToTodayButton()->click();
    EXPECT_EQ(panel->title(), QStringLiteral("Today"));
    EXPECT_EQ(fifthOfASecond(panel->titleBox()), 1);
    ASSERT_TRUE(settled(panel));
    clock.advanceBy(500); // with the press of the button's own spring
    EXPECT_TRUE(fades(panel).isEmpty());
    EXPECT_FALSE(panel->backToTodayButton()->isVisible());

    // Back on today already: nothing changes, nothing fades.
    ASSERT_TRUE(settled(panel));
    clock.advanceBy(300);
    panel->backToTodayButton()->click();
    EXPECT_EQ(fifthOfASecond(panel->titleBox()), 0);
    ASSERT_TRUE(settled(panel));
}

// The board, its rank card with it, eases to its new state whenever the usernames of its rows
// change, and only then: a refresh that brings the same players keeps it still.
TEST_F(LeaderboardMotion, TheBoardAreaEasesWhenItsPlayersChange)
{
    social::LeaderboardPanel *panel = restingPanel();
    const social::LeaderboardBoard *board = panel->boardView();
    refreshBoard(panel);
    EXPECT_EQ(board->state(), BoardState::rows);
    EXPECT_EQ(fifthOfASecond(board), 0);

    fillBoard(m_today, QStringLiteral("easy"), 4); // a fourth player joins
    refreshBoard(panel);
    ASSERT_EQ(board->rows().size(), 4);
    EXPECT_EQ(fifthOfASecond(board), 1);
    expectAllEnd(clock, board);

    // Another scope drops the rows for the loading view, then brings the friends' board.
    panel->setFriendsOnly(true);
    EXPECT_EQ(board->state(), BoardState::loading);
    EXPECT_EQ(fifthOfASecond(board), 1);
    ASSERT_TRUE(settled(panel));
    expectAllEnd(clock, board);
    EXPECT_EQ(board->state(), BoardState::empty);
    EXPECT_TRUE(board->emptyCard()->isVisible());
}

// A day step frame by frame, the new day's board answering at a chosen frame: before the old
// rows have gone, while the loading line comes in, or once it stands. No frame shows the loading
// line together with rows (the old day's or the new one's), and none shows both titles.
struct AnswerCase
{
    const char *name;
    int answerAt; // the frame (of 16 ms) at which the held board answers
    bool loadingSeen; // whether the loading line shows at all meanwhile
};

class DayStepFrames : public LeaderboardMotion, public testing::WithParamInterface<AnswerCase>
{
protected:
    static QImage picture(social::LeaderboardPanel *panel) { return panel->grab().toImage(); }
    // How far a pixel's colour lies from the plain ground the panel is drawn on.
    static int fromGround(const QColor &seen, const QColor &ground)
    {
        return std::abs(seen.red() - ground.red()) + std::abs(seen.green() - ground.green())
            + std::abs(seen.blue() - ground.blue());
    }
    // The pixels of rect (cut to the pictures) where keep holds for their distances from the
    // ground in one picture and in the other.
    static QList<QPoint> pixelsWhere(const QImage &one, const QImage &other, const QRect &rect,
        const std::function<bool(int, int)> &keep)
    {
        const QColor ground = one.pixelColor(0, 0);
        QList<QPoint> pixels;
        const QRect inside = rect & one.rect();
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                if (keep(fromGround(one.pixelColor(x, y), ground),
                        fromGround(other.pixelColor(x, y), ground)))
                    pixels.append(QPoint(x, y));
        return pixels;
    }
    // The pixels of rect that shown draws plainly and other leaves bare.
    static QList<QPoint> onlyIn(const QImage &shown, const QImage &other, const QRect &rect)
    {
        return pixelsWhere(shown, other, rect,
            [](int inShown, int inOther) { return inShown > 90 && inOther <= 3; });
    }
    // Whether frame draws anything at a few of pixels.
    static bool drawsAt(const QImage &frame, const QList<QPoint> &pixels)
    {
        const QColor ground = frame.pixelColor(0, 0);
        int count = 0;
        for (const QPoint pixel : pixels)
            count += fromGround(frame.pixelColor(pixel), ground) > 12;
        return count >= 3;
    }
    // Whether frame at pixel is rest seen through some opacity over the ground, and nothing else.
    static bool fadedFrom(const QImage &frame, const QImage &rest, QPoint pixel, int tolerance)
    {
        const QColor ground = frame.pixelColor(0, 0);
        const QColor seen = frame.pixelColor(pixel);
        const QColor base = rest.pixelColor(pixel);
        const double dr = base.red() - ground.red();
        const double dg = base.green() - ground.green();
        const double db = base.blue() - ground.blue();
        const double length = dr * dr + dg * dg + db * db;
        const double sr = seen.red() - ground.red();
        const double sg = seen.green() - ground.green();
        const double sb = seen.blue() - ground.blue();
        const double share
            = length > 0 ? std::clamp((sr * dr + sg * dg + sb * db) / length, 0.0, 1.0) : 0.0;
        return std::abs(sr - share * dr) + std::abs(sg - share * dg) + std::abs(sb - share * db)
            <= tolerance;
    }
    // Whether a few of pixels show something that neither rest nor other alone, seen through
    // some opacity, would draw: two looks drawn over each other.
    static bool mixedAt(const QImage &frame, const QList<QPoint> &pixels, const QImage &rest,
        const QImage &other, int tolerance = 24)
    {
        int count = 0;
        for (const QPoint pixel : pixels)
            count += !fadedFrom(frame, rest, pixel, tolerance)
                && !fadedFrom(frame, other, pixel, tolerance);
        return count >= 3;
    }
    // The pixels of rect that one or the other picture draws.
    static QList<QPoint> drawnIn(const QImage &one, const QImage &other, const QRect &rect)
    {
        return pixelsWhere(
            one, other, rect, [](int inOne, int inOther) { return inOne > 12 || inOther > 12; });
    }
    // Steps to yesterday and back like the player, with yesterday's board held back once, and
    // keeps each look at rest: today's rows, yesterday loading, yesterday's rows.
    void restingLooks(social::LeaderboardPanel *panel)
    {
        service.inject(
            fake::Fault::hold().on("GET", boardPath(m_yesterday, QStringLiteral("easy"))));
        socialtest::press(panel->previousButton());
        clock.advanceBy(300);
        ASSERT_EQ(panel->boardView()->state(), BoardState::loading);
        m_loading = picture(panel);
        m_loadingTitle = tavo_test::placeIn(panel->titleBox(), panel);
        m_loadingView = tavo_test::placeIn(panel->boardView()->loadingView(), panel);
        ASSERT_NO_FATAL_FAILURE(answerHeld(panel, yesterdayPath(), m_answered));
        clock.advanceBy(300);
        ASSERT_EQ(panel->boardView()->rows().size(), 2);
        m_newRows = picture(panel);

        socialtest::press(panel->nextButton());
        ASSERT_TRUE(settled(panel));
        clock.advanceBy(300);
        ASSERT_EQ(panel->boardView()->rows().size(), 3);
        ASSERT_EQ(panel->title(), QStringLiteral("Today"));
        m_oldRows = picture(panel);
        m_oldTitle = tavo_test::placeIn(panel->titleBox(), panel);
        m_oldList = tavo_test::placeIn(panel->boardView()->listCard(), panel);
    }

    QString yesterdayPath() const { return boardPath(m_yesterday, QStringLiteral("easy")); }

    const Day m_yesterday { 2026, 3, 13 };
    int m_answered = 0;
    QImage m_oldRows, m_loading, m_newRows;
    QRect m_oldTitle, m_loadingTitle, m_loadingView, m_oldList;
};

TEST_P(DayStepFrames, NeverShowLoadingOverRowsNorTwoTitles)
{
    social::LeaderboardPanel *panel = restingPanel();
    ASSERT_NO_FATAL_FAILURE(restingLooks(panel));
    const QList<QPoint> oldTitle = onlyIn(m_oldRows, m_loading, m_oldTitle);
    const QList<QPoint> newTitle = onlyIn(m_loading, m_oldRows, m_loadingTitle);
    const QList<QPoint> rows = onlyIn(m_oldRows, m_loading, m_oldList);
    QImage nothing(m_loading.size(), QImage::Format_ARGB32_Premultiplied);
    nothing.fill(m_loading.pixelColor(0, 0));
    const QList<QPoint> loading = onlyIn(m_loading, nothing, m_loadingView);
    ASSERT_GT(oldTitle.size(), 20);
    ASSERT_GT(newTitle.size(), 20);
    ASSERT_GT(rows.size(), 200);
    ASSERT_GT(loading.size(), 20);
    // Where either title is drawn (the parts below shift as the board's height changes).
    const QList<QPoint> titles = drawnIn(m_oldRows, m_loading, m_oldTitle | m_loadingTitle);

    service.inject(fake::Fault::hold().on("GET", boardPath(m_yesterday, QStringLiteral("easy"))));
    socialtest::press(panel->previousButton());
    bool loadingSeen = false;
    bool oldTitleSeen = false;
    bool newTitleSeen = false;
    for (int frame = 0; frame < 40; ++frame) {
        if (frame == GetParam().answerAt) {
            ASSERT_NO_FATAL_FAILURE(answerHeld(panel, yesterdayPath(), m_answered));
        }
        const QImage image = picture(panel);
        const bool rowsShown = drawsAt(image, rows);
        // Where the loading line lies, anything neither day's rows would draw is that line.
        const bool loadingShown = mixedAt(image, loading, m_oldRows, m_newRows);
        const bool oldTitleShown = drawsAt(image, oldTitle);
        const bool newTitleShown = drawsAt(image, newTitle);
        EXPECT_FALSE(rowsShown && loadingShown) << "frame " << frame;
        // Text laid on a clear picture smooths its edges a little otherwise than on the page.
        EXPECT_FALSE(mixedAt(image, titles, m_oldRows, m_loading, 90)) << "frame " << frame;
        loadingSeen = loadingSeen || loadingShown;
        oldTitleSeen = oldTitleSeen || oldTitleShown;
        newTitleSeen = newTitleSeen || newTitleShown;
        clock.advanceBy(16);
    }
    EXPECT_EQ(loadingSeen, GetParam().loadingSeen);
    EXPECT_TRUE(oldTitleSeen);
    EXPECT_TRUE(newTitleSeen);
    // At rest on the new day's rows.
    EXPECT_TRUE(fades(panel).isEmpty());
    EXPECT_EQ(panel->boardView()->rows().size(), 2);
    const QImage rest = picture(panel);
    EXPECT_FALSE(mixedAt(rest, loading, m_oldRows, m_newRows));
    EXPECT_TRUE(drawsAt(rest, newTitle));
    EXPECT_FALSE(drawsAt(rest, oldTitle));
}

INSTANTIATE_TEST_SUITE_P(Answers, DayStepFrames,
    testing::Values(AnswerCase { "beforeTheOldRowsHaveGone", 1, false },
        AnswerCase { "whileTheLoadingLineComesIn", 6, true },
        AnswerCase { "onceTheLoadingLineStands", 20, true }),
    [](const testing::TestParamInfo<AnswerCase> &info) { return std::string(info.param.name); });

// The panel taken down while the day and the board fade: nothing of it runs on.
TEST_F(LeaderboardMotion, ClosingThePanelMidwayLeavesNothingRunning)
{
    social::LeaderboardPanel *panel = restingPanel();
    panel->previousButton()->click();
    clock.advanceBy(50);
    const QList<QPointer<QVariantAnimation>> running = fades(panel);
    ASSERT_GE(running.size(), 3); // the title, "Next day", the board going
    scope.setContent(nullptr);
    clock.advanceBy(300);
    for (const QPointer<QVariantAnimation> &animation : running)
        EXPECT_TRUE(animation.isNull());
}

} // namespace
