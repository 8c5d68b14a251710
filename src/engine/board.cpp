/*
 * Builds the lookup tables of the 9 x 9 grid and offers the basic operations on candidate masks
 * and whole grids. Rows, columns and boxes are computed first and joined into the list of 27
 * units, which the validity check walks; the peers come straight from the pairwise test in sees().
 * Text conversion goes both ways between a grid and its digits.
 */
#include "engine/board.h"

#include <bit>

namespace engine::Board {

namespace {

std::array<Unit, 9> buildRows()
{
    std::array<Unit, 9> rows {};
    for (int r = 0; r < 9; ++r)
        for (int i = 0; i < 9; ++i)
            rows[r][i] = 9 * r + i;
    return rows;
}

std::array<Unit, 9> buildCols()
{
    std::array<Unit, 9> cols {};
    for (int c = 0; c < 9; ++c)
        for (int i = 0; i < 9; ++i)
            cols[c][i] = c + 9 * i;
    return cols;
}

std::array<Unit, 9> buildBoxes()
{
    std::array<Unit, 9> boxes {};
    for (int b = 0; b < 9; ++b) {
        // The top left cell of the box: box 5 gives 27 * 1 + 3 * 2 = 33, which is row 3, column 6.
        // Its entry 4 is then 33 + 9 + 1 = 43, the centre of that box.
        const int start = 27 * (b / 3) + 3 * (b % 3);
        for (int i = 0; i < 9; ++i)
            boxes[b][i] = start + 9 * (i / 3) + i % 3;
    }
    return boxes;
}

std::array<Unit, 27> buildUnits()
{
    std::array<Unit, 27> units {};
    for (int i = 0; i < 9; ++i) {
        units[i] = rows()[i];
        units[9 + i] = cols()[i];
        units[18 + i] = boxes()[i];
    }
    return units;
}

std::array<std::array<int, 20>, 81> buildPeers()
{
    std::array<std::array<int, 20>, 81> peers {};
    for (int cell = 0; cell < 81; ++cell) {
        // Ends at 20 for each cell, filling the inner array exactly: 8 others in the row, 8 in the
        // column and the 4 of the box that lie in neither.
        int n = 0;
        for (int other = 0; other < 81; ++other)
            if (sees(cell, other))
                peers[cell][n++] = other;
    }
    return peers;
}

} // namespace

// Function-local statics: the first caller builds each table, concurrent callers wait for it.
const std::array<Unit, 9> &rows()
{
    static const auto table = buildRows();
    return table;
}

const std::array<Unit, 9> &cols()
{
    static const auto table = buildCols();
    return table;
}

const std::array<Unit, 9> &boxes()
{
    static const auto table = buildBoxes();
    return table;
}

const std::array<Unit, 27> &units()
{
    static const auto table = buildUnits();
    return table;
}

const std::array<std::array<int, 20>, 81> &peers()
{
    static const auto table = buildPeers();
    return table;
}

bool sees(int a, int b)
{
    if (a == b)
        return false;
    return row(a) == row(b) || col(a) == col(b) || box(a) == box(b);
}

std::vector<int> digits(Mask mask)
{
    std::vector<int> result;
    for (int d = 1; d <= 9; ++d)
        if (mask & bit(d))
            result.push_back(d);
    return result;
}

int count(Mask mask)
{
    return std::popcount(mask);
}

int digitOfSingle(Mask mask)
{
    // Mask 16 has its lowest set bit at position 4, which gives digit 5. With several bits set,
    // the higher ones are ignored.
    return std::countr_zero(mask) + 1;
}

int clueCount(const Grid &grid)
{
    int n = 0;
    for (int value : grid)
        if (value != 0)
            ++n;
    return n;
}

bool isCompleteAndValid(const Grid &grid)
{
    // Must come before the loop, which indexes cells up to 80.
    if (grid.size() != 81)
        return false;
    for (const Unit &unit : units()) {
        Mask seen = 0;
        for (int cell : unit) {
            const int value = grid[cell];
            // The range test is needed besides the mask, because bit() gives 0 for other values
            // and a repeat of them would go unnoticed. Nine cells without a repeat then hold all
            // nine digits.
            if (value < 1 || value > 9 || (seen & bit(value)))
                return false;
            seen |= bit(value);
        }
    }
    return true;
}

std::string unitName(std::span<const int> cells)
{
    if (cells.empty())
        return {};
    const int first = cells.front();
    bool sameRow = true;
    bool sameCol = true;
    for (int cell : cells) {
        sameRow = sameRow && row(cell) == row(first);
        sameCol = sameCol && col(cell) == col(first);
    }
    if (sameRow)
        return "row " + std::to_string(row(first) + 1);
    if (sameCol)
        return "column " + std::to_string(col(first) + 1);
    // The box is read from the first cell alone, so the cells must really belong to one unit.
    // Cells of a box that also share a row or column are named by that line instead.
    return "box " + std::to_string(box(first) + 1);
}

std::optional<Grid> parse(std::string_view text)
{
    // Only ASCII digits and "." are numbers here; every other character, including each byte
    // of a multi-byte UTF-8 sequence, is a separator.
    Grid grid;
    grid.reserve(81);
    for (char ch : text) {
        if (ch == '.')
            grid.push_back(0);
        else if (ch >= '0' && ch <= '9')
            grid.push_back(ch - '0');
        else
            continue;
        // Stops at the 82nd number, so the grid never grows further however long the text is.
        if (grid.size() > 81)
            return std::nullopt;
    }
    if (grid.size() != 81)
        return std::nullopt;
    return grid;
}

std::string string(const Grid &grid)
{
    // For 81 entries of 0 to 9, parse() turns this text back into the same grid; a larger entry
    // would take more than one character.
    std::string text;
    text.reserve(grid.size());
    for (int value : grid)
        text += std::to_string(value);
    return text;
}

} // namespace engine::Board
