/*
 * Stores a finished solve as a flat JSON object and reads it back, with the two functions using
 * the same eleven keys. Numbers pass the range checks shared with saved games, and the first field
 * that fails throws, so a record is read whole or not at all.
 */
#include "game/solve_record.h"

#include "game/record_checks.h"

namespace core {

QJsonValue JsonCodec<game::SolveRecord>::encode(const game::SolveRecord &record)
{
    // A key renamed here must be renamed in decode() too, and records already stored under the old
    // key would then fail to load.
    return QJsonObject {
        { QStringLiteral("id"), record.id },
        { QStringLiteral("kind"), toJson(record.kind) },
        { QStringLiteral("difficulty"), toJson(record.difficulty) },
        { QStringLiteral("seconds"), record.seconds },
        { QStringLiteral("mistakes"), record.mistakes },
        { QStringLiteral("hints"), record.hints },
        { QStringLiteral("usedNotes"), record.usedNotes },
        { QStringLiteral("solvedOn"), toJson(record.solvedOn) },
        { QStringLiteral("finishedAt"), toJson(record.finishedAt) },
        { QStringLiteral("style"), toJson(record.style) },
        { QStringLiteral("appearance"), toJson(record.appearance) },
    };
}

game::SolveRecord JsonCodec<game::SolveRecord>::decode(const QJsonValue &json)
{
    using namespace game::checks;
    const QJsonObject object = objectValue(json);
    game::SolveRecord record;
    record.id = requireString(object, u"id");
    record.kind = requireField<game::PuzzleKind>(object, u"kind");
    record.difficulty = requireField<engine::Difficulty>(object, u"difficulty");
    record.seconds = readRequired(object, u"seconds", secondsValue);
    record.mistakes = readRequired(object, u"mistakes", countValue);
    record.hints = readRequired(object, u"hints", countValue);
    record.usedNotes = requireBool(object, u"usedNotes");
    // The day is stored beside the finish time and not recomputed from it, since countsForStreak()
    // compares this exact day with the daily's own.
    record.solvedOn = requireField<Day>(object, u"solvedOn");
    record.finishedAt = requireDate(object, u"finishedAt");
    record.style = requireField<BoardStyle>(object, u"style");
    record.appearance = requireField<Appearance>(object, u"appearance");
    return record;
}

} // namespace core
