#pragma once

#include "core/day.h"
#include "engine/difficulty.h"
#include "online/social_records.h"

#include <QColor>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>
#include <set>

namespace social {

// The first day that has a board.
core::Day earliestBoardDay();
// The most rows one board asks for; there is no paging.
constexpr int boardRowLimit = 50;

// Which board the panel shows.
struct BoardRequest
{
    core::Day day;
    engine::Difficulty difficulty = engine::Difficulty::easy;
    bool friendsOnly = false;

    // "friends" or "global", as the service names the scope.
    QString scope() const;
    bool operator==(const BoardRequest &) const = default;
};

// What the panel loads again on: the board shown, the tab's refresh counter, how many solves the
// store holds and its synchronisation counter. A change of any part loads again.
struct BoardKey
{
    BoardRequest request;
    int refreshNonce = 0;
    qsizetype records = 0;
    int syncRevision = 0;

    // "2026-03-14|medium|false|0|37|5".
    QString text() const;
    bool operator==(const BoardKey &) const = default;
};

// The difficulty the panel opens on: the first of easy, medium, hard whose daily of today is
// solved, easy when none is.
engine::Difficulty initialDifficulty(const std::set<engine::Difficulty> &solvedToday);

// The day a step of one day (−1 or +1) from shown lands on; absent when it would pass today or
// go before the first board day.
std::optional<core::Day> steppedDay(const core::Day &shown, int step, const core::Day &today);

// Whether loading request must first clear board: false only when board is that very board
// (same day, difficulty and scope), so a refresh keeps its rows on screen.
bool clearsBoard(const std::optional<online::Leaderboard> &board, const BoardRequest &request);

// "Today" for today, else the day's long title ("Monday, 14 March").
QString dayTitle(const core::Day &shown, const core::Day &today, const QLocale &locale = QLocale());

// The board as kept: at most the boardRowLimit rows it was asked for, whatever was sent.
void keepAskedRows(online::Leaderboard &board);

// The largest place, count or total drawn; anything beyond is no real board's.
constexpr qint64 maxShownNumber = 999'999'999;
// A number the service sent, when it is one to show: from minimum to maxShownNumber.
std::optional<qint64> shownNumber(qint64 value, qint64 minimum = 0);
// A place as a row draws it: "7", or "—" for a place below 1 or beyond any board.
QString placeText(qint64 rank);
// A solve time as drawn ("12:34", "1:02:03"); "—" for a negative time or one of 100 hours or more.
QString timeText(qint64 seconds);

// "#73 of 132"; a place or total that is no real one shows as "—" ("#— of 132").
QString rankText(qint64 rank, qint64 total);
// "132 players · unassisted solves on the day"; "1 player · …" for one; "— players · …" for a
// total that is no real one.
QString playersCaption(qint64 total);
// "1 mistake", "3 mistakes"; empty for a count that is no real one.
QString mistakesText(qint64 mistakes);
// "Solve today’s Medium without hints to join this board."
QString joinPromptText(engine::Difficulty difficulty);
// What an empty board says, for friends or for everyone.
QString emptyBoardText(bool friendsOnly);
// What a failed load shows when the error is no service error.
QString boardLoadFailure();

// Gold, silver and bronze for the first three places; absent for every other rank.
std::optional<QColor> medalColor(qint64 rank);

// Which of its four states the board area shows.
enum class BoardState { loading, error, rows, empty };
BoardState boardState(bool loading, bool hasError, const std::optional<online::Leaderboard> &board);
// The usernames of board's entries in order; none without a board. The board area eases to its
// new state whenever they change.
std::optional<QStringList> entryUsernames(const std::optional<online::Leaderboard> &board);

// One row of the list card, in order.
struct BoardRow
{
    online::LeaderboardEntry entry;
    bool isMe = false;
    // A thin indented line below this row; the last of the board's rows has none.
    bool dividerBelow = false;
    // The player's own row appended after the board's rows, behind a full-width line.
    bool appended = false;
};

// The rows of board: its entries in order, the signed-in player's marked (exact username), then
// the player's own entry when it is not among them.
QList<BoardRow> boardRows(
    const online::Leaderboard &board, const std::optional<QString> &signedInUsername);

} // namespace social
