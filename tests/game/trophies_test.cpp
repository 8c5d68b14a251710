/*
 * Checks the trophy rules at their limits. A condition row starts from a fresh base() context,
 * applies one change that must meet its trophy and, where the row gives one, a second change that
 * falls just short. The later tests fix the order and some texts of the trophy table, then check
 * that earned() returns the met trophies the player does not hold yet, in table order. Contexts
 * are plain values built in memory, so changing base() shifts the starting point of the condition
 * rows and the earned() tests alike.
 */
#include "test_support.h"

#include "game/trophies.h"

#include <gtest/gtest.h>

#include <functional>

using engine::Difficulty;
using game::Trophy;
namespace Trophies = game::Trophies;

namespace {

// The solve date in base() and the reference for the daily rows: a daily of day itself is solved
// on time, one of day.adding(-1, {}) a day late.
const core::Day day(2026, 1, 15);

// A medium practice solve of 400 s with a mistake, a hint and notes, clean style, light
// appearance: it meets only "first" and "medium".
Trophies::Context base()
{
    Trophies::Context context;
    context.record.kind = game::PuzzleKind::practice(1);
    context.record.difficulty = Difficulty::medium;
    // Slower than the 359 s that the swift row accepts for a medium solve, so base() earns no
    // speed trophy.
    context.record.seconds = 400;
    context.record.mistakes = 1;
    // Keeps clean and alone out of reach until a row calls unhinted().
    context.record.hints = 1;
    context.record.usedNotes = true;
    context.record.solvedOn = day;
    context.record.style = core::BoardStyle::clean;
    context.record.appearance = core::Appearance::light;
    // Streak, dailies of the day and the new-best flag stay at the defaults of Context; the exact
    // lists in the earned() test would grow if one of those defaults met a trophy.
    context.solveCount = 1;
    return context;
}

using Change = std::function<void(Trophies::Context &)>;

// Takes away the hint of base(). In the clean and alone rows this is the only difference between
// the meeting and the missing change, so the hint alone decides them.
void unhinted(Trophies::Context &c)
{
    c.record.hints = 0;
}

struct ConditionCase
{
    // Serves both as the id given to isMet and as the suffix of the test's name, so it must be
    // unique among the rows and hold only characters GoogleTest allows in names.
    const char *id;
    Change meets; // applied to base(): the condition holds
    Change misses; // applied to base(): just short of it; empty when nothing misses
};

// GoogleTest finds this by argument-dependent lookup; without it a failing row would be printed as
// raw bytes.
void PrintTo(const ConditionCase &row, std::ostream *out)
{
    *out << row.id;
}

class TrophyCondition : public ::testing::TestWithParam<ConditionCase>
{
};

TEST_P(TrophyCondition, holdsOnlyWhenMet)
{
    const QString id = QString::fromLatin1(GetParam().id);
    Trophies::Context met = base();
    GetParam().meets(met);
    EXPECT_TRUE(Trophies::isMet(id, met));
    // An empty std::function converts to false, so a row without a miss skips this half; calling
    // it would throw std::bad_function_call.
    if (GetParam().misses) {
        // Starts again from base() so that the meeting change does not leak into the missing one.
        Trophies::Context missed = base();
        GetParam().misses(missed);
        EXPECT_FALSE(Trophies::isMet(id, missed));
    }
}

// Makes a change that sets one difficulty. The inner lambda holds d by value because it outlives
// this call.
const auto difficulty = [](Difficulty d) { return [d](auto &c) { c.record.difficulty = d; }; };

// Rows with a threshold give the last value that counts and its neighbour: streak7 holds at 7 but
// not at 6, swift at 359 s but not at 360. A change with an empty body stands for base() itself,
// which meets medium and misses hard and daily.
INSTANTIATE_TEST_SUITE_P(Trophies, TrophyCondition,
    ::testing::Values(ConditionCase { "first", [](auto &) {}, {} }, // every solve meets it
        ConditionCase { "easy", difficulty(Difficulty::easy), difficulty(Difficulty::hard) },
        ConditionCase { "medium", [](auto &) {}, difficulty(Difficulty::easy) },
        ConditionCase { "hard", difficulty(Difficulty::hard), [](auto &) {} },
        ConditionCase { "daily",
            [](auto &c) { c.record.kind = game::PuzzleKind::daily(day.adding(-5, {})); },
            [](auto &) {} },
        ConditionCase { "trio", [](auto &c) { c.dailiesSolvedThatDay = 3; },
            [](auto &c) { c.dailiesSolvedThatDay = 2; } },
        ConditionCase { "streak3", [](auto &c) { c.streak = 3; }, [](auto &c) { c.streak = 2; } },
        ConditionCase { "streak7", [](auto &c) { c.streak = 7; }, [](auto &c) { c.streak = 6; } },
        ConditionCase {
            "streak30", [](auto &c) { c.streak = 30; }, [](auto &c) { c.streak = 29; } },
        ConditionCase {
            "streak100", [](auto &c) { c.streak = 100; }, [](auto &c) { c.streak = 99; } },
        ConditionCase { "clean",
            [](auto &c) {
                // The missing change also clears the mistakes but leaves the hint, so clean needs
                // both to be zero.
                unhinted(c);
                c.record.mistakes = 0;
            },
            [](auto &c) { c.record.mistakes = 0; } },
        ConditionCase { "alone",
            [](auto &c) {
                unhinted(c);
                c.record.difficulty = Difficulty::hard;
            },
            [](auto &c) { c.record.difficulty = Difficulty::hard; } },
        ConditionCase { "ink",
            [](auto &c) {
                unhinted(c);
                c.record.usedNotes = false;
            },
            [](auto &c) {
                unhinted(c);
                // Hint and notes are already gone here, so the easy difficulty alone withholds
                // ink.
                c.record.difficulty = Difficulty::easy;
                c.record.usedNotes = false;
            } },
        ConditionCase { "quick",
            [](auto &c) {
                c.record.difficulty = Difficulty::easy;
                // The limit is exclusive: 179 s earns quick and 180 s does not.
                c.record.seconds = 179;
            },
            [](auto &c) {
                c.record.difficulty = Difficulty::easy;
                c.record.seconds = 180;
            } },
        ConditionCase { "swift", [](auto &c) { c.record.seconds = 359; },
            [](auto &c) { c.record.seconds = 360; } },
        ConditionCase { "lightning",
            [](auto &c) {
                c.record.difficulty = Difficulty::hard;
                // Hard puzzles have their own limit: 599 s counts and 600 s is too slow.
                c.record.seconds = 599;
            },
            [](auto &c) {
                c.record.difficulty = Difficulty::hard;
                c.record.seconds = 600;
            } },
        ConditionCase {
            "ten", [](auto &c) { c.solveCount = 10; }, [](auto &c) { c.solveCount = 9; } },
        ConditionCase {
            "fifty", [](auto &c) { c.solveCount = 50; }, [](auto &c) { c.solveCount = 49; } },
        ConditionCase {
            "hundred", [](auto &c) { c.solveCount = 100; }, [](auto &c) { c.solveCount = 99; } },
        ConditionCase { "book", [](auto &c) { c.record.style = core::BoardStyle::book; },
            [](auto &c) { c.record.style = core::BoardStyle::pixel; } },
        ConditionCase { "pixel", [](auto &c) { c.record.style = core::BoardStyle::pixel; },
            [](auto &c) { c.record.style = core::BoardStyle::book; } },
        ConditionCase { "night", [](auto &c) { c.record.appearance = core::Appearance::night; },
            [](auto &c) { c.record.appearance = core::Appearance::dark; } },
        ConditionCase { "archive",
            [](auto &c) { c.record.kind = game::PuzzleKind::daily(day.adding(-1, {})); },
            [](auto &c) { c.record.kind = game::PuzzleKind::daily(day); } },
        ConditionCase {
            "best", [](auto &c) { c.isNewBest = true; }, [](auto &c) { c.isNewBest = false; } }),
    [](const auto &info) { return std::string(info.param.id); });

TEST(TrophyTable, twentyFourRowsInOrder)
{
    QStringList ids;
    for (const Trophy &trophy : Trophies::all())
        ids.append(trophy.id);
    // Joining the ids lets one comparison catch a missing, added, renamed or moved row.
    EXPECT_EQ(ids.join(QLatin1Char(',')),
        QStringLiteral("first,easy,medium,hard,daily,trio,streak3,streak7,streak30,streak100,"
                       "clean,alone,ink,quick,swift,lightning,ten,fifty,hundred,book,pixel,night,"
                       "archive,best"));
    EXPECT_EQ(Trophies::trophy(QStringLiteral("streak100"))->name, QStringLiteral("Hundred"));
    EXPECT_EQ(Trophies::trophy(QStringLiteral("trio"))->detail,
        QStringLiteral("Finish all three dailies in one day"));
    // An unknown id gives an empty result instead of an error, and isMet answers false for it.
    EXPECT_FALSE(Trophies::trophy(QStringLiteral("nope")));
    EXPECT_FALSE(Trophies::trophy(QString()));
    EXPECT_FALSE(Trophies::isMet(QStringLiteral("nope"), base()));
}

// Reduces trophies to their ids, keeping the order, so that the tests compare selection and order
// but not texts.
QStringList idsOf(const QList<Trophy> &trophies)
{
    QStringList ids;
    for (const Trophy &trophy : trophies)
        ids.append(trophy.id);
    return ids;
}

TEST(TrophiesEarned, newOnesInTableOrder)
{
    // An easy practice solve of 200 s, no mistakes, one hint.
    Trophies::Context first = base();
    first.record.difficulty = Difficulty::easy;
    // Too slow for quick, and the hint left from base() still blocks clean although the mistakes
    // are zero, so only two trophies remain.
    first.record.seconds = 200;
    first.record.mistakes = 0;
    EXPECT_EQ(idsOf(Trophies::earned(first, {})),
        (QStringList { QStringLiteral("first"), QStringLiteral("easy") }));
    // The second argument holds the ids already owned; with both of them owned nothing is left to
    // earn.
    EXPECT_TRUE(
        Trophies::earned(first, { QStringLiteral("first"), QStringLiteral("easy") }).isEmpty());

    Trophies::Context week = base();
    // One solve can earn several steps at once: 7 passes the limits of 3 and 7 but not 30.
    week.streak = 7;
    EXPECT_EQ(idsOf(Trophies::earned(week, { QStringLiteral("first") })),
        (QStringList {
            QStringLiteral("medium"), QStringLiteral("streak3"), QStringLiteral("streak7") }));

    Trophies::Context late = base();
    // A daily solved two days late counts both as a daily and as an archive solve.
    late.record.kind = game::PuzzleKind::daily(day.adding(-2, {}));
    EXPECT_EQ(idsOf(Trophies::earned(late, { QStringLiteral("first"), QStringLiteral("medium") })),
        (QStringList { QStringLiteral("daily"), QStringLiteral("archive") }));
}

} // namespace
