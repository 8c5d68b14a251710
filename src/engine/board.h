#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// 81 cell values in row-major order: 0 for an empty cell, 1 to 9 for a digit.
using Grid = std::vector<int>;
// Candidate set of one cell: bit d - 1 stands for digit d; only bits 0 to 8 carry meaning.
using Mask = std::uint16_t;
// The nine cells of a row, column or box.
using Unit = std::array<int, 9>;

// Geometry of the 9 x 9 grid. Cells, rows, columns and boxes count from 0 here; texts count from 1.
// The tables are built once, on first use from any thread, and only read afterwards.
namespace Board {

inline constexpr Mask all = 511;

constexpr int row(int cell) { return cell / 9; }
constexpr int col(int cell) { return cell % 9; }
constexpr int box(int cell) { return (cell / 27) * 3 + (cell % 9) / 3; }
// The bit of a digit 1 to 9; 0 for anything else.
constexpr Mask bit(int digit) { return digit >= 1 && digit <= 9 ? Mask(1u << (digit - 1)) : 0; }

// False for a cell with itself; otherwise whether the two share a row, column or box.
bool sees(int a, int b);

const std::array<Unit, 9> &rows();
const std::array<Unit, 9> &cols();
// Box b holds its cells row-major; boxes are numbered row-major over the 3 x 3 arrangement.
const std::array<Unit, 9> &boxes();
// Rows 0-8, then columns 0-8, then boxes 0-8: the order in which finders search units.
const std::array<Unit, 27> &units();
// The 20 other cells sharing a row, column or box with each cell, ascending.
const std::array<std::array<int, 20>, 81> &peers();

// Digits whose bits are set among bits 0 to 8, ascending.
std::vector<int> digits(Mask mask);
// Set bits of the whole 16-bit mask.
int count(Mask mask);
// Lowest set bit's position + 1: the digit of a one-digit mask; 17 for 0.
int digitOfSingle(Mask mask);

// Entries that are not 0.
int clueCount(const Grid &grid);
// Exactly 81 entries, each 1 to 9, no digit twice in a unit.
bool isCompleteAndValid(const Grid &grid);
// "row N", "column N" or "box N" for the cells of a unit (N counted from 1); empty for no cells.
std::string unitName(std::span<const int> cells);

// Reads 81 numbers from text: "." and "0" are empty cells, other digits are values, everything
// else is skipped. Absent unless exactly 81 numbers were read; no sudoku rule is checked.
std::optional<Grid> parse(std::string_view text);
// The decimal form of every entry, concatenated ("0" for an empty cell).
std::string string(const Grid &grid);

} // namespace Board
} // namespace engine
