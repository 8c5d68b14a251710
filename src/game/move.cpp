/*
 * Converts moves and their cell snapshots to JSON and back. Encoding writes the fields as they
 * stand; decoding passes each snapshot field through a check from game::checks.
 */
#include "game/move.h"

#include "game/record_checks.h"

namespace core {

QJsonValue JsonCodec<game::CellSnapshot>::encode(const game::CellSnapshot &snapshot)
{
    QJsonObject object {
        { QStringLiteral("index"), snapshot.index },
        { QStringLiteral("value"), snapshot.value },
        { QStringLiteral("notes"), int(snapshot.notes) },
    };
    // Leaving the key out keeps absent apart from 0: on restore, absent leaves the hidden
    // candidates alone, while 0 clears them.
    if (snapshot.autoHidden)
        object.insert(QStringLiteral("autoHidden"), int(*snapshot.autoHidden));
    return object;
}

game::CellSnapshot JsonCodec<game::CellSnapshot>::decode(const QJsonValue &json)
{
    const QJsonObject object = objectValue(json);
    game::CellSnapshot snapshot;
    snapshot.index = readRequired(object, u"index", game::checks::cellValue);
    snapshot.value = readRequired(object, u"value", game::checks::digitValue);
    snapshot.notes = readRequired(object, u"notes", game::checks::maskValue);
    // Read as optional, so a snapshot without the key decodes to an absent mask and not to 0.
    snapshot.autoHidden
        = readOptional<engine::Mask>(object, u"autoHidden", game::checks::maskValue);
    return snapshot;
}

QJsonValue JsonCodec<game::Move>::encode(const game::Move &move)
{
    return QJsonObject { { QStringLiteral("cells"), toJson(move.cells) } };
}

game::Move JsonCodec<game::Move>::decode(const QJsonValue &json)
{
    return game::Move { requireField<std::vector<game::CellSnapshot>>(
        objectValue(json), u"cells") };
}

} // namespace core
