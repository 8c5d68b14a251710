/*
 * Checks how solve history turns into accomplishments. Records are counted into a SolveSummary,
 * each accomplishment reads one figure from it and maps that to a tier from 0 to 3, and tiers
 * grant stickers and titles. The tests take these stages one at a time: tier thresholds, the
 * catalogue's order and wording, rewards per tier and per summary, the tiers crossed between two
 * summaries, and the counting of records. Most tests fill a summary by hand, so a fault in the
 * counting shows up in the last test alone.
 */
#include "test_support.h"

#include "game/accomplishments.h"

#include <gtest/gtest.h>

#include <functional>

using game::Accomplishment;
using game::SolveSummary;
namespace Accomplishments = game::Accomplishments;

namespace {

// Returns a reference into the list that all() gives, so it relies on that list outliving the
// call. An unknown id throws, which fails the test at once instead of letting it go on with a
// wrong entry.
const Accomplishment &byId(const QString &id)
{
    for (const Accomplishment &accomplishment : Accomplishments::all())
        if (accomplishment.id == id)
            return accomplishment;
    throw std::invalid_argument("no such accomplishment");
}

struct TierCase
{
    const char *name;
    const char *id;
    // Fills in just the figures a row is about, on a fresh summary whose others keep their
    // defaults.
    std::function<void(SolveSummary &)> set;
    int tier;
};

// GoogleTest finds this function through the argument's namespace and prints the row's name on
// failure, where it would otherwise print raw bytes.
void PrintTo(const TierCase &row, std::ostream *out)
{
    *out << row.name;
}

class TierRule : public ::testing::TestWithParam<TierCase>
{
};

TEST_P(TierRule, reachesTier)
{
    SolveSummary summary;
    GetParam().set(summary);
    // The value picked from the summary and its tier are checked as one chain, so a row fails if
    // either the wrong figure is read or a threshold is off.
    const Accomplishment &accomplishment = byId(QString::fromLatin1(GetParam().id));
    EXPECT_EQ(
        accomplishment.tier(Accomplishments::value(accomplishment, summary)), GetParam().tier);
}

// Rows sit on both sides of the thresholds: 249 solves are still tier 2, 250 reach tier 3. The
// quick rows run the other way, since a lower time is better: 301 seconds earn nothing, 300 give
// tier 1, 91 stay at tier 2 and 90 give tier 3. With no best time set the tier is 0. Each row's
// name becomes part of a test name, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Accomplishments, TierRule,
    ::testing::Values(TierCase { "solver9", "solver", [](auto &s) { s.total = 9; }, 0 },
        TierCase { "solver10", "solver", [](auto &s) { s.total = 10; }, 1 },
        TierCase { "solver249", "solver", [](auto &s) { s.total = 249; }, 2 },
        TierCase { "solver250", "solver", [](auto &s) { s.total = 250; }, 3 },
        TierCase { "habitFromStreakOnly", "habit",
            [](auto &s) {
                // 400 solves would be far beyond the top habit threshold, so tier 2 shows that the
                // 7-day streak alone counts.
                s.total = 400;
                s.longestStreak = 7;
            },
            2 },
        TierCase { "purist25", "purist", [](auto &s) { s.unassisted = 25; }, 2 },
        TierCase { "clean100", "clean", [](auto &s) { s.perfect = 100; }, 3 },
        TierCase { "cleanIgnoresUnassisted", "clean", [](auto &s) { s.unassisted = 100; }, 0 },
        TierCase { "deep1", "deep", [](auto &s) { s.hard = 1; }, 1 },
        TierCase { "deep49", "deep", [](auto &s) { s.hard = 49; }, 2 },
        TierCase { "quickAbsent", "quick", [](auto &) {}, 0 },
        TierCase { "quick301", "quick", [](auto &s) { s.bestEasy = 301; }, 0 },
        TierCase { "quick300", "quick", [](auto &s) { s.bestEasy = 300; }, 1 },
        TierCase { "quick180", "quick", [](auto &s) { s.bestEasy = 180; }, 2 },
        TierCase { "quick91", "quick", [](auto &s) { s.bestEasy = 91; }, 2 },
        TierCase { "quick90", "quick", [](auto &s) { s.bestEasy = 90; }, 3 },
        TierCase { "traveller10", "traveller", [](auto &s) { s.archive = 10; }, 2 },
        TierCase { "completionist7", "completionist", [](auto &s) { s.fullDays = 7; }, 2 },
        TierCase { "completionist30", "completionist", [](auto &s) { s.fullDays = 30; }, 3 },
        TierCase { "owl0", "owl", [](auto &s) { s.night = 0; }, 0 },
        TierCase { "owl50", "owl", [](auto &s) { s.night = 50; }, 3 },
        TierCase { "ink24", "ink", [](auto &s) { s.inkOnly = 24; }, 2 },
        TierCase { "ink25", "ink", [](auto &s) { s.inkOnly = 25; }, 3 }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(AccomplishmentCatalogue, orderNamesAndDetails)
{
    // One line per accomplishment, its id followed by the detail text of each tier. The lists are
    // compared whole, so adding, reordering or rewording an entry must be matched here. A
    // threshold of 1 has wording of its own, as in "Solve a hard puzzle", and times are shown as
    // minutes and seconds, 90 as 1:30.
    const QStringList expected {
        QStringLiteral("solver: Solve 10 puzzles; Solve 50 puzzles; Solve 250 puzzles"),
        QStringLiteral("habit: Reach a 3-day streak; Reach a 7-day streak; Reach a 30-day streak"),
        QStringLiteral(
            "purist: 5 solves with no hints; 25 solves with no hints; 100 solves with no "
            "hints"),
        QStringLiteral("clean: 5 solves with no hints or mistakes; 25 solves with no hints or "
                       "mistakes; 100 solves with no hints or mistakes"),
        QStringLiteral("deep: Solve a hard puzzle; Solve 10 hard puzzles; Solve 50 hard puzzles"),
        QStringLiteral("quick: Easy in under 5:00; Easy in under 3:00; Easy in under 1:30"),
        QStringLiteral("traveller: Solve a daily from an earlier day; Solve 10 earlier dailies; "
                       "Solve 50 earlier dailies"),
        QStringLiteral("completionist: All three dailies in one day; All three dailies on 7 days; "
                       "All three dailies on 30 days"),
        QStringLiteral("owl: Solve in Night mode; 10 solves in Night mode; 50 solves in Night "
                       "mode"),
        QStringLiteral("ink: 1 medium or hard solve with no notes; 10 medium or hard solves with "
                       "no notes; 25 medium or hard solves with no notes"),
    };
    QStringList actual;
    for (const Accomplishment &a : Accomplishments::all()) {
        QStringList details;
        for (int threshold : a.tiers)
            details.append(a.detail(threshold));
        actual.append(a.id + QStringLiteral(": ") + details.join(QStringLiteral("; ")));
    }
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(byId(QStringLiteral("completionist")).name, QStringLiteral("Full Set"));
    EXPECT_EQ(byId(QStringLiteral("traveller")).symbol, QStringLiteral("clock.arrow.circlepath"));
}

TEST(AccomplishmentRewards, tiersGrantStickerTitleHolo)
{
    const Accomplishment &full = byId(QStringLiteral("completionist"));
    // Stickers are the first list and titles the second. Tier 1 grants a sticker named by the id,
    // tier 2 a title, and tier 3 the sticker with "-holo" added. Tiers outside 1 to 3 grant
    // nothing.
    EXPECT_EQ(full.rewards(1), (game::Rewards { { QStringLiteral("completionist") }, {} }));
    EXPECT_EQ(full.rewards(2), (game::Rewards { {}, { QStringLiteral("completionist") } }));
    EXPECT_EQ(full.rewards(3), (game::Rewards { { QStringLiteral("completionist-holo") }, {} }));
    EXPECT_EQ(full.rewards(0), game::Rewards {});
    EXPECT_EQ(full.rewards(4), game::Rewards {});
}

TEST(AccomplishmentRewards, owedForSummary)
{
    EXPECT_EQ(Accomplishments::rewards(SolveSummary()), game::Rewards {});

    SolveSummary summary;
    // 250 solves reach tier 3, and the rewards of tiers 1 and 2 are owed along with it, not just
    // those of the highest tier.
    summary.total = 250;
    EXPECT_EQ(Accomplishments::rewards(summary),
        (game::Rewards { { QStringLiteral("solver"), QStringLiteral("solver-holo") },
            { QStringLiteral("solver") } }));
}

TEST(AccomplishmentLevelUps, everyTierCrossedInOrder)
{
    SolveSummary nine;
    nine.total = 9;
    SolveSummary ten = nine;
    ten.total = 10;
    // Going from 0 to 60 passes both 10 and 50, so one change yields two level-ups, lowest tier
    // first.
    SolveSummary sixty;
    sixty.total = 60;
    const Accomplishment &solver = byId(QStringLiteral("solver"));

    EXPECT_EQ(
        Accomplishments::levelUps(nine, ten), (QList<Accomplishments::LevelUp> { { solver, 1 } }));
    EXPECT_EQ(Accomplishments::levelUps(SolveSummary(), sixty),
        (QList<Accomplishments::LevelUp> { { solver, 1 }, { solver, 2 } }));
    EXPECT_TRUE(Accomplishments::levelUps(sixty, nine).isEmpty()); // a fall yields nothing
    EXPECT_TRUE(Accomplishments::levelUps(ten, ten).isEmpty());
}

TEST(SolveSummaryOfRecords, countsEachFigure)
{
    using engine::Difficulty;
    // The easy, medium and hard dailies of this one date are all solved, the last two on later
    // days. That makes one full day and also two archive solves.
    const core::Day day(2026, 1, 10);
    const auto record = [&](Difficulty difficulty, double seconds, int hints, int mistakes,
                            std::optional<core::Day> daily, core::Day solvedOn) {
        game::SolveRecord r;
        // Records without a daily date all become the same practice puzzle, yet each still counts
        // towards the total.
        r.kind = daily ? game::PuzzleKind::daily(*daily) : game::PuzzleKind::practice(1);
        r.difficulty = difficulty;
        r.seconds = seconds;
        r.hints = hints;
        r.mistakes = mistakes;
        r.solvedOn = solvedOn;
        return r;
    };
    QList<game::SolveRecord> records {
        record(Difficulty::easy, 186, 0, 2, day, day),
        record(Difficulty::easy, 179.6, 0, 0, std::nullopt, day),
        record(Difficulty::easy, 60, 1, 0, std::nullopt, day), // hinted: no best
        record(Difficulty::medium, 400, 0, 0, day, day.adding(1, core::Calendar())),
        record(Difficulty::hard, 900, 0, 1, day, day.adding(3, core::Calendar())),
    };
    // These two settings are not parameters of the helper. Night goes to one easy solve, and notes
    // to the hard solve, which leaves the medium one as the single solve counted without notes.
    records[1].appearance = core::Appearance::night;
    records[4].usedNotes = true;

    // The longest streak is handed in and not worked out from the records, so the 4 comes back
    // unchanged below.
    const SolveSummary summary(records, 4);
    EXPECT_EQ(summary.total, 5);
    // Only the 60-second solve used a hint, so 4 of 5 are unassisted. Two of those four also have
    // mistakes, which leaves 2 perfect.
    EXPECT_EQ(summary.unassisted, 4);
    EXPECT_EQ(summary.perfect, 2);
    EXPECT_EQ(summary.hard, 1);
    // 179.6 is cut down to 179, not rounded to 180.
    EXPECT_EQ(summary.bestEasy, 179);
    EXPECT_EQ(summary.archive, 2);
    EXPECT_EQ(summary.fullDays, 1);
    EXPECT_EQ(summary.night, 1);
    EXPECT_EQ(summary.inkOnly, 1);
    EXPECT_EQ(summary.longestStreak, 4);
    EXPECT_EQ(byId(QStringLiteral("quick")).tier(summary.bestEasy), 2);
}

} // namespace
