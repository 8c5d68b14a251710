#pragma once

#include "core/json_codec.h"

#include <QString>

#include <optional>

namespace online {

// One solved daily as sent to the service and kept in the pending queue. Every field is written.
struct ScoreSubmission
{
    QString date; // the daily's day, "yyyy-mm-dd"
    QString difficulty; // "easy", "medium" or "hard"; decoding takes no other text
    qint64 seconds = 0; // whole seconds, the fraction dropped
    qint64 mistakes = 0;
    qint64 hints = 0;
    QString grid; // the finished grid, 81 digits row by row
    QString solvedOn; // the day of the solve, "yyyy-mm-dd"

    // Texts compare as canonically equivalent Unicode, case-sensitively.
    bool operator==(const ScoreSubmission &other) const;
};

// Equal submissions (by operator==) hash alike.
size_t qHash(const ScoreSubmission &score, size_t seed = 0);

// The service's answer to a posted score. The player's place is shown only when ranked with both
// rank and total present.
struct ScoreResult
{
    bool ranked = false;
    std::optional<qint64> rank;
    std::optional<qint64> total;
    std::optional<qint64> best; // passed on as the service sent it

    bool operator==(const ScoreResult &) const = default;
};

} // namespace online

// Every key required; "difficulty" one of the game's three, "seconds", "mistakes" and "hints"
// whole numbers of 0 or more.
template <> struct core::JsonCodec<online::ScoreSubmission>
{
    static QJsonValue encode(const online::ScoreSubmission &score);
    static online::ScoreSubmission decode(const QJsonValue &json);
};

template <> struct core::JsonCodec<online::ScoreResult>
{
    static QJsonValue encode(const online::ScoreResult &result);
    static online::ScoreResult decode(const QJsonValue &json);
};
