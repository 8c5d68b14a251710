#include "online/score_submission.h"

#include "online/canonical_text.h"

#include "engine/difficulty.h"

#include <QHashFunctions>

using namespace core;
using online::ScoreResult;
using online::ScoreSubmission;

bool ScoreSubmission::operator==(const ScoreSubmission &other) const
{
    return online::canonicallyEqual(date, other.date)
        && online::canonicallyEqual(difficulty, other.difficulty) && seconds == other.seconds
        && mistakes == other.mistakes && hints == other.hints
        && online::canonicallyEqual(grid, other.grid)
        && online::canonicallyEqual(solvedOn, other.solvedOn);
}

size_t online::qHash(const ScoreSubmission &score, size_t seed)
{
    // The form equality compares by, so canonically equivalent texts hash alike.
    const auto text
        = [](const QString &value) { return value.normalized(QString::NormalizationForm_D); };
    return qHashMulti(seed, text(score.date), text(score.difficulty), score.seconds, score.mistakes,
        score.hints, text(score.grid), text(score.solvedOn));
}

QJsonValue JsonCodec<ScoreSubmission>::encode(const ScoreSubmission &score)
{
    return QJsonObject { { QStringLiteral("date"), score.date },
        { QStringLiteral("difficulty"), score.difficulty },
        { QStringLiteral("seconds"), score.seconds },
        { QStringLiteral("mistakes"), score.mistakes }, { QStringLiteral("hints"), score.hints },
        { QStringLiteral("grid"), score.grid }, { QStringLiteral("solvedOn"), score.solvedOn } };
}

namespace {

// A queued score's time or count: a whole number of 0 or more. A score read back with less would
// count as better than any real one of its day and take its place in the queue.
qint64 countValue(const QJsonObject &object, const QString &key)
{
    const qint64 value = requireInt64(object, key);
    if (value < 0)
        throw DecodeError(QStringLiteral("%1 is negative").arg(value), key);
    return value;
}

} // namespace

ScoreSubmission JsonCodec<ScoreSubmission>::decode(const QJsonValue &json)
{
    const QJsonObject object = objectValue(json);
    // A difficulty the game does not have fails the whole record: no such score was ever made.
    return { requireString(object, u"date"),
        rawText(requireField<engine::Difficulty>(object, u"difficulty").rawValue()),
        countValue(object, QStringLiteral("seconds")),
        countValue(object, QStringLiteral("mistakes")), countValue(object, QStringLiteral("hints")),
        requireString(object, u"grid"), requireString(object, u"solvedOn") };
}

QJsonValue JsonCodec<ScoreResult>::encode(const ScoreResult &result)
{
    QJsonObject object { { QStringLiteral("ranked"), result.ranked } };
    insertOptional(object, u"rank", result.rank);
    insertOptional(object, u"total", result.total);
    insertOptional(object, u"best", result.best);
    return object;
}

ScoreResult JsonCodec<ScoreResult>::decode(const QJsonValue &json)
{
    const QJsonObject object = objectValue(json);
    return { requireBool(object, u"ranked"), optionalInt64(object, u"rank"),
        optionalInt64(object, u"total"), optionalInt64(object, u"best") };
}
