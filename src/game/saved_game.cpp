/*
 * Answers questions about one game from its grids and converts the game to and from JSON. Nearly
 * all the queries go through digit(), which lays the givens over the player's values, so nothing
 * derived is stored or needs refreshing after a move. Notes are built in layers: candidates() from
 * the peers, autoCandidates() from those, and displayedNotes() from both automatic and manual
 * masks. The decoder checks sizes and ranges up front, which lets the queries index without
 * checks.
 */
#include "game/saved_game.h"

#include "game/record_checks.h"

#include "core/engine_json.h"

namespace game {

SavedGame::SavedGame(const PuzzleKind &kind, const engine::Puzzle &puzzle, const QDateTime &now)
    : id(PuzzleSeed::id(kind, puzzle.difficulty))
    , kind(kind)
    , difficulty(puzzle.difficulty)
    , givens(puzzle.givens)
    , solution(puzzle.solution)
    , autoNotesOverlay(true)
    , updatedAt(now)
{
    // Cell 40 is row 4, column 4 counted from 0 (4 * 9 + 4), the centre of the board.
    if (givens[40] == 0) {
        selected = 40;
        return;
    }
    // Row-major order makes this the topmost open cell, leftmost within its row. With 81 givens
    // the loop ends and selected stays absent.
    for (int cell = 0; cell < 81; ++cell) {
        if (givens[cell] == 0) {
            selected = cell;
            return;
        }
    }
}

engine::Grid SavedGame::board() const
{
    engine::Grid grid(81);
    for (int cell = 0; cell < 81; ++cell)
        grid[cell] = digit(cell);
    return grid;
}

std::array<int, 10> SavedGame::digitCounts() const
{
    // Each digit is used as an index, so a value outside 0-9 would write past the ten entries.
    std::array<int, 10> counts {};
    for (int cell = 0; cell < 81; ++cell)
        ++counts[digit(cell)];
    return counts;
}

int SavedGame::filledCount() const
{
    // Wrong digits and givens count as filled: 30 givens and 5 placed digits leave 46 empty cells,
    // so the result is 35.
    return 81 - digitCounts()[0];
}

double SavedGame::progress() const
{
    int open = 0;
    int filled = 0;
    for (int cell = 0; cell < 81; ++cell) {
        if (isGiven(cell))
            continue;
        // Givens are left out of both counts, so a new game starts at 0 however many clues it has.
        // With 51 open cells and 17 filled the result is 17 / 51, about 0.33.
        ++open;
        if (values[cell] != 0)
            ++filled;
    }
    return open == 0 ? 1.0 : double(filled) / double(open);
}

bool SavedGame::conflicts(int cell) const
{
    // An empty cell must leave early, otherwise its 0 would match the 0 of any empty peer.
    const int shown = digit(cell);
    if (shown == 0)
        return false;
    for (int peer : engine::Board::peers()[cell])
        if (digit(peer) == shown)
            return true;
    return false;
}

bool SavedGame::isWrong(int cell) const
{
    // This compares with the solution, not with the peers: a digit can be wrong without
    // conflicting, and a right one can conflict with a misplaced peer.
    return !isGiven(cell) && values[cell] != 0 && values[cell] != solution[cell];
}

bool SavedGame::isSolved() const
{
    // Compares the grids themselves and ignores the completed flag; an empty cell shows 0, which
    // no decoded solution contains, so an unfinished board fails.
    for (int cell = 0; cell < 81; ++cell)
        if (digit(cell) != solution[cell])
            return false;
    return true;
}

engine::Mask SavedGame::candidates(int cell) const
{
    if (digit(cell) != 0)
        return 0;
    engine::Mask seen = 0;
    // Peers count with whatever they show, so a wrongly placed digit also removes a candidate.
    for (int peer : engine::Board::peers()[cell])
        seen |= engine::Board::bit(digit(peer));
    // The complement sets bits above the nine digit bits as well; masking with all drops them.
    return engine::Mask(~seen & engine::Board::all);
}

engine::Mask SavedGame::autoCandidates(int cell) const
{
    const engine::Mask mask = candidates(cell);
    // The count is taken before hidden candidates are removed, so a cell with two candidates, one
    // of them switched off, still displays the other.
    return engine::Board::count(mask) >= 2 ? mask : engine::Mask(0);
}

engine::Mask SavedGame::displayedNotes(int cell) const
{
    if (digit(cell) != 0)
        return 0;
    if (!autoNotes)
        return notes[cell];
    engine::Mask automatic = autoCandidates(cell);
    // Hiding affects the automatic layer alone. With automatic 2, 5, 7, hidden 5 and a manual note
    // 5, the cell still shows 2, 5 and 7.
    if (autoNotesHidden)
        automatic &= engine::Mask(~(*autoNotesHidden)[cell]);
    return automatic | notes[cell];
}

} // namespace game

namespace core {

namespace {

QJsonArray masksJson(const std::vector<engine::Mask> &masks)
{
    QJsonArray array;
    for (engine::Mask mask : masks)
        array.append(int(mask));
    return array;
}

engine::Grid solutionValue(const QJsonValue &json)
{
    // gridValue() accepts 0 for an empty cell, so the solution needs this second pass to require
    // 1-9.
    engine::Grid grid = gridValue(json);
    for (int digit : grid)
        if (digit == 0)
            throw DecodeError(QStringLiteral("a solution has no empty cells"));
    return grid;
}

} // namespace

QJsonValue JsonCodec<game::SavedGame>::encode(const game::SavedGame &game)
{
    QJsonObject object {
        { QStringLiteral("id"), game.id },
        { QStringLiteral("kind"), toJson(game.kind) },
        { QStringLiteral("difficulty"), toJson(game.difficulty) },
        { QStringLiteral("givens"), gridJson(game.givens) },
        { QStringLiteral("solution"), gridJson(game.solution) },
        { QStringLiteral("values"), gridJson(game.values) },
        { QStringLiteral("notes"), masksJson(game.notes) },
        { QStringLiteral("elapsed"), game.elapsed },
        { QStringLiteral("mistakes"), game.mistakes },
        { QStringLiteral("hintsUsed"), game.hintsUsed },
        { QStringLiteral("usedNotes"), game.usedNotes },
        { QStringLiteral("autoNotes"), game.autoNotes },
        { QStringLiteral("completed"), game.completed },
        { QStringLiteral("history"), toJson(game.history) },
        { QStringLiteral("updatedAt"), toJson(game.updatedAt) },
    };
    // An absent mask list leaves the key out, so absent and present-but-all-zero stay distinct
    // after a round trip.
    if (game.autoNotesHidden)
        object.insert(QStringLiteral("autoNotesHidden"), masksJson(*game.autoNotesHidden));
    insertOptional(object, u"autoNotesOverlay", game.autoNotesOverlay);
    insertOptional(object, u"selected", game.selected);
    return object;
}

game::SavedGame JsonCodec<game::SavedGame>::decode(const QJsonValue &json)
{
    using namespace game::checks;
    const QJsonObject object = objectValue(json);
    // Starts from the empty game and fills it field by field; a DecodeError from any reader
    // abandons the whole object, so no half-read game is returned.
    game::SavedGame game;
    game.id = requireString(object, u"id");
    game.kind = requireField<game::PuzzleKind>(object, u"kind");
    game.difficulty = requireField<engine::Difficulty>(object, u"difficulty");
    game.givens = readRequired(object, u"givens", gridValue);
    game.solution = readRequired(object, u"solution", solutionValue);
    game.values = readRequired(object, u"values", gridValue);
    game.notes = readRequired(object, u"notes", maskGridValue);
    game.autoNotesHidden
        = readOptional<std::vector<engine::Mask>>(object, u"autoNotesHidden", maskGridValue);
    // A missing flag stays absent instead of becoming false, because older games are recognised by
    // its absence.
    game.autoNotesOverlay = optionalBool(object, u"autoNotesOverlay");
    game.elapsed = readRequired(object, u"elapsed", secondsValue);
    game.mistakes = readRequired(object, u"mistakes", countValue);
    game.hintsUsed = readRequired(object, u"hintsUsed", countValue);
    game.usedNotes = requireBool(object, u"usedNotes");
    game.autoNotes = requireBool(object, u"autoNotes");
    game.completed = requireBool(object, u"completed");
    game.history = requireField<std::vector<game::Move>>(object, u"history");
    game.selected = readOptional<int>(object, u"selected", cellValue);
    game.updatedAt = requireDate(object, u"updatedAt");
    return game;
}

} // namespace core
