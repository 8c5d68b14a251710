/*
 * Reads and writes the trophy dates and practice counters as one JSON object, refusing counters
 * outside their range.
 */
#include "game/sudoku_meta.h"

namespace core {

QJsonValue JsonCodec<game::SudokuMeta>::encode(const game::SudokuMeta &meta)
{
    return QJsonObject {
        { QStringLiteral("nextPractice"), toJson(meta.nextPractice) },
        { QStringLiteral("trophies"), toJson(meta.trophies) },
    };
}

game::SudokuMeta JsonCodec<game::SudokuMeta>::decode(const QJsonValue &json)
{
    const QJsonObject object = objectValue(json);
    game::SudokuMeta meta;
    meta.trophies = requireField<QMap<QString, QDateTime>>(object, u"trophies");
    meta.nextPractice = requireField<QMap<QString, int>>(object, u"nextPractice");
    // The upper bound is inclusive, unlike that of a puzzle's own number: a counter at 1000000000
    // means every number has been handed out. One bad counter fails the whole object, trophies
    // included.
    for (auto it = meta.nextPractice.cbegin(); it != meta.nextPractice.cend(); ++it)
        if (it.value() < 1 || it.value() > game::maxPracticeNumber)
            throw DecodeError(QStringLiteral("practice counter %1 out of range").arg(it.value()),
                QStringLiteral("nextPractice"));
    return meta;
}

} // namespace core
