/*
 * Pins the plain rules behind the leaderboard by value: the key of a board, which difficulty and
 * day to show, when a held board is dropped, the texts, the medals, the panel's state and the
 * rows. The functions are called directly with literal days, counts and boards, so no widget,
 * service or clock takes part and "today" is an argument. Table tests feed the difficulty, day
 * step and reset rules, while the others state their expectations inline. Two builders make the
 * sample boards, and the reset, state and row tests share one constant board that they copy before
 * changing.
 */
#include "screens/social/leaderboard_rules.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using core::Day;
using engine::Difficulty;
using online::Leaderboard;
using online::LeaderboardEntry;
using social::BoardKey;
using social::BoardRequest;
using social::BoardState;

// The time follows from the rank, so rows differ and stay in order: rank 1 gets 101 seconds, rank
// 73 gets 173.
LeaderboardEntry entry(qint64 rank, const QString &username, qint64 mistakes = 0)
{
    LeaderboardEntry row;
    row.rank = rank;
    row.username = username;
    row.seconds = 100 + rank;
    row.mistakes = mistakes;
    return row;
}

// A board of two rows, bob first and ann second, under a total of 3, so the total is not the row
// count. The player's own entry is left unset, and tests that need one assign it.
Leaderboard board(const QString &date, const QString &difficulty, const QString &scope)
{
    Leaderboard result;
    result.date = date;
    result.difficulty = difficulty;
    result.scope = scope;
    result.total = 3;
    result.entries = { entry(1, QStringLiteral("bob")), entry(2, QStringLiteral("ann")) };
    return result;
}

TEST(LeaderboardKey, JoinsSixPartsInPlainDecimal)
{
    // The three trailing numbers differ from each other, so swapping two of them would change the
    // text. Month and day are padded to two digits, as the next key shows with day 1 becoming
    // "01".
    const BoardKey key { { Day(2026, 3, 14), Difficulty::medium, false }, 0, 37, 5 };
    EXPECT_EQ(key.text(), QStringLiteral("2026-03-14|medium|false|0|37|5"));
    const BoardKey friends { { Day(2026, 12, 1), Difficulty::hard, true }, 12, 0, 105 };
    EXPECT_EQ(friends.text(), QStringLiteral("2026-12-01|hard|true|12|0|105"));
    EXPECT_EQ(friends.request.scope(), QStringLiteral("friends"));
    EXPECT_EQ(key.request.scope(), QStringLiteral("global"));
}

struct InitialCase
{
    // Becomes the end of the generated test's name, so it must be unique in its table and hold
    // only characters GoogleTest accepts there.
    const char *name;
    std::set<Difficulty> solved;
    Difficulty expected;
};

class LeaderboardInitialDifficulty : public testing::TestWithParam<InitialCase>
{
};

TEST_P(LeaderboardInitialDifficulty, IsTheFirstSolvedDailyOfToday)
{
    EXPECT_EQ(social::initialDifficulty(GetParam().solved), GetParam().expected);
}

// First means easy, then medium, then hard: medium and hard solved gives medium. With nothing
// solved the answer falls back to easy.
INSTANTIATE_TEST_SUITE_P(Table, LeaderboardInitialDifficulty,
    testing::Values(InitialCase { "NoneSolved", {}, Difficulty::easy },
        InitialCase { "OnlyHard", { Difficulty::hard }, Difficulty::hard },
        InitialCase {
            "MediumAndHard", { Difficulty::medium, Difficulty::hard }, Difficulty::medium },
        InitialCase {
            "All", { Difficulty::easy, Difficulty::medium, Difficulty::hard }, Difficulty::easy }),
    [](const testing::TestParamInfo<InitialCase> &info) { return std::string(info.param.name); });

struct StepCase
{
    const char *name;
    Day shown;
    int step;
    Day today;
    // Empty when the step is refused; a step out of range is not clamped to the nearest day.
    std::optional<Day> expected;
};

class LeaderboardStep : public testing::TestWithParam<StepCase>
{
};

TEST_P(LeaderboardStep, StaysBetweenTheFirstBoardDayAndToday)
{
    const StepCase &row = GetParam();
    EXPECT_EQ(social::steppedDay(row.shown, row.step, row.today), row.expected);
}

// Both ends of the range are themselves allowed: January 2 steps back to January 1, 2026, but
// January 1 goes no further, and March 13 steps on to a today of March 14, but not past it.
INSTANTIATE_TEST_SUITE_P(Table, LeaderboardStep,
    testing::Values(
        StepCase { "BackFromToday", Day(2026, 3, 14), -1, Day(2026, 3, 14), Day(2026, 3, 13) },
        StepCase { "ForwardToToday", Day(2026, 3, 13), 1, Day(2026, 3, 14), Day(2026, 3, 14) },
        StepCase { "NotPastToday", Day(2026, 3, 14), 1, Day(2026, 3, 14), std::nullopt },
        StepCase { "NotBeforeTheFirstDay", Day(2026, 1, 1), -1, Day(2026, 3, 14), std::nullopt },
        StepCase { "ToTheFirstDay", Day(2026, 1, 2), -1, Day(2026, 3, 14), Day(2026, 1, 1) },
        StepCase { "AcrossTheYear", Day(2027, 1, 1), -1, Day(2027, 2, 1), Day(2026, 12, 31) }),
    [](const testing::TestParamInfo<StepCase> &info) { return std::string(info.param.name); });

struct ResetCase
{
    const char *name;
    std::optional<Leaderboard> board;
    BoardRequest request;
    bool clears;
};

class LeaderboardReset : public testing::TestWithParam<ResetCase>
{
};

TEST_P(LeaderboardReset, KeepsOnlyTheSameBoard)
{
    EXPECT_EQ(social::clearsBoard(GetParam().board, GetParam().request), GetParam().clears);
}

const Leaderboard held
    = board(QStringLiteral("2026-03-14"), QStringLiteral("medium"), QStringLiteral("global"));

// After the matching case, each row changes one part of the request, so day, difficulty and scope
// must each be enough to clear the board. The request's friends flag is matched against the
// board's scope text, false standing for "global".
INSTANTIATE_TEST_SUITE_P(Table, LeaderboardReset,
    testing::Values(ResetCase { "NoBoard", std::nullopt,
                        { Day(2026, 3, 14), Difficulty::medium, false }, true },
        ResetCase { "SameBoard", held, { Day(2026, 3, 14), Difficulty::medium, false }, false },
        ResetCase { "OtherDay", held, { Day(2026, 3, 13), Difficulty::medium, false }, true },
        ResetCase { "OtherDifficulty", held, { Day(2026, 3, 14), Difficulty::hard, false }, true },
        ResetCase { "OtherScope", held, { Day(2026, 3, 14), Difficulty::medium, true }, true }),
    [](const testing::TestParamInfo<ResetCase> &info) { return std::string(info.param.name); });

TEST(LeaderboardTexts, FollowTheirCounts)
{
    EXPECT_EQ(social::rankText(73, 132), QStringLiteral("#73 of 132"));
    EXPECT_EQ(social::playersCaption(1),
        QString::fromUtf16(u"1 player \u00b7 unassisted solves on the day"));
    EXPECT_EQ(social::playersCaption(132),
        QString::fromUtf16(u"132 players \u00b7 unassisted solves on the day"));
    EXPECT_EQ(social::mistakesText(1), QStringLiteral("1 mistake"));
    EXPECT_EQ(social::mistakesText(3), QStringLiteral("3 mistakes"));
    EXPECT_EQ(social::joinPromptText(Difficulty::medium),
        QString::fromUtf16(u"Solve today\u2019s Medium without hints to join this board."));
    EXPECT_EQ(social::dayTitle(Day(2026, 3, 14), Day(2026, 3, 14)), QStringLiteral("Today"));
    // The locale is passed in so that the weekday and month names don't depend on the machine
    // running the test.
    EXPECT_EQ(social::dayTitle(Day(2026, 3, 13), Day(2026, 3, 14), QLocale(QLocale::English)),
        QStringLiteral("Friday, March 13"));
}

// Each formatter has its own valid range, checked on both sides of its limits. Places start at 1
// and stop at nine digits, so 0 and 1'000'000'000 both give a dash, whereas a count of 0 players
// is a real number. Negative mistakes give an empty text instead of a dash.
TEST(LeaderboardTexts, NumbersNoBoardHasShowAsADash)
{
    const QString dash = QString::fromUtf16(u"\u2014");
    EXPECT_EQ(social::rankText(-3, -7), QStringLiteral("#") + dash + QStringLiteral(" of ") + dash);
    EXPECT_EQ(social::rankText(0, 10), QStringLiteral("#") + dash + QStringLiteral(" of 10"));
    EXPECT_EQ(social::rankText(12345, 99999), QStringLiteral("#12345 of 99999"));
    EXPECT_EQ(social::placeText(std::numeric_limits<qint64>::min()), dash);
    EXPECT_EQ(social::placeText(1'000'000'000), dash);
    EXPECT_EQ(social::placeText(999'999'999), QStringLiteral("999999999"));
    EXPECT_EQ(social::playersCaption(-7),
        dash + QString::fromUtf16(u" players \u00b7 unassisted solves on the day"));
    EXPECT_EQ(social::playersCaption(0),
        QString::fromUtf16(u"0 players \u00b7 unassisted solves on the day"));
    EXPECT_EQ(social::mistakesText(-1), QString());
    EXPECT_EQ(social::timeText(754), QStringLiteral("12:34"));
    EXPECT_EQ(social::timeText(-1), dash);
    EXPECT_EQ(social::timeText(2147483647), dash); // not "596523:14:07"
    // The longest time shown: 99 * 3600 + 59 * 60 + 59 = 359999 seconds. One second more would
    // need a third hour digit and becomes a dash.
    EXPECT_EQ(social::timeText(359999), QStringLiteral("99:59:59"));
    EXPECT_EQ(social::timeText(360000), dash);
}

TEST(LeaderboardMedals, OnlyTheFirstThreePlaces)
{
    EXPECT_EQ(social::medalColor(1), QColor(224, 168, 0));
    EXPECT_EQ(social::medalColor(2), QColor(154, 166, 180));
    EXPECT_EQ(social::medalColor(3), QColor(194, 122, 69));
    EXPECT_EQ(social::medalColor(4), std::nullopt);
    // Zero is no place at all, so it must not get a medal just for being below 4.
    EXPECT_EQ(social::medalColor(0), std::nullopt);
}

TEST(LeaderboardState, LoadingThenErrorThenRowsThenEmpty)
{
    Leaderboard empty = held;
    empty.entries.clear();
    EXPECT_EQ(social::boardState(false, false, std::nullopt), BoardState::empty);
    EXPECT_EQ(social::boardState(true, false, std::nullopt), BoardState::loading);
    // Loading wins over an error, so a retry shows the loading view instead of the old error.
    EXPECT_EQ(social::boardState(true, true, std::nullopt), BoardState::loading);
    EXPECT_EQ(social::boardState(false, true, std::nullopt), BoardState::error);
    EXPECT_EQ(social::boardState(true, false, held), BoardState::rows); // a refresh keeps rows
    // The missing rows decide this, not the total, which is still 3 in this copy.
    EXPECT_EQ(social::boardState(false, false, empty), BoardState::empty);
}

TEST(LeaderboardRows, MarkTheOwnRowOrAppendIt)
{
    Leaderboard ranked = held;
    // Ann already stands second in the list, so her row is marked in place and the size stays 2.
    ranked.me = entry(2, QStringLiteral("ann"));
    QList<social::BoardRow> rows = social::boardRows(ranked, QStringLiteral("ann"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_FALSE(rows[0].isMe);
    EXPECT_TRUE(rows[0].dividerBelow);
    EXPECT_TRUE(rows[1].isMe);
    EXPECT_FALSE(rows[1].dividerBelow);
    EXPECT_FALSE(rows[1].appended);

    Leaderboard below = held;
    // Cat is not among the listed rows, so her own entry is added after them as a third row and
    // keeps its rank of 73, not its position in the list.
    below.me = entry(73, QStringLiteral("cat"), 2);
    rows = social::boardRows(below, QStringLiteral("cat"));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows[2].appended);
    EXPECT_TRUE(rows[2].isMe);
    EXPECT_EQ(rows[2].entry.rank, 73);
    // The last listed row has no divider even though the appended row follows it.
    EXPECT_FALSE(rows[1].dividerBelow);

    // Signed out nothing is marked; names compare exactly.
    for (const social::BoardRow &row : social::boardRows(held, std::nullopt))
        EXPECT_FALSE(row.isMe);
    for (const social::BoardRow &row : social::boardRows(held, QStringLiteral("Ann")))
        EXPECT_FALSE(row.isMe);
}

} // namespace
