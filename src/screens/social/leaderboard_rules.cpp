/*
 * Turns the records of a daily leaderboard into what the panel shows: which day and board to ask
 * for, whether the board on screen must go first, and how places, times and totals are worded. The
 * functions keep no state, so each can be called on its own. Places, counts and totals pass
 * through shownNumber, and a value out of range becomes a dash or an empty text; times have a
 * limit of their own. boardState then chooses what the area draws, and boardRows lays out its
 * list.
 */
#include "screens/social/leaderboard_rules.h"

#include "core/calendar.h"
#include "core/clock.h"

#include <QSet>

namespace social {

namespace {

QString latin(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// What stands where a number from the service is no real one.
QString absent()
{
    return QString(QChar(0x2014));
}

} // namespace

core::Day earliestBoardDay()
{
    return core::Day(2026, 1, 1);
}

QString BoardRequest::scope() const
{
    return friendsOnly ? QStringLiteral("friends") : QStringLiteral("global");
}

QString BoardKey::text() const
{
    // The text must take in each part that operator== compares; a field added to the key but left
    // out here could change without changing the text.
    return QStringList { request.day.id(), latin(request.difficulty.rawValue()),
        request.friendsOnly ? QStringLiteral("true") : QStringLiteral("false"),
        QString::number(refreshNonce), QString::number(records), QString::number(syncRevision) }
        .join(QLatin1Char('|'));
}

engine::Difficulty initialDifficulty(const std::set<engine::Difficulty> &solvedToday)
{
    for (const engine::Difficulty difficulty : engine::Difficulty::allCases())
        if (solvedToday.count(difficulty))
            return difficulty;
    return engine::Difficulty::easy;
}

std::optional<core::Day> steppedDay(const core::Day &shown, int step, const core::Day &today)
{
    const core::Day target = shown.adding(step, core::Calendar::current());
    // Both ends can be reached. From 1 January 2026 a step of −1 gives 31 December 2025, so there
    // is no day to show.
    if (target > today || target < earliestBoardDay())
        return std::nullopt;
    return target;
}

bool clearsBoard(const std::optional<online::Leaderboard> &board, const BoardRequest &request)
{
    return !board || board->date != request.day.id()
        || board->difficulty != latin(request.difficulty.rawValue())
        || board->scope != request.scope();
}

QString dayTitle(const core::Day &shown, const core::Day &today, const QLocale &locale)
{
    return shown == today ? QStringLiteral("Today") : shown.longTitle(locale);
}

void keepAskedRows(online::Leaderboard &board)
{
    // Without this return, resize would pad a shorter board with default-made entries.
    if (board.entries.size() <= boardRowLimit)
        return;
    board.entries.resize(boardRowLimit);
    board.entries.squeeze();
}

std::optional<qint64> shownNumber(qint64 value, qint64 minimum)
{
    if (value < minimum || value > maxShownNumber)
        return std::nullopt;
    return value;
}

namespace {

// A number the service sent, or the dash when it is no number to show.
QString numberText(qint64 value, qint64 minimum = 0)
{
    // Asks whether there is a number, not whether it is nonzero, so a total of 0 is drawn as 0.
    return shownNumber(value, minimum) ? QString::number(value) : absent();
}

} // namespace

QString placeText(qint64 rank)
{
    return numberText(rank, 1);
}

QString timeText(qint64 seconds)
{
    // 360000 seconds: 359999 (99:59:59) is the last time drawn, 360000 already gives the dash.
    constexpr qint64 hundredHours = 100 * 3600;
    if (seconds < 0 || seconds >= hundredHours)
        return absent();
    return core::Clock::format(double(seconds));
}

QString rankText(qint64 rank, qint64 total)
{
    return QLatin1Char('#') + placeText(rank) + QStringLiteral(" of ") + numberText(total);
}

QString playersCaption(qint64 total)
{
    return numberText(total) + (total == 1 ? QStringLiteral(" player") : QStringLiteral(" players"))
        + QString::fromUtf16(u" \u00b7 unassisted solves on the day");
}

QString mistakesText(qint64 mistakes)
{
    const std::optional<qint64> count = shownNumber(mistakes);
    if (!count)
        return QString();
    return QString::number(*count)
        + (count == 1 ? QStringLiteral(" mistake") : QStringLiteral(" mistakes"));
}

QString joinPromptText(engine::Difficulty difficulty)
{
    return QString::fromUtf16(u"Solve today\u2019s ") + latin(difficulty.title())
        + QStringLiteral(" without hints to join this board.");
}

QString emptyBoardText(bool friendsOnly)
{
    return friendsOnly ? QStringLiteral("None of your friends have solved this one yet.")
                       : QStringLiteral("No times yet. Be the first on the board.");
}

QString boardLoadFailure()
{
    return QString::fromUtf16(u"Couldn\u2019t load the leaderboard.");
}

std::optional<QColor> medalColor(qint64 rank)
{
    switch (rank) {
    case 1:
        return QColor(224, 168, 0);
    case 2:
        return QColor(154, 166, 180);
    case 3:
        return QColor(194, 122, 69);
    default:
        return std::nullopt;
    }
}

BoardState boardState(bool loading, bool hasError, const std::optional<online::Leaderboard> &board)
{
    // A board in hand outranks both flags, so its rows stay up while a refresh runs or after it
    // fails. Without a board, loading outranks an error.
    if (loading && !board)
        return BoardState::loading;
    if (hasError && !board)
        return BoardState::error;
    if (board && !board->entries.isEmpty())
        return BoardState::rows;
    return BoardState::empty;
}

std::optional<QStringList> entryUsernames(const std::optional<online::Leaderboard> &board)
{
    // No board and a board without entries give different answers, so the arrival of an empty
    // board counts as a change.
    if (!board)
        return std::nullopt;
    QStringList usernames;
    for (const online::LeaderboardEntry &entry : board->entries)
        usernames.append(entry.username);
    return usernames;
}

QList<BoardRow> boardRows(
    const online::Leaderboard &board, const std::optional<QString> &signedInUsername)
{
    QList<BoardRow> rows;
    QSet<QString> listed;
    const QString last = board.entries.isEmpty() ? QString() : board.entries.constLast().username;
    for (const online::LeaderboardEntry &entry : board.entries) {
        const bool isMe = signedInUsername && *signedInUsername == entry.username;
        rows.append({ entry, isMe, entry.username != last, false });
        listed.insert(entry.username);
    }
    // The appended row is marked as the player's own whatever signedInUsername holds. With 50
    // entries and the player at place 73, the list has 51 rows.
    if (board.me && !listed.contains(board.me->username))
        rows.append({ *board.me, true, false, true });
    return rows;
}

} // namespace social
