/*
 * Holds the fixed table of trophies and decides which of them a finished solve earns. The table
 * carries ids and display texts, while isMet() keeps its conditions in a second list under the
 * same ids, so a new trophy needs an entry in both. earned() walks the table, skips what is owned
 * and asks isMet() about the rest. The table is the only thing kept between calls; the owned ids
 * come from the caller.
 */
#include "game/trophies.h"

namespace game::Trophies {

namespace {

using engine::Difficulty;

// Each literal must be null-terminated, as no length is passed on.
Trophy row(const char16_t *id, const char16_t *name, const char16_t *detail, const char16_t *symbol)
{
    return { QString::fromUtf16(id), QString::fromUtf16(name), QString::fromUtf16(detail),
        QString::fromUtf16(symbol) };
}

} // namespace

// Built on the first call and then reused, so the returned reference stays valid for later calls.
// An id changed here alone would match neither its condition in isMet() nor an owned id saved
// earlier.
const QList<Trophy> &all()
{
    static const QList<Trophy> trophies {
        row(u"first", u"First grid", u"Finish any puzzle", u"square.grid.3x3"),
        row(u"easy", u"Warm up", u"Finish an easy puzzle", u"sun.min"),
        row(u"medium", u"Steady hand", u"Finish a medium puzzle", u"hand.raised"),
        row(u"hard", u"Deep water", u"Finish a hard puzzle", u"water.waves"),
        row(u"daily", u"Today, done", u"Finish a daily puzzle", u"calendar"),
        row(u"trio", u"Full set", u"Finish all three dailies in one day", u"square.stack.3d.up"),
        row(u"streak3", u"Three days", u"Reach a 3-day streak", u"flame"),
        row(u"streak7", u"A full week", u"Reach a 7-day streak", u"flame.fill"),
        row(u"streak30", u"A month of mornings", u"Reach a 30-day streak", u"sunrise"),
        row(u"streak100", u"Hundred", u"Reach a 100-day streak", u"rosette"),
        row(u"clean", u"Clean sheet", u"Finish with no mistakes and no hints", u"checkmark.seal"),
        row(u"alone", u"On your own", u"Finish a hard puzzle with no hints", u"figure.walk"),
        row(u"ink", u"Ink only", u"Finish medium or hard without notes", u"pencil.slash"),
        row(u"quick", u"Quick", u"Finish easy in under 3 minutes", u"hare"),
        row(u"swift", u"Swift", u"Finish medium in under 6 minutes", u"bolt"),
        row(u"lightning", u"Lightning", u"Finish hard in under 10 minutes", u"bolt.fill"),
        row(u"ten", u"Ten grids", u"Finish ten puzzles", u"10.circle"),
        row(u"fifty", u"Fifty grids", u"Finish fifty puzzles", u"50.circle"),
        row(u"hundred", u"A hundred grids", u"Finish a hundred puzzles", u"100.circle"),
        row(u"book", u"In the margins", u"Finish in the Book style", u"book.closed"),
        row(u"pixel", u"Sprite", u"Finish in the Pixel style", u"square.grid.4x3.fill"),
        row(u"night", u"After dark", u"Finish in Night mode", u"moon.stars"),
        row(u"archive", u"Time traveller", u"Finish a daily from an earlier day",
            u"clock.arrow.circlepath"),
        row(u"best", u"Personal best", u"Beat your best time", u"stopwatch"),
    };
    return trophies;
}

// Scans the table and returns a copy of the match. The comparison is case-sensitive: "First" finds
// nothing.
std::optional<Trophy> trophy(const QString &id)
{
    for (const Trophy &candidate : all())
        if (candidate.id == id)
            return candidate;
    return std::nullopt;
}

// Conditions are independent, so one solve can meet several: a streak of 30 meets streak3, streak7
// and streak30. A hard puzzle solved in 599 seconds meets both hard and lightning, one solved in
// 600 only the first of these.
bool isMet(const QString &id, const Context &context)
{
    const SolveRecord &record = context.record;
    const Difficulty difficulty = record.difficulty;
    const bool unhinted = record.hints == 0;
    // May be empty. The whole list below is computed whichever id is asked for, so the archive
    // condition must test this before reading it.
    const auto day = record.kind.day();
    // The time limits are strict and compare the seconds as recorded.
    const std::initializer_list<std::pair<const char16_t *, bool>> conditions {
        { u"first", true },
        { u"easy", difficulty == Difficulty::easy },
        { u"medium", difficulty == Difficulty::medium },
        { u"hard", difficulty == Difficulty::hard },
        { u"daily", record.kind.isDaily() },
        { u"trio", context.dailiesSolvedThatDay >= 3 },
        { u"streak3", context.streak >= 3 },
        { u"streak7", context.streak >= 7 },
        { u"streak30", context.streak >= 30 },
        { u"streak100", context.streak >= 100 },
        { u"clean", record.mistakes == 0 && unhinted },
        { u"alone", difficulty == Difficulty::hard && unhinted },
        { u"ink", difficulty != Difficulty::easy && !record.usedNotes && unhinted },
        { u"quick", difficulty == Difficulty::easy && record.seconds < 180 },
        { u"swift", difficulty == Difficulty::medium && record.seconds < 360 },
        { u"lightning", difficulty == Difficulty::hard && record.seconds < 600 },
        { u"ten", context.solveCount >= 10 },
        { u"fifty", context.solveCount >= 50 },
        { u"hundred", context.solveCount >= 100 },
        { u"book", record.style == core::BoardStyle::book },
        { u"pixel", record.style == core::BoardStyle::pixel },
        { u"night", record.appearance == core::Appearance::night },
        { u"archive", day && *day < record.solvedOn },
        { u"best", context.isNewBest },
    };
    // The view makes this a comparison of text with text; the ids in the list are distinct, so the
    // first match decides.
    for (const auto &[conditionId, met] : conditions)
        if (id == QStringView(conditionId))
            return met;
    return false;
}

// With a streak of 8 and streak3 owned, streak7 is added and streak3 is not. The owned set is left
// as it is: unless the caller adds the result to it, the next solve can earn the same trophies
// again.
QList<Trophy> earned(const Context &context, const QSet<QString> &owned)
{
    QList<Trophy> result;
    for (const Trophy &candidate : all())
        if (!owned.contains(candidate.id) && isMet(candidate.id, context))
            result.append(candidate);
    return result;
}

} // namespace game::Trophies
