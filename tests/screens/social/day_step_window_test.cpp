// A day step of the leaderboard in the Friends tab as the window shows it: every frame is the one
// the window was last painted with on the test's animation clock (what the player sees, before
// the event loop's later turns lay anything out again), in each style (light and a dark tone), at
// the window's smallest and at full HD, with the new day's board answering before the old one has
// gone, while the loading line comes in, or once it stands; off today and onto it, for a player
// on both days' boards and for one on neither (today's shows the invitation to join it). The day
// stepped to has more players than the page shows at the window's smallest, so its board needs
// more room than the board it replaces.
// In every frame the controls keep their places, sizes and pictures, the picker's titles stand
// where the new day has them while its marks fade over to the new day's, the title is one of the
// two titles, and the board below the controls is one look at one opacity: the old day's rank
// card or join prompt and rows, the loading line, or the new day's, never two over each other
// and never one day's card beside the other day's rows.

#include "leaderboard_fixture.h"
#include "render_looks.h"
#include "social_actions.h"

#include "screens/social/leaderboard_board.h"
#include "screens/social/social_view.h"
#include "screens/today/difficulty_picker.h"

#include "animation_clock.h"
#include "render_probes.h"

#include "ui/kit/spinner.h"

#include <QGraphicsOpacityEffect>
#include <QScreen>
#include <QScrollArea>
#include <QSignalSpy>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <ostream>
#include <vector>

// A rect in a failure message: "x,y wxh".
[[maybe_unused]] static void PrintTo(const QRect &rect, std::ostream *out)
{
    *out << rect.x() << ',' << rect.y() << ' ' << rect.width() << 'x' << rect.height();
}

namespace {

using core::Day;
using social::BoardState;

// When the new day's board answers, in frames of 16 ms after the press.
struct Answer
{
    const char *name;
    int frame;
    bool loadingSeen; // whether the loading line shows meanwhile
};

const Answer answers[] = {
    { "beforeTheOldBoardHasGone", 1, false },
    { "whileTheLoadingLineComesIn", 6, true },
    { "onceTheLoadingLineStands", 14, true },
};

// A look at a size: the window's content at its smallest (menu bar aside) or on a full HD screen.
struct Sight
{
    const char *name;
    core::BoardStyle style;
    ui::Tone tone;
    QSize size;
};

const Sight sights[] = {
    { "clean_light_880", core::BoardStyle::clean, ui::Tone::light, { 880, 620 } },
    { "clean_dark_1920", core::BoardStyle::clean, ui::Tone::dark, { 1920, 1050 } },
    { "book_light_880", core::BoardStyle::book, ui::Tone::light, { 880, 620 } },
    { "book_night_1920", core::BoardStyle::book, ui::Tone::night, { 1920, 1050 } },
    { "pixel_dark_880", core::BoardStyle::pixel, ui::Tone::dark, { 880, 620 } },
    { "pixel_night_1920", core::BoardStyle::pixel, ui::Tone::night, { 1920, 1050 } },
};

// Which way the day steps, and whether the player is on both days' boards or on neither.
struct Step
{
    const char *name;
    bool ontoToday; // from yesterday with "Next day"; else from today with "Previous day"
    bool ranked;
};

const Step steps[] = {
    { "offToday", false, true },
    { "offTodayUnranked", false, false },
    { "ontoTodayUnranked", true, false },
};

struct StepCase
{
    Sight sight;
    Answer answer;
    Step step;

    std::string name() const
    {
        return std::string(sight.name) + "_" + answer.name + "_" + step.name;
    }
    friend void PrintTo(const StepCase &step, std::ostream *out) { *out << step.name(); }
};

// Every look and size, the answer at each time, each step.
std::vector<StepCase> stepCases()
{
    std::vector<StepCase> cases;
    for (const Step &step : steps)
        for (const Sight &sight : sights)
            for (const Answer &answer : answers)
                cases.push_back({ sight, answer, step });
    return cases;
}

// How a frame's pixels in a rect depart from one look seen at one opacity over the ground.
struct Fit
{
    double opacity = 0;
    int stray = 0; // pixels that look at that opacity does not explain
};

// How far a pixel may lie from the look (summed over the three channels): text drawn through an
// opacity, or from a picture of it, smooths its edges otherwise than on the page (without colour
// fringes where it lies on a clear ground), by up to about a hundred.
constexpr int strayDistance = 150;

Fit fitOf(const QImage &frame, const QImage &ground, const QImage &look, const QRect &rect,
    const QRect &skip)
{
    double across = 0;
    double along = 0;
    const QRect inside = rect & frame.rect();
    const auto channels = [](QRgb pixel) {
        return std::array<int, 3> { qRed(pixel), qGreen(pixel), qBlue(pixel) };
    };
    for (int pass = 0; pass < 2; ++pass) {
        Fit fit;
        fit.opacity = along > 0 ? std::clamp(across / along, 0.0, 1.0) : 0.0;
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            const auto *seenLine = reinterpret_cast<const QRgb *>(frame.constScanLine(y));
            const auto *groundLine = reinterpret_cast<const QRgb *>(ground.constScanLine(y));
            const auto *lookLine = reinterpret_cast<const QRgb *>(look.constScanLine(y));
            for (int x = inside.left(); x <= inside.right(); ++x) {
                if (skip.contains(x, y))
                    continue;
                const auto seen = channels(seenLine[x]);
                const auto bare = channels(groundLine[x]);
                const auto drawn = channels(lookLine[x]);
                double off = 0;
                for (int c = 0; c < 3; ++c) {
                    const double d = drawn[c] - bare[c];
                    const double s = seen[c] - bare[c];
                    if (pass == 0) {
                        across += s * d;
                        along += d * d;
                    } else {
                        off += std::abs(s - fit.opacity * d);
                    }
                }
                fit.stray += pass == 1 && off > strayDistance;
            }
        }
        if (pass == 1)
            return fit;
    }
    return {};
}

class DayStepInWindow : public socialtest::LeaderboardFixture,
                        public testing::WithParamInterface<StepCase>
{
protected:
    // The Friends tab in the case's look and size: the day stepped to has seven players and the
    // other three, ann second today and first yesterday, or on neither; today's easy daily is
    // solved, yesterday's is not, so the picker's marks differ between the days.
    void SetUp() override
    {
        signInAnn();
        boardStore({ dailySolve(engine::Difficulty::easy) });
        const bool ranked = GetParam().step.ranked;
        const auto ann = [ranked](int rank) {
            return ranked ? QMap<int, QString> { { rank, QStringLiteral("ann") } }
                          : QMap<int, QString>();
        };
        const bool ontoToday = GetParam().step.ontoToday;
        fillBoard(m_today, QStringLiteral("easy"), ontoToday ? targetPlayers : 3, ann(2));
        fillBoard(m_yesterday, QStringLiteral("easy"), ontoToday ? 3 : targetPlayers, ann(1));
        const Sight &sight = GetParam().sight;
        scope.setTheme(ui::Theme(sight.style, sight.tone, core::Tint::tangerine));
        m_view = new social::SocialView(account, *m_store, cache);
        m_view->setPanelFactory([this](social::SocialView::Section, social::SocialView &host) {
            return social::LeaderboardPanel::forView(host, account, *m_store);
        });
        scope.setContent(m_view);
        scope.resize(sight.size);
        scope.show();
        testing_me::settleLayouts();
        m_panel = qobject_cast<social::LeaderboardPanel *>(m_view->panel());
        ASSERT_NE(m_panel, nullptr);
        ASSERT_TRUE(settled(m_panel));
        clock.advanceBy(300);
    }

    // What the window shows of the tab's column, from the section picker down; the rects below
    // are in its coordinates.
    QImage frame() { return scope.grab(m_shown).toImage().convertToFormat(QImage::Format_RGB32); }
    // What the window was last painted with there, as it went to the screen.
    QImage shownFrame() const
    {
        return scope.screen()
            ->grabWindow(scope.winId(), m_shown.x(), m_shown.y(), m_shown.width(), m_shown.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    QRect in(const QWidget *widget) const
    {
        return tavo_test::placeIn(widget, &scope).translated(-m_shown.topLeft());
    }

    // Where each control lies in the window.
    std::map<std::string, QRect> controls() const
    {
        return {
            { "section picker", in(m_view->sectionPicker()) },
            { "previous day", in(m_panel->previousButton()) },
            { "next day", in(m_panel->nextButton()) },
            { "difficulty picker", in(m_panel->difficultyPicker()) },
            { "scope picker", in(m_panel->scopePicker()) },
        };
    }

    // The day stepped to, and the buttons that step there and back.
    Day target() const { return GetParam().step.ontoToday ? m_today : m_yesterday; }
    QWidget *toward() const
    {
        return GetParam().step.ontoToday ? m_panel->nextButton() : m_panel->previousButton();
    }
    QWidget *back() const
    {
        return GetParam().step.ontoToday ? m_panel->previousButton() : m_panel->nextButton();
    }
    void answerTarget()
    {
        answerHeld(m_panel, boardPath(target(), QStringLiteral("easy")), m_answered);
    }
    void holdTarget()
    {
        service.inject(fake::Fault::hold().on("GET", boardPath(target(), QStringLiteral("easy"))));
    }

    // The looks at rest: the first day's rank card or join prompt and rows, the other day
    // loading, its card and rows, and the bare page under the title and the board; ends back on
    // the first day.
    void restingLooks()
    {
        if (GetParam().step.ontoToday) {
            socialtest::press(back());
            ASSERT_TRUE(settled(m_panel));
            clock.advanceBy(300);
            ASSERT_NE(m_panel->title(), QStringLiteral("Today"));
        }
        const QString firstTitle = m_panel->title();
        const QRect column = tavo_test::placeIn(m_view->signedInPart(), &scope);
        const QRect viewport = tavo_test::placeIn(m_view->scrollArea()->viewport(), &scope);
        m_shown
            = QRect(QPoint(column.left(), column.top()), QPoint(column.right(), viewport.bottom()));
        m_rest = controls();
        m_board = in(m_panel->boardView());
        m_title = in(m_panel->titleBox());
        ASSERT_EQ(m_panel->boardView()->rankCard()->isVisible(), GetParam().step.ranked);
        ASSERT_EQ(m_panel->boardView()->joinPrompt()->isVisible(),
            !GetParam().step.ranked && firstTitle == QStringLiteral("Today"));
        m_old = frame();
        auto *bareBoard = new QGraphicsOpacityEffect;
        bareBoard->setOpacity(0);
        m_panel->boardView()->setGraphicsEffect(bareBoard);
        auto *bareTitle = new QGraphicsOpacityEffect;
        bareTitle->setOpacity(0);
        m_panel->titleBox()->setGraphicsEffect(bareTitle);
        m_ground = frame();
        m_panel->boardView()->setGraphicsEffect(nullptr);
        m_panel->titleBox()->setGraphicsEffect(nullptr);

        holdTarget();
        socialtest::press(toward());
        clock.advanceBy(300);
        ASSERT_EQ(m_panel->boardView()->state(), BoardState::loading);
        EXPECT_EQ(controls(), m_rest) << "the other day loading";
        m_loading = frame();
        m_spinner = in(m_panel->boardView()->loadingView()->findChild<ui::Spinner *>());
        ASSERT_NO_FATAL_FAILURE(answerTarget());
        clock.advanceBy(300);
        ASSERT_EQ(m_panel->boardView()->rows().size(), targetPlayers);
        EXPECT_EQ(controls(), m_rest) << "the other day's board";
        m_new = frame();
        m_title |= in(m_panel->titleBox());

        socialtest::press(back());
        ASSERT_TRUE(settled(m_panel));
        clock.advanceBy(300);
        ASSERT_EQ(m_panel->title(), firstTitle);
        ASSERT_EQ(controls(), m_rest);
        m_board |= in(m_panel->boardView());
        m_board.setBottom(m_shown.height() - 1);
    }

    // The look of rect in picture that best explains it: of those that explain it (no more than
    // a few stray pixels), the one seen most strongly; else the one with the fewest strays.
    struct Best
    {
        std::string look;
        Fit fit;
    };
    static constexpr int fewStrays = 12;
    Best best(const QImage &picture, const QRect &rect, const QRect &skip,
        const std::vector<std::pair<std::string, const QImage *>> &looks) const
    {
        Best found { "", { 0, std::numeric_limits<int>::max() } };
        for (const auto &[name, look] : looks) {
            const Fit fit = fitOf(picture, m_ground, *look, rect, skip);
            const bool explains = fit.stray <= fewStrays;
            const bool explained = found.fit.stray <= fewStrays;
            if (explains ? !explained || fit.opacity > found.fit.opacity
                         : !explained && fit.stray < found.fit.stray)
                found = { name, fit };
        }
        return found;
    }

    // The picker in every frame: its titles stand where the new day has them, drawn once, and
    // each mark fades from the old day's to the new day's, between the two midway; nothing else
    // of it moves.
    void expectPickerFrames(const std::vector<QImage> &pictures) const
    {
        const today::DifficultyPicker *picker = m_panel->difficultyPicker();
        const QPoint at = m_rest.at("difficulty picker").topLeft();
        int marksChanged = 0;
        int roomsDiffer = 0;
        for (int segment = 0; segment < 3; ++segment) {
            const QRect title = picker->titleRect(segment).toAlignedRect().translated(at);
            const QRect room = picker->markRoom(segment).toAlignedRect().translated(at);
            std::vector<long> off;
            for (std::size_t index = 0; index < pictures.size(); ++index) {
                EXPECT_LE(tavo_test::differingIn(pictures[index], m_new, title), 2)
                    << "frame " << index << ": the title of segment " << segment;
                off.push_back(tavo_test::distanceIn(pictures[index], m_new, room));
            }
            EXPECT_EQ(off.back(), 0) << "segment " << segment << " at rest";
            if (off.front() == 0)
                continue;
            ++marksChanged;
            for (std::size_t index = 1; index < off.size(); ++index)
                EXPECT_LE(off[index], off[index - 1] + off.front() / 50)
                    << "frame " << index << ": the mark of segment " << segment;
            EXPECT_GT(off[2], off.front() / 10) << "segment " << segment << " midway";
            EXPECT_LT(off[2], off.front() * 9 / 10) << "segment " << segment << " midway";
        }
        EXPECT_EQ(marksChanged, 1); // easy: solved today, new yesterday
        const QRect whole = m_rest.at("difficulty picker");
        for (std::size_t index = 0; index < pictures.size(); ++index) {
            int inRooms = 0;
            for (int segment = 0; segment < 3; ++segment)
                inRooms += tavo_test::differingIn(pictures[index], m_new,
                    picker->markRoom(segment).toAlignedRect().translated(at));
            roomsDiffer = std::max(roomsDiffer, inRooms);
            EXPECT_LE(tavo_test::differingIn(pictures[index], m_new, whole) - inRooms, 2)
                << "frame " << index << ": the picker beside its marks";
        }
        EXPECT_GT(roomsDiffer, 0);
    }

    static constexpr int targetPlayers = 7;
    const Day m_yesterday { 2026, 3, 13 };
    social::SocialView *m_view = nullptr;
    social::LeaderboardPanel *m_panel = nullptr;
    int m_answered = 0;
    std::map<std::string, QRect> m_rest;
    QRect m_shown; // in the window
    QRect m_board, m_title, m_spinner;
    QImage m_old, m_loading, m_new, m_ground;
    tavo_test::AnimationClock clock;
};

TEST_P(DayStepInWindow, OnlyTheTitleAndTheBoardChangeAndNeverShowTwoLooks)
{
    ASSERT_NO_FATAL_FAILURE(restingLooks());
    const Answer answer = GetParam().answer;
    // The board's looks; the loading line's spinner turns on a clock of its own and is left out.
    const std::vector<std::pair<std::string, const QImage *>> boards { { "the first day's board",
                                                                           &m_old },
        { "loading", &m_loading }, { "the other day's board", &m_new } };
    const std::vector<std::pair<std::string, const QImage *>> titles {
        { "the first day's title", &m_old }, { "the other day's title", &m_new }
    };

    // The frames are kept and looked at once the step is over: the answer, held meanwhile,
    // comes long before the service client would give up on it. Each is what the window shows
    // once the event loop has painted the step, the answer or the frame's tick.
    struct Frame
    {
        QImage picture;
        std::map<std::string, QRect> controls;
    };
    std::vector<Frame> frames;
    holdTarget();
    socialtest::press(toward());
    QCoreApplication::processEvents();
    for (int index = 0; index < 30; ++index) {
        if (index == answer.frame) {
            ASSERT_NO_FATAL_FAILURE(answerTarget());
            QCoreApplication::processEvents();
        }
        frames.push_back({ shownFrame(), controls() });
        clock.advanceBy(16);
    }
    bool loadingSeen = false;
    bool oldSeen = false;
    for (std::size_t index = 0; index < frames.size(); ++index) {
        const QImage &picture = frames[index].picture;
        const std::string at = "frame " + std::to_string(index);
        EXPECT_EQ(frames[index].controls, m_rest) << at;
        for (const char *still : { "section picker", "previous day", "scope picker" })
            EXPECT_LE(tavo_test::differingIn(picture, m_new, m_rest.at(still)), 2)
                << at << ": " << still;
        const Best board = best(picture, m_board, m_spinner, boards);
        EXPECT_LE(board.fit.stray, fewStrays)
            << at << ": the board is no one look; nearest " << board.look << " at "
            << board.fit.opacity << " with " << board.fit.stray << " stray pixels";
        const Best title = best(picture, m_title, {}, titles);
        EXPECT_LE(title.fit.stray, fewStrays)
            << at << ": the title is no one look; nearest " << title.look << " with "
            << title.fit.stray << " stray pixels";
        loadingSeen = loadingSeen || (board.look == "loading" && board.fit.opacity > 0.2);
        oldSeen = oldSeen || (board.look == "the first day's board" && board.fit.opacity > 0.2);
    }
    std::vector<QImage> pictures;
    for (const Frame &seen : frames)
        pictures.push_back(seen.picture);
    expectPickerFrames(pictures);
    EXPECT_TRUE(oldSeen);
    EXPECT_EQ(loadingSeen, answer.loadingSeen);
    // At rest on the other day's board.
    const QImage rest = frame();
    const Best board = best(rest, m_board, m_spinner, boards);
    EXPECT_EQ(board.look, "the other day's board");
    EXPECT_GT(board.fit.opacity, 0.97);
    EXPECT_LE(tavo_test::differingIn(rest, m_new, m_board | m_title), 2);
}

INSTANTIATE_TEST_SUITE_P(Looks, DayStepInWindow, testing::ValuesIn(stepCases()),
    [](const testing::TestParamInfo<StepCase> &info) { return info.param.name(); });

} // namespace

namespace {

// Two steps of the day within one fade, the picker frame by frame: today's easy daily is solved
// and yesterday's medium one, so each step fades one mark out and another in. The second step
// fades each mark on from where the first left it: none vanishes, none shows at full strength
// before its fade has brought it there.
class DoubleDayStep : public socialtest::LeaderboardFixture
{
protected:
    void SetUp() override
    {
        signInAnn();
        game::SolveRecord yesterdays = dailySolve(engine::Difficulty::medium);
        yesterdays.kind = game::PuzzleKind::daily(m_yesterday);
        yesterdays.id = game::PuzzleSeed::id(yesterdays.kind, engine::Difficulty::medium);
        yesterdays.solvedOn = m_yesterday;
        boardStore({ dailySolve(engine::Difficulty::easy), yesterdays });
        fillBoard(m_today, QStringLiteral("easy"), 3);
        fillBoard(m_yesterday, QStringLiteral("easy"), 2);
        m_panel = showPanel();
        ASSERT_TRUE(settled(m_panel));
        clock.advanceBy(300);
    }

    // What the picker shows, with where each segment's mark lies as it is now.
    struct Shown
    {
        QImage picture;
        std::array<QRect, 2> rooms;
    };
    Shown shown() const
    {
        today::DifficultyPicker *picker = m_panel->difficultyPicker();
        return { picker->grab().toImage().convertToFormat(QImage::Format_RGB32),
            { picker->markRoom(0).toAlignedRect(), picker->markRoom(1).toAlignedRect() } };
    }
    // How strongly segment's mark room in seen departs from the plain ground of the segment.
    static long strength(const Shown &seen, int segment, QRgb ground)
    {
        QImage plain(seen.picture.size(), QImage::Format_RGB32);
        plain.fill(ground);
        return tavo_test::distanceIn(seen.picture, plain, seen.rooms[std::size_t(segment)]);
    }
    void restOn(QWidget *button)
    {
        socialtest::press(button);
        ASSERT_TRUE(settled(m_panel));
        clock.advanceBy(300);
    }

    const Day m_yesterday { 2026, 3, 13 };
    social::LeaderboardPanel *m_panel = nullptr;
    tavo_test::AnimationClock clock;
};

TEST_F(DoubleDayStep, TheSecondStepFadesTheMarksOnFromWhereTheFirstLeftThem)
{
    // The looks at rest: easy marked today, medium yesterday; each segment's plain ground is
    // where the other day leaves its mark room bare.
    const Shown today = shown();
    ASSERT_NO_FATAL_FAILURE(restOn(m_panel->previousButton()));
    const Shown yesterday = shown();
    ASSERT_NO_FATAL_FAILURE(restOn(m_panel->nextButton()));
    ASSERT_EQ(m_panel->title(), QStringLiteral("Today"));
    const std::array<QRgb, 2> grounds {
        yesterday.picture.pixel(yesterday.rooms[0].center()),
        today.picture.pixel(today.rooms[1].center()),
    };
    const std::array<long, 2> full { strength(today, 0, grounds[0]),
        strength(yesterday, 1, grounds[1]) };
    ASSERT_GT(full[0], 0);
    ASSERT_GT(full[1], 0);
    ASSERT_EQ(strength(yesterday, 0, grounds[0]), 0);
    ASSERT_EQ(strength(today, 1, grounds[1]), 0);

    // Back a day, and forward again while the marks are midway.
    socialtest::press(m_panel->previousButton());
    clock.advanceBy(48);
    const Shown before = shown();
    socialtest::press(m_panel->nextButton());
    std::vector<Shown> frames { shown() };
    for (int index = 0; index < 16; ++index) {
        clock.advanceBy(16);
        frames.push_back(shown());
    }
    for (int segment = 0; segment < 2; ++segment) {
        const QRgb ground = grounds[std::size_t(segment)];
        const long whole = full[std::size_t(segment)];
        const long midway = strength(before, segment, ground);
        const std::string name = segment == 0 ? "easy" : "medium";
        EXPECT_GT(midway, whole / 5) << name << " midway through the first step";
        EXPECT_LT(midway, whole * 4 / 5) << name << " midway through the first step";
        // Easy comes back in, medium goes out, each from where it stands.
        const bool comesIn = segment == 0;
        long last = midway;
        for (std::size_t index = 0; index < frames.size(); ++index) {
            const long seen = strength(frames[index], segment, ground);
            const std::string at = name + ", frame " + std::to_string(index);
            if (comesIn)
                EXPECT_GE(seen, last - whole / 20) << at;
            else
                EXPECT_LE(seen, last + whole / 20) << at;
            last = seen;
        }
        EXPECT_NEAR(strength(frames.front(), segment, ground), midway, whole / 10)
            << name << " as the second step begins";
        EXPECT_EQ(strength(frames.back(), segment, ground), comesIn ? whole : 0) << name;
    }
    EXPECT_EQ(tavo_test::distanceIn(
                  frames.back().picture, today.picture, QRect(QPoint(0, 0), today.picture.size())),
        0);
}

} // namespace
