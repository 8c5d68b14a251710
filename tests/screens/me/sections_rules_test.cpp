// The rules of the Me screen's sections, without pixels: the streak strip, the bests' texts, the
// trophy count and names, the accomplishment progress and rewards, and the stickers' order.

#include "sections_fixture.h"

#include "screens/me/accomplishment_progress.h"
#include "screens/me/accomplishment_row.h"
#include "screens/me/me_sections.h"
#include "screens/me/medallion.h"
#include "screens/me/personal_bests.h"
#include "screens/me/progress_bar.h"
#include "screens/me/streak_card.h"
#include "screens/me/trophy_detail.h"
#include "screens/me/trophy_grid.h"
#include "screens/me/two_line_caption.h"
#include "ui/color.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <limits>

namespace {

using namespace testing_me;
using core::Day;

// Feeds fixed dates, solve times and tier values to the sections' helpers and compares the texts,
// numbers and colours that come back. Parameterised tests keep input and expected output side by
// side in one row. Tests that need records build on SectionsTest and put solves or trophies into
// its temporary store; the others call the helpers directly. Only the caption test draws and reads
// pixels. The day helper dereferences the parsed date, so its text must be valid, and in tests
// built on SectionsTest the fixture's member of the same name hides it.
Day day(const char *text)
{
    return *Day::fromText(QString::fromLatin1(text));
}

TEST(MeStreakStrip, RunsFourteenDaysAcrossTheMonthEndToToday)
{
    // Fourteen days count today itself, so the strip starts 13 days back: 5 March less 13 days is
    // 20 February. February 2026 has 28 days, which puts the month's turn between index 8 and 9.
    const QList<me::StripDay> strip = me::streakStrip(marchFifth, {});
    ASSERT_EQ(strip.size(), 14);
    EXPECT_EQ(strip.first().day, day("2026-02-20"));
    EXPECT_EQ(strip[8].day, day("2026-02-28"));
    EXPECT_EQ(strip[9].day, day("2026-03-01"));
    EXPECT_EQ(strip.last().day, marchFifth);
    for (int i = 0; i < 13; ++i)
        EXPECT_FALSE(strip[i].isToday) << i;
    EXPECT_TRUE(strip.last().isToday);
}

// One tile of the strip. Solved and outlined are separate flags because an ordinary empty day has
// neither.
struct TileCase
{
    const char *name;
    // The days handed to streakStrip as the streak; they may lie outside the strip.
    QList<const char *> streakDays;
    int index; // in the strip ending 2026-03-05
    bool solved;
    bool outlined;

    friend void PrintTo(const TileCase &c, std::ostream *out) { *out << c.name; }
};

class MeStreakTiles : public testing::TestWithParam<TileCase>
{
};

TEST_P(MeStreakTiles, FillStreakDaysAndOutlineAnUnsolvedToday)
{
    QSet<Day> days;
    for (const char *text : GetParam().streakDays)
        days.insert(day(text));
    // Today is marchFifth in every case, so index 13 is today, 12 is 4 March and 0 is 20 February.
    const me::StripDay tile = me::streakStrip(marchFifth, days).at(GetParam().index);
    EXPECT_EQ(tile.solved, GetParam().solved);
    EXPECT_EQ(tile.outlined(), GetParam().outlined);
}

// The 19 February row lies one day before index 0 and must not spill into it. Index 5 is 25
// February, a past day without a solve, which stays without an outline because only an unsolved
// today gets one.
INSTANTIATE_TEST_SUITE_P(Me, MeStreakTiles,
    testing::Values(TileCase { "todayUnsolved", {}, 13, false, true },
        TileCase { "todaySolved", { "2026-03-05" }, 13, true, false },
        TileCase { "yesterdaySolvedTodayNot", { "2026-03-04" }, 13, false, true },
        TileCase { "yesterdayFilled", { "2026-03-04" }, 12, true, false },
        TileCase { "leftmostDay", { "2026-02-20" }, 0, true, false },
        TileCase { "dayBeforeTheStripIsNotShown", { "2026-02-19" }, 0, false, false },
        TileCase { "otherDayUnsolved", { "2026-03-05" }, 5, false, false }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MeStreakStrip, LettersAreNarrowWeekdays)
{
    core::Calendar calendar = core::Calendar::current();
    // Only the locale is fixed, so the letters do not depend on the language of the machine that
    // runs the test.
    calendar.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(me::weekdayLetter(marchFifth, calendar), QStringLiteral("T")); // a Thursday
    EXPECT_EQ(me::weekdayLetter(day("2026-03-01"), calendar), QStringLiteral("S"));
}

// The solves go in as practice puzzles, and the three texts are what the Easy figures must then
// show.
struct BestCase
{
    const char *name;
    QList<std::pair<double, int>> easySolves; // seconds, hints
    const char *best;
    const char *average;
    const char *solved;

    friend void PrintTo(const BestCase &c, std::ostream *out) { *out << c.name; }
};

// WithParamInterface adds the parameter to a fixture that already derives from testing::Test;
// TestWithParam would bring in a second copy of that base.
class MeBestTexts : public SectionsTest, public testing::WithParamInterface<BestCase>
{
};

TEST_P(MeBestTexts, ShowClockTextsOrADash)
{
    // Each solve takes a new practice number, so two solves of one case are not the same puzzle.
    int number = 1;
    for (const auto &[seconds, hints] : GetParam().easySolves)
        finish(PuzzleKind::practice(number++), Difficulty::easy, seconds, hints);
    const me::BestFigures figures = me::BestFigures::of(store(), Difficulty::easy);
    // The expected texts hold a dash outside Latin-1, so they are read as UTF-8.
    EXPECT_EQ(figures.best, QString::fromUtf8(GetParam().best));
    EXPECT_EQ(figures.average, QString::fromUtf8(GetParam().average));
    EXPECT_EQ(figures.solved, QString::fromUtf8(GetParam().solved));
    // The other difficulties have nothing yet.
    EXPECT_EQ(me::BestFigures::of(store(), Difficulty::hard),
        (me::BestFigures { QStringLiteral("—"), QStringLiteral("—"), QStringLiteral("0") }));
}

INSTANTIATE_TEST_SUITE_P(Me, MeBestTexts,
    testing::Values(BestCase { "none", {}, "—", "—", "0" },
        BestCase { "averageDropsTheFraction", { { 100, 0 }, { 101, 0 } }, "1:40", "1:40", "2" },
        BestCase { "overAnHour", { { 3725, 0 } }, "1:02:05", "1:02:05", "1" },
        BestCase { "onlyHinted", { { 200, 1 }, { 300, 2 } }, "—", "4:10", "2" },
        BestCase { "hintedFasterThanTheBest", { { 90, 1 }, { 200, 0 } }, "3:20", "2:25", "2" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SectionsTest, BestRowSummaryJoinsAverageAndSolves)
{
    // With a single solve the average is that solve: 401 seconds, shown as 6:41.
    finish(PuzzleKind::daily(marchFifth), Difficulty::medium, 401);
    EXPECT_EQ(me::bestRowSummary(me::BestFigures::of(store(), Difficulty::medium)),
        QStringLiteral("Average 6:41 · Solved 1"));
}

TEST_F(SectionsTest, TrophyCountTakesEveryEarnedIdEvenUnknownOnes)
{
    const QDateTime when = QDateTime::fromSecsSinceEpoch(1'772'000'000);
    // Written before the store() call below creates the store, so the trophies are on disk by
    // then.
    writeTrophies({ { QStringLiteral("first"), when }, { QStringLiteral("retired"), when } });
    me::TrophyGrid grid(store());
    EXPECT_EQ(grid.countText(), QStringLiteral("2 of 24"));
    ASSERT_EQ(grid.tiles().size(), 24);
    // isEarned adds 0 or 1 for each tile. The sum stays at 1 while the text says 2, because
    // "retired" has no tile of its own.
    int earned = 0;
    for (const me::TrophyTile *tile : grid.tiles())
        earned += tile->isEarned();
    EXPECT_EQ(earned, 1);
    EXPECT_EQ(grid.tiles().first()->accessibleName(), QStringLiteral("First grid, earned"));
    EXPECT_EQ(grid.tiles().last()->accessibleName(), QStringLiteral("Personal best, locked"));
}

// The trophies' and the stickers' names under their pictures.
TEST(MeCaption, KeepsANameOnOneLineWhenItFitsElseBreaksAWordAndElidesTheRest)
{
    const QFont font = ui::Theme(core::BoardStyle::clean, ui::Tone::light, core::Tint::tangerine)
                           .uiFont(12, QFont::DemiBold);
    // Each width below is measured with the same font the caption gets, so the test holds
    // whichever font the machine supplies.
    const QFontMetricsF metrics(font);
    const QString name = QStringLiteral("A month of mornings");
    // The extra unit added to the measured widths keeps rounding from pushing a text that just
    // fits onto another line.
    const double whole = metrics.horizontalAdvance(name);
    EXPECT_EQ(me::captionLines(name, font, whole + 1), QStringList { name });
    EXPECT_EQ(
        me::captionLines(name, font, metrics.horizontalAdvance(QStringLiteral("A month of")) + 1),
        (QStringList { QStringLiteral("A month of"), QStringLiteral("mornings") }));
    // Room for "A month" but not for "A month of", so the break moves one word forward and "of
    // mornings" has to fit on the second line, where it is elided.
    const double narrow = metrics.horizontalAdvance(QStringLiteral("A month")) + 1;
    const QStringList cut = me::captionLines(name, font, narrow);
    // Stops the test here if a line is missing, since both entries are indexed next.
    ASSERT_EQ(cut.size(), 2);
    EXPECT_EQ(cut[0], QStringLiteral("A month"));
    // 0x2026 is the single ellipsis character, not three full stops.
    EXPECT_TRUE(cut[1].startsWith(QStringLiteral("of")) && cut[1].endsWith(QChar(0x2026)))
        << cut[1].toStdString();
    // The ellipsis counts towards the width, so the elided line has to fit with it included.
    EXPECT_LE(metrics.horizontalAdvance(cut[1]), narrow);

    // Drawn from the box's top, one line spacing apart, inside the box: the second line is what
    // the whole caption adds to its first line drawn alone.
    const double spacing = metrics.lineSpacing();
    // The box starts at 10 on both axes and is exactly two lines tall, which leaves white around
    // it where stray ink would show.
    const QRectF box(10, 10, narrow, 2 * spacing);
    const auto draw = [&](const QString &text) {
        // Larger than the box on every side, so ink drawn below the box lands in the image and can
        // be seen by the scan instead of being clipped away.
        QImage image(int(narrow) + 20, int(box.bottom()) + 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(Qt::black);
        me::paintTwoLineCaption(painter, box, text, font);
        return image;
    };
    // "A month" is also the first line of the broken name, so the two images agree until the
    // second line begins.
    const QImage first = draw(QStringLiteral("A month"));
    const QImage both = draw(name);
    // -1 means not found yet. Rows are scanned from the top, so the first hit is the topmost one,
    // while lastInk is overwritten down to the lowest.
    int firstTop = -1, secondTop = -1, lastInk = -1;
    for (int y = 0; y < both.height(); ++y) {
        for (int x = 0; x < both.width(); ++x) {
            // The threshold passes over the pale edge pixels of antialiased strokes.
            const bool ink = qGray(both.pixel(x, y)) < 160;
            if (ink && firstTop < 0)
                firstTop = y;
            if (ink)
                lastInk = y;
            // Both images are sized from the same box, so a pixel has the same place in each.
            if (both.pixel(x, y) != first.pixel(x, y) && secondTop < 0)
                secondTop = y;
        }
    }
    EXPECT_GE(firstTop, 10);
    // The distance is measured between the tops of the ink, and the letters of the two lines do
    // not reach equally high, hence the tolerance of 3.
    EXPECT_NEAR(secondTop - firstTop, spacing, 3);
    EXPECT_LE(lastInk, box.bottom());
}

TEST(MeTrophyDetail, EarnedLineUsesTheAbbreviatedDate)
{
    // Noon in the system's own zone, so showing the date in local time cannot move it to a
    // neighbouring day.
    const QDateTime noon(QDate(2026, 3, 5), QTime(12, 0), QTimeZone::systemTimeZone());
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(me::earnedText(noon, us), QStringLiteral("Earned Mar 5, 2026"));

    const game::Trophy first = game::Trophies::all().first();
    // No date means the trophy is not earned, and the line is empty rather than a placeholder.
    EXPECT_EQ(me::TrophyDetail(first, std::nullopt).earnedLine(), QString());
}

TEST(MeTrophyDetail, SheetIsShort)
{
    const ui::SheetOptions options = me::TrophyDetail::sheetOptions();
    EXPECT_EQ(options.detent, ui::SheetOptions::Detent::fixed);
    EXPECT_EQ(options.fixedHeight, 300);
}

// What a medallion must look like for one board style in one state, earned or locked.
struct MedalCase
{
    const char *name;
    core::BoardStyle style;
    bool earned;
    bool square;
    double ringWidth;
    double ringInset;
    // The symbol expected to be drawn. Every case asks for "hare", and a locked medal replaces it
    // with the lock.
    const char *symbol;
    // Whether the top and bottom fill colours differ.
    bool gradient;
    // Whether the shadow colour has any opacity; a medal without a shadow has one that is fully
    // transparent.
    bool shadow;

    friend void PrintTo(const MedalCase &c, std::ostream *out) { *out << c.name; }
};

class MeMedallionLook : public testing::TestWithParam<MedalCase>
{
};

TEST_P(MeMedallionLook, FollowsStyleAndState)
{
    const MedalCase &c = GetParam();
    const ui::Theme theme(c.style, ui::Tone::light, core::Tint::ocean);
    const auto look = me::MedallionLook::of(theme, QStringLiteral("hare"), c.earned);
    EXPECT_EQ(look.square, c.square);
    EXPECT_EQ(look.ringWidth, c.ringWidth);
    EXPECT_EQ(look.ringInset, c.ringInset);
    EXPECT_EQ(look.symbol, QString::fromUtf8(c.symbol));
    EXPECT_EQ(look.fillTop != look.fillBottom, c.gradient);
    EXPECT_EQ(look.shadow.alpha() > 0, c.shadow);
    EXPECT_EQ(look.symbolScale, c.earned ? 0.38 : 0.28);
    EXPECT_EQ(look.symbolColor, c.earned ? theme.palette.accentInk : theme.palette.inkFaint);
    // The bottom colour is the medal's base colour in every style. Only the top one varies, and
    // the gradient check above covers flat medals by requiring both to be equal.
    EXPECT_EQ(look.fillBottom, c.earned ? theme.palette.accent : theme.palette.background);
    // Square medals are flat even when earned, so the lighter top, accent mixed with a quarter of
    // white, is expected on round ones alone.
    if (c.earned && !c.square) {
        EXPECT_EQ(look.fillTop, ui::mix(theme.palette.accent, Qt::white, 0.25));
    }
    if (!c.earned) {
        EXPECT_EQ(look.ring, theme.palette.hairline);
    }
}

// In these rows the pixel style keeps a square medal with a ring of 3 in both states, while the
// locked medals have neither gradient nor shadow.
INSTANTIATE_TEST_SUITE_P(Me, MeMedallionLook,
    testing::Values(
        MedalCase { "pixelEarned", core::BoardStyle::pixel, true, true, 3, 0, "hare", false, true },
        MedalCase {
            "pixelLocked", core::BoardStyle::pixel, false, true, 3, 0, "lock.fill", false, false },
        MedalCase { "cleanEarned", core::BoardStyle::clean, true, false, 2, 3, "hare", true, true },
        MedalCase {
            "bookLocked", core::BoardStyle::book, false, false, 1, 0, "lock.fill", false, false }),
    [](const auto &info) { return std::string(info.param.name); });

// Returns a reference into the list that all() gives, so that list has to outlive the call. An
// unknown id throws, which GoogleTest reports as a failure of the calling test instead of letting
// it go on with a wrong entry.
const game::Accomplishment &accomplishment(const char *id)
{
    for (const game::Accomplishment &a : game::Accomplishments::all())
        if (a.id == QLatin1String(id))
            return a;
    throw std::invalid_argument(id);
}

// One measured value of one accomplishment, with everything the row and the sheet derive from it.
struct ProgressCase
{
    const char *name;
    const char *id;
    // Empty when there is no record, which counts as 0 for a count but as no solve at all for a
    // time.
    std::optional<int> value;
    // The number of tiers reached, from 0 to 3.
    int tier;
    // How far the bar stands towards the next tier, from 0 to 1.
    double fraction;
    // Empty when the row shows no progress text, as for a time without a record or after the last
    // tier.
    std::optional<const char *> progressText;
    const char *detail;
    const char *subtitle;

    friend void PrintTo(const ProgressCase &c, std::ostream *out) { *out << c.name; }
};

class MeAccomplishmentProgress : public testing::TestWithParam<ProgressCase>
{
};

TEST_P(MeAccomplishmentProgress, TierFractionAndTexts)
{
    const ProgressCase &c = GetParam();
    const game::Accomplishment &a = accomplishment(c.id);
    const auto progress = me::AccomplishmentProgress::of(a, c.value);
    EXPECT_EQ(progress.tier, c.tier);
    // Both of these follow from the tier alone: with all three reached there is no next tier to
    // aim for.
    EXPECT_EQ(progress.complete, c.tier == 3);
    EXPECT_EQ(progress.next.has_value(), c.tier < 3);
    EXPECT_NEAR(progress.fraction, c.fraction, 1e-9);
    // Whether a text exists is compared first, so a missing one fails the test instead of being
    // dereferenced.
    EXPECT_EQ(progress.progressText.has_value(), c.progressText.has_value());
    if (c.progressText && progress.progressText) {
        EXPECT_EQ(*progress.progressText, QString::fromUtf8(*c.progressText));
    }
    EXPECT_EQ(progress.detail, QString::fromUtf8(c.detail));
    EXPECT_EQ(me::sheetSubtitle(a, c.value), QString::fromUtf8(c.subtitle));
    // Pips count from 0 and tiers from 1, so tier 2 lights pips 0 and 1.
    for (int pip = 0; pip < 3; ++pip)
        EXPECT_EQ(me::AccomplishmentRow::isPipLit(pip, progress.tier), pip < c.tier);
}

// Counts are measured from zero, not from the last tier: 30 of 50 is 0.6. Times shrink towards the
// goal: between 300 and 180 seconds, 240 is halfway, 60 / 120. Before the first tier the bar
// starts at twice its threshold, so 450 gives (600 - 450) / 300 = 0.5, and 600 or slower gives 0.
// A value equal to a threshold has reached it, as 10 solves and 300 seconds show.
INSTANTIATE_TEST_SUITE_P(Me, MeAccomplishmentProgress,
    testing::Values(ProgressCase { "countWithoutValue", "solver", std::nullopt, 0, 0, "0/10",
                        "Solve 10 puzzles", "Current: 0 · Tier 0 of 3" },
        ProgressCase { "timeWithoutValue", "quick", std::nullopt, 0, 0, std::nullopt,
            "Easy in under 5:00", "No unassisted Easy solve yet" },
        ProgressCase { "countOnAThreshold", "solver", 10, 1, 0.2, "10/50", "Solve 50 puzzles",
            "Current: 10 · Tier 1 of 3" },
        ProgressCase { "countFromZero", "solver", 30, 1, 0.6, "30/50", "Solve 50 puzzles",
            "Current: 30 · Tier 1 of 3" },
        ProgressCase { "timeOnAThreshold", "quick", 300, 1, 0, "Best 5:00", "Easy in under 3:00",
            "Best Easy: 5:00 · Tier 1 of 3" },
        ProgressCase { "timeHalfwayToTheFirstTier", "quick", 450, 0, 0.5, "Best 7:30",
            "Easy in under 5:00", "Best Easy: 7:30 · Tier 0 of 3" },
        ProgressCase { "timeAtTwiceTheFirstTier", "quick", 600, 0, 0, "Best 10:00",
            "Easy in under 5:00", "Best Easy: 10:00 · Tier 0 of 3" },
        ProgressCase { "timeSlowerStillIsEmpty", "quick", 900, 0, 0, "Best 15:00",
            "Easy in under 5:00", "Best Easy: 15:00 · Tier 0 of 3" },
        ProgressCase { "timeBetweenTiers", "quick", 240, 1, 0.5, "Best 4:00", "Easy in under 3:00",
            "Best Easy: 4:00 · Tier 1 of 3" },
        ProgressCase { "countComplete", "solver", 300, 3, 0, std::nullopt, "All 3 tiers complete",
            "Current: 300 · Tier 3 of 3" },
        ProgressCase { "timeComplete", "quick", 90, 3, 0, std::nullopt, "All 3 tiers complete",
            "Best Easy: 1:30 · Tier 3 of 3" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MeAccomplishmentRewards, StickerTitleAndHoloByTierFallingBackToNothing)
{
    const game::Accomplishment &solver = accomplishment("solver");
    // The first tier's sticker shares the accomplishment's id, and the third tier's adds "-holo"
    // to it. The second tier grants a profile title instead of a sticker.
    const auto first = me::TierReward::of(solver, 1);
    ASSERT_TRUE(first.sticker);
    EXPECT_EQ(first.sticker->id, QStringLiteral("solver"));
    EXPECT_EQ(first.line(), QStringLiteral("Unlocks “Solver” sticker"));
    const auto second = me::TierReward::of(solver, 2);
    EXPECT_FALSE(second.sticker);
    EXPECT_EQ(second.line(), QStringLiteral("Unlocks “Solver” profile title"));
    const auto third = me::TierReward::of(solver, 3);
    ASSERT_TRUE(third.sticker);
    EXPECT_EQ(third.sticker->id, QStringLiteral("solver-holo"));

    // An accomplishment the catalogues know nothing of grants no badge and an empty line.
    game::Accomplishment unknown = solver;
    // Only the copy's id changes, so its thresholds and texts are still valid and the rewards can
    // differ for no other reason.
    unknown.id = QStringLiteral("retired");
    // Tiers 0 and 4 lie just outside the real range of 1 to 3 and must also come back empty.
    for (int tier = 0; tier <= 4; ++tier) {
        const auto reward = me::TierReward::of(unknown, tier);
        EXPECT_FALSE(reward.sticker);
        EXPECT_FALSE(reward.titleName);
        EXPECT_EQ(reward.line(), QString());
    }
}

TEST(MeAccomplishmentRewards, MedalsAndLabels)
{
    // Medal colours are indexed from 0 while tier labels count from 1, so medalColor(0) belongs
    // with the label of tier 1.
    EXPECT_EQ(me::medalColor(0), QColor(201, 138, 79));
    EXPECT_EQ(me::medalColor(1), QColor(169, 180, 194));
    EXPECT_EQ(me::medalColor(2), QColor(240, 194, 79));
    EXPECT_EQ(me::tierLabel(1), QStringLiteral("Tier 1 · Bronze"));
    EXPECT_EQ(me::tierLabel(2), QStringLiteral("Tier 2 · Silver"));
    EXPECT_EQ(me::tierLabel(3), QStringLiteral("Tier 3 · Gold"));
}

TEST(MeProgressBar, FillsAtLeastSixPointsAndAtMostTheTrack)
{
    const QRectF track(0, 0, 200, 4);
    // With no progress there is no fill at all; the minimum width applies only above zero.
    EXPECT_FALSE(me::progressFill(track, 0));
    EXPECT_FALSE(me::progressFill(track, -1));
    // Every ordered comparison with NaN is false, so a plain test for zero or less would let it
    // through.
    EXPECT_FALSE(me::progressFill(track, std::numeric_limits<double>::quiet_NaN()));
    // One hundredth of 200 is 2, raised to the minimum of 6. Further down, 0.6 gives 120, and 1.5
    // would give 300 but stops at the track's 200.
    EXPECT_EQ(me::progressFill(track, 0.01)->width(), 6);
    EXPECT_EQ(me::progressFill(track, 0.6)->width(), 120);
    EXPECT_EQ(me::progressFill(track, 1.5)->width(), 200);
}

TEST(MeSectionRules, EveryTierOfEveryAccomplishmentMakesThirty)
{
    game::SolveSummary summary;
    EXPECT_EQ(me::reachedTiers(summary), 0);
    // Ten accomplishments with three tiers each.
    EXPECT_EQ(me::totalTiers(), 30);
    summary.total = 250;
    summary.longestStreak = 30;
    summary.unassisted = summary.perfect = summary.hard = 100;
    // The one figure where less is more: 90 seconds is fast enough for all three quick tiers.
    summary.bestEasy = 90;
    summary.archive = summary.fullDays = summary.night = summary.inkOnly = 50;
    EXPECT_EQ(me::reachedTiers(summary), 30);
    // Without an unhinted easy solve the quick accomplishment adds nothing.
    summary.bestEasy.reset();
    // The quick accomplishment's three tiers drop out, and an absent time must not be read as a
    // very fast one.
    EXPECT_EQ(me::reachedTiers(summary), 27);
}

TEST(MeSectionRules, StripIsNewestFirstWithUndatedLastInCatalogueOrder)
{
    const auto sticker
        = [](const char *id) { return *core::StickerCatalog::sticker(QString::fromLatin1(id)); };
    // The order of this list matters, since it decides between stickers with equal dates.
    const QList<core::Sticker> owned = { sticker("pencil"), sticker("grid"), sticker("spark"),
        sticker("solver"), sticker("deep"), sticker("star") };
    const QDateTime epoch = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
    const QDateTime later = QDateTime::fromSecsSinceEpoch(1'772'000'000);
    // "solver" and "star" share one date and "pencil" and "spark" another, to show that ties keep
    // the order of the owned list. "deep" is a minute newer than the first pair and leads.
    const QMap<QString, QDateTime> dates { { QStringLiteral("pencil"), epoch },
        { QStringLiteral("spark"), epoch }, { QStringLiteral("solver"), later },
        { QStringLiteral("deep"), later.addSecs(60) }, { QStringLiteral("star"), later } };
    QStringList order;
    for (const core::Sticker &s : me::newestFirst(owned, dates))
        order.append(s.id);
    // "grid" has no date: it sorts as the distant past, after the starters' 1970.
    EXPECT_EQ(order,
        QStringList({ QStringLiteral("deep"), QStringLiteral("solver"), QStringLiteral("star"),
            QStringLiteral("pencil"), QStringLiteral("spark"), QStringLiteral("grid") }));
}

} // namespace
