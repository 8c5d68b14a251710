/*
 * Turns a player's solve records into tiered accomplishments and the rewards they earn. One pass
 * over the records fills a SolveSummary; value() picks the figure an accomplishment measures,
 * tier() compares it with the thresholds, and levelUps() and rewards() walk the catalogue using
 * both. The id string ties these stages together: it selects the summary field and also names the
 * rewards.
 */
#include "game/accomplishments.h"

#include "core/clock.h"

#include <QHash>

namespace game {

// The streak is supplied by the caller and stored as given; the other figures are gathered from
// the records in any order.
SolveSummary::SolveSummary(const QList<SolveRecord> &records, int longestStreak)
    : total(int(records.size()))
    , longestStreak(longestStreak)
{
    // Keyed by the daily's own day, not the day it was solved, so a set finished late still
    // counts. Setting bits makes a repeated difficulty harmless.
    QHash<core::Day, int> dailiesByDay; // bit d for difficulty d
    for (const SolveRecord &record : records) {
        const bool unhinted = record.hints == 0;
        unassisted += unhinted;
        perfect += unhinted && record.mistakes == 0;
        hard += record.difficulty == engine::Difficulty::hard;
        if (record.difficulty == engine::Difficulty::easy && unhinted) {
            // The conversion drops any fraction before comparing, so 180.7 seconds would be kept
            // as 180 and meet a threshold of 180.
            const int whole = int(record.seconds);
            if (!bestEasy || whole < *bestEasy)
                bestEasy = whole;
        }
        // Records whose kind has no day add nothing to the archive or full-day figures.
        if (const auto day = record.kind.day()) {
            archive += *day < record.solvedOn;
            dailiesByDay[*day] |= 1 << int(record.difficulty);
        }
        night += record.appearance == core::Appearance::night;
        // A hint disqualifies the solve just as notes do; mistakes do not.
        inkOnly += record.difficulty != engine::Difficulty::easy && !record.usedNotes && unhinted;
    }
    // All three bits must be set: a day with only bits 0 and 2 holds 0b101 and is not counted.
    // as_const keeps the loop from detaching the hash.
    for (const int difficulties : std::as_const(dailiesByDay))
        fullDays += difficulties == 0b111;
}

// Counts the thresholds met, which equals the highest tier because they run from easiest to
// hardest. With count tiers 10, 50, 250 a value of 60 gives 2; with fastest tiers 300, 180, 90 a
// value of 170 also gives 2. An absent value must return early, since a zero in its place would
// pass every fastest threshold.
int Accomplishment::tier(std::optional<int> value) const
{
    if (!value)
        return 0;
    int reached = 0;
    for (int threshold : tiers)
        reached += measure == Measure::count ? threshold <= *value : threshold >= *value;
    return reached;
}

// Gives the reward of this one tier, not of those below it, so callers add up the tiers
// themselves. Tier 0 and anything above 3 give nothing.
Rewards Accomplishment::rewards(int tier) const
{
    switch (tier) {
    case 1:
        return { { id }, {} };
    case 2:
        return { {}, { id } };
    case 3:
        return { { id + QStringLiteral("-holo") }, {} };
    default:
        return {};
    }
}

namespace Accomplishments {

namespace {

QString number(int n)
{
    return QString::number(n);
}

// one when n is 1, else manyBefore + n + manyAfter.
QString oneOrMany(int n, const QString &one, const QString &manyBefore, const QString &manyAfter)
{
    return n == 1 ? one : manyBefore + number(n) + manyAfter;
}

// describe is a plain function pointer, so the lambdas passed here cannot capture; they get the
// threshold as their argument.
Accomplishment row(QString id, QString name, QString symbol, Accomplishment::Measure measure,
    QList<int> tiers, QString (*describe)(int))
{
    return { std::move(id), std::move(name), std::move(symbol), measure, std::move(tiers),
        describe };
}

// Row order is the order in which level-ups and rewards come out. Thresholds must go from easiest
// to hardest, so they rise for count and fall for fastest.
QList<Accomplishment> catalogue()
{
    using M = Accomplishment::Measure;
    return {
        row(QStringLiteral("solver"), QStringLiteral("Solver"), QStringLiteral("checkmark.seal"),
            M::count, { 10, 50, 250 },
            [](int n) -> QString {
                return QStringLiteral("Solve ") + number(n) + QStringLiteral(" puzzles");
            }),
        row(QStringLiteral("habit"), QStringLiteral("Habit"), QStringLiteral("flame"), M::count,
            { 3, 7, 30 },
            [](int n) -> QString {
                return QStringLiteral("Reach a ") + number(n) + QStringLiteral("-day streak");
            }),
        row(QStringLiteral("purist"), QStringLiteral("Purist"), QStringLiteral("lightbulb.slash"),
            M::count, { 5, 25, 100 },
            [](int n) -> QString { return number(n) + QStringLiteral(" solves with no hints"); }),
        row(QStringLiteral("clean"), QStringLiteral("Clean Hands"), QStringLiteral("sparkles"),
            M::count, { 5, 25, 100 },
            [](int n) -> QString {
                return number(n) + QStringLiteral(" solves with no hints or mistakes");
            }),
        row(QStringLiteral("deep"), QStringLiteral("Deep Water"), QStringLiteral("fish"), M::count,
            { 1, 10, 50 },
            [](int n) -> QString {
                return oneOrMany(n, QStringLiteral("Solve a hard puzzle"), QStringLiteral("Solve "),
                    QStringLiteral(" hard puzzles"));
            }),
        row(QStringLiteral("quick"), QStringLiteral("Quickdraw"), QStringLiteral("hare"),
            M::fastest, { 300, 180, 90 },
            [](int n) -> QString {
                return QStringLiteral("Easy in under ") + core::Clock::format(n);
            }),
        row(QStringLiteral("traveller"), QStringLiteral("Time Traveller"),
            QStringLiteral("clock.arrow.circlepath"), M::count, { 1, 10, 50 },
            [](int n) -> QString {
                return oneOrMany(n, QStringLiteral("Solve a daily from an earlier day"),
                    QStringLiteral("Solve "), QStringLiteral(" earlier dailies"));
            }),
        row(QStringLiteral("completionist"), QStringLiteral("Full Set"),
            QStringLiteral("square.stack.3d.up"), M::count, { 1, 7, 30 },
            [](int n) -> QString {
                return oneOrMany(n, QStringLiteral("All three dailies in one day"),
                    QStringLiteral("All three dailies on "), QStringLiteral(" days"));
            }),
        row(QStringLiteral("owl"), QStringLiteral("Night Owl"), QStringLiteral("moon.stars"),
            M::count, { 1, 10, 50 },
            [](int n) -> QString {
                // The empty prefix lets the number lead, as in "10 solves in Night mode".
                return oneOrMany(n, QStringLiteral("Solve in Night mode"), QString(),
                    QStringLiteral(" solves in Night mode"));
            }),
        row(QStringLiteral("ink"), QStringLiteral("Inkslinger"), QStringLiteral("signature"),
            M::count, { 1, 10, 25 },
            [](int n) -> QString {
                return number(n) + QStringLiteral(" medium or hard ")
                    + (n == 1 ? QStringLiteral("solve") : QStringLiteral("solves"))
                    + QStringLiteral(" with no notes");
            }),
    };
}

} // namespace

const QList<Accomplishment> &all()
{
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const QList<Accomplishment> accomplishments = catalogue();
    return accomplishments;
}

// A new catalogue row needs a branch here. An id without one gives no value, hence tier 0, and can
// never level up or earn a reward.
std::optional<int> value(const Accomplishment &accomplishment, const SolveSummary &summary)
{
    const QString &id = accomplishment.id;
    if (id == u"solver")
        return summary.total;
    if (id == u"habit")
        return summary.longestStreak;
    if (id == u"purist")
        return summary.unassisted;
    if (id == u"clean")
        return summary.perfect;
    if (id == u"deep")
        return summary.hard;
    if (id == u"quick")
        return summary.bestEasy;
    if (id == u"traveller")
        return summary.archive;
    if (id == u"completionist")
        return summary.fullDays;
    if (id == u"owl")
        return summary.night;
    if (id == u"ink")
        return summary.inkOnly;
    return std::nullopt;
}

// Reports each tier crossed, lowest first within an accomplishment. If the solver total goes from
// 8 to 55, the tier moves from 0 to 2 and both 1 and 2 are listed; an unchanged or lower tier adds
// nothing.
QList<LevelUp> levelUps(const SolveSummary &before, const SolveSummary &after)
{
    QList<LevelUp> reached;
    for (const Accomplishment &accomplishment : all()) {
        const int from = accomplishment.tier(value(accomplishment, before));
        const int to = accomplishment.tier(value(accomplishment, after));
        for (int tier = from + 1; tier <= to; ++tier)
            reached.append({ accomplishment, tier });
    }
    return reached;
}

// Recomputes everything owed from the summary alone, so equal summaries give equal results.
Rewards rewards(const SolveSummary &summary)
{
    Rewards owed;
    for (const Accomplishment &accomplishment : all()) {
        const std::optional<int> measured = value(accomplishment, summary);
        if (!measured)
            continue;
        // Starts at 1 so that lower tiers keep their rewards: a solver total of 60 collects those
        // of tiers 1 and 2.
        for (int tier = 1; tier <= accomplishment.tier(measured); ++tier) {
            const Rewards reward = accomplishment.rewards(tier);
            owed.stickers += reward.stickers;
            owed.titles += reward.titles;
        }
    }
    return owed;
}

} // namespace Accomplishments
} // namespace game
