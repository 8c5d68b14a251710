// Pointing and box claims: a digit whose places in one unit (the source) all lie in another unit
// (the target) is removed from the rest of the target. Pointing takes boxes as sources and a row
// or column as target; a box claim takes rows and columns as sources and a box as target.
#include "engine/finder_support.h"

#include <bit>

namespace engine::Grader {

using namespace support;

namespace {

constexpr Mask boxRowPlaces = 0b000000111; // positions of a box's first row; shifted by 3 per row
constexpr Mask boxColPlaces = 0b001001001; // positions of a box's first column; shifted by 1
constexpr Mask lineBoxPlaces = 0b000000111; // positions of a line inside its first box

bool inUnit(int cell, int unit)
{
    if (unit < 9)
        return Board::row(cell) == unit;
    if (unit < 18)
        return Board::col(cell) == unit - 9;
    return Board::box(cell) == unit - 18;
}

// The row, else the column, that holds every place of a box; -1 for neither.
int pointingTarget(int source, Mask places)
{
    const int box = source - 18;
    const int first = std::countr_zero(places);
    const int row = first / 3, col = first % 3;
    if ((places & Mask(boxRowPlaces << (3 * row))) == places)
        return 3 * (box / 3) + row;
    if ((places & Mask(boxColPlaces << col)) == places)
        return 9 + 3 * (box % 3) + col;
    return -1;
}

// The box that holds every place of a line; -1 when they spread over several.
int claimingTarget(int source, Mask places)
{
    const int first = std::countr_zero(places);
    if ((places & Mask(lineBoxPlaces << (3 * (first / 3)))) != places)
        return -1;
    return 18 + Board::box(Board::units()[source][first]);
}

std::string lineName(int unit)
{
    return unit < 9 ? "row " + std::to_string(unit + 1) : "column " + std::to_string(unit - 8);
}

std::pair<std::string, std::string> pointingWords(int source, int target, int digit)
{
    const std::string box = std::to_string(source - 17), d = std::to_string(digit);
    const std::string line = lineName(target);
    return { "Look at box " + box + dash + d + " only sits in " + line + ".",
        "In box " + box + ", " + d + " points along " + line + "." };
}

std::pair<std::string, std::string> claimingWords(int source, int target, int digit)
{
    const std::string box = std::to_string(target - 17), d = std::to_string(digit);
    const std::string line = lineName(source);
    return { "Look at " + line + dash + d + " only fits inside box " + box + ".",
        "In " + line + ", " + d + " is claimed by box " + box + "." };
}

// Sources are the units first to last of Board::units(), each with the digits 1 to 9 in turn.
template <typename Target, typename Words>
Outcome intersect(State &state, int first, int last, Technique technique, Explain explain,
    Target target, Words words)
{
    const PlaceTable places = placeTable(state);
    for (int source = first; source <= last; ++source) {
        for (int digit = 1; digit <= 9; ++digit) {
            const Mask at = places[digit - 1][source];
            if (bitCount(at) < 2)
                continue;
            const int into = target(source, at);
            if (into < 0)
                continue;
            const Mask b = Board::bit(digit);
            CellList affected;
            for (int cell : Board::units()[into]) {
                if (inUnit(cell, source) || state.values[cell] != 0
                    || !(state.candidates[cell] & b))
                    continue;
                state.candidates[cell] &= Mask(~b);
                if (state.candidates[cell] == 0)
                    return Outcome::contradiction();
                affected.push(cell);
            }
            if (affected.count == 0)
                continue;
            if (!explain.buildsStep())
                return Outcome::applied();
            const Unit &unit = Board::units()[source];
            CellList pattern;
            for (Mask m = at; m != 0; m &= Mask(m - 1))
                pattern.push(unit[std::countr_zero(m)]);
            auto [nudge, text]
                = explain ? words(source, into, digit) : std::pair<std::string, std::string>();
            return Outcome::found(digitStep(technique, std::move(nudge), std::move(text), unit,
                pattern.view(), affected.view(), digit, explain));
        }
    }
    return Outcome::none();
}

} // namespace

Outcome pointing(State &state, Explain explain)
{
    return intersect(state, 18, 26, Technique::pointing, explain, pointingTarget, pointingWords);
}

Outcome claiming(State &state, Explain explain)
{
    return intersect(state, 0, 17, Technique::claiming, explain, claimingTarget, claimingWords);
}

} // namespace engine::Grader
