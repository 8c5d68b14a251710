/*
 * Converts grids and puzzles to and from JSON. Encoding writes the values as they are, while
 * decoding checks the size and cell range of both grids and throws a DecodeError at the first
 * value that does not fit, so no partly filled puzzle is returned.
 */
#include "core/engine_json.h"

namespace core {

QJsonArray gridJson(const engine::Grid &grid)
{
    QJsonArray array;
    for (int value : grid)
        array.append(value);
    return array;
}

engine::Grid gridValue(const QJsonValue &json)
{
    const QJsonArray array = arrayValue(json);
    // Checked before any cell is read, so a grid that is returned has exactly 81 entries.
    if (array.size() != 81)
        throw DecodeError(QStringLiteral("a grid needs 81 cells, found %1").arg(array.size()));
    engine::Grid grid;
    grid.reserve(81);
    for (const QJsonValue &cell : array) {
        const int value = intValue(cell);
        // 0 is accepted as well as the digits 1 to 9, in the solution as in the givens, since both
        // use this reader.
        if (value < 0 || value > 9)
            throw DecodeError(QStringLiteral("cell value %1 out of range").arg(value));
        grid.push_back(value);
    }
    return grid;
}

QJsonValue JsonCodec<engine::Puzzle>::encode(const engine::Puzzle &puzzle)
{
    QJsonObject object {
        { QStringLiteral("givens"), gridJson(puzzle.givens) },
        { QStringLiteral("solution"), gridJson(puzzle.solution) },
        { QStringLiteral("difficulty"), toJson(puzzle.difficulty) },
        { QStringLiteral("seed"), QString::fromStdString(puzzle.seed) },
    };
    // Added apart from the others because the key is left out when there is no value.
    insertOptional(object, u"hardest", puzzle.hardest);
    return object;
}

engine::Puzzle JsonCodec<engine::Puzzle>::decode(const QJsonValue &json)
{
    const QJsonObject object = objectValue(json);
    engine::Puzzle puzzle;
    puzzle.givens = readRequired(object, u"givens", gridValue);
    puzzle.solution = readRequired(object, u"solution", gridValue);
    puzzle.difficulty = requireField<engine::Difficulty>(object, u"difficulty");
    puzzle.hardest = optionalField<engine::Technique>(object, u"hardest");
    puzzle.seed = requireString(object, u"seed").toStdString();
    return puzzle;
}

} // namespace core
