// Solution counter on bit boards. For every digit the cells where it may still go are kept as
// three bands of 27 bits (rows 0-2, 3-5, 6-8; bit 9 × (row % 3) + column). A placed digit keeps
// its own cell, so each row, column and box holds every digit at least once until a
// contradiction. Each node of the search narrows the boards to a fixed point with sound
// deductions only, so the count of solutions never changes:
//  - naked singles: a cell with one candidate, found for a whole band at once by adding up the
//    nine digits' bits with bitwise counters;
//  - hidden singles: a row where a digit has one place left (a box or column with one place
//    comes down to such a row through locking);
//  - locked candidates: a digit whose places in a line lie in one box leaves the rest of that
//    box, and one whose places in a box lie on one line leaves the rest of that line;
// and then branches on an open cell with the fewest candidates, lowest digit first. Only the
// places that changed since the last look go through the unit rules again.
#include "engine/solver.h"

#include <array>
#include <bit>
#include <cstdint>

namespace engine::Solver {

namespace {

using Bits = std::uint32_t; // 27 cells of a band, or 9 of a row or column

constexpr Bits allBand = (1u << 27) - 1;
constexpr Bits boxColumns = 0b000000111'000000111'000000111; // the first box of a band

constexpr bool isSingle(Bits bits)
{
    return bits != 0 && (bits & (bits - 1)) == 0;
}

// The 9 columns of a row spread over the three rows of a band.
constexpr Bits columnsInBand(Bits columns)
{
    return columns | columns << 9 | columns << 18;
}

// The columns that hold a bit in any row of a band.
constexpr Bits columnsOf(Bits band)
{
    return (band | band >> 9 | band >> 18) & 511;
}

// A digit's places where a band's three lines (its rows, or a stack's columns) cross its three
// boxes, as a 3 x 3 matrix: bit 3 × line + box. The rule that narrows it is the same either way
// round, so a matrix of boxes by lines gives the mirror image of its answer.
//
// lockedSegments[m]: what remains of m once every line with places in one box only clears that
// box's other lines, and every box with places on one line only clears that line's other boxes,
// repeated until nothing changes; 0 when a line or box is left without places.
constexpr auto lockedSegments = [] {
    std::array<std::uint16_t, 512> table {};
    for (int m = 0; m < 512; ++m) {
        unsigned cur = unsigned(m);
        for (unsigned before = 0; before != cur;) {
            before = cur;
            for (int line = 0; line < 3; ++line) {
                const unsigned boxes = (cur >> (3 * line)) & 7;
                if (isSingle(boxes))
                    for (int other = 0; other < 3; ++other)
                        if (other != line)
                            cur &= ~(boxes << (3 * other));
            }
            for (int box = 0; box < 3; ++box) {
                const unsigned lines = (cur >> box) & 0b001001001;
                if (isSingle(lines)) {
                    const int line = std::countr_zero(lines) / 3;
                    cur &= ~((7u << (3 * line)) & ~(1u << (3 * line + box)));
                }
            }
        }
        bool empty = false;
        for (int k = 0; k < 3; ++k)
            empty = empty || ((cur >> (3 * k)) & 7) == 0 || ((cur >> k) & 0b001001001) == 0;
        table[m] = std::uint16_t(empty ? 0 : cur);
    }
    return table;
}();

// The boxes (bits 0-2) in which a row's 9 columns have a bit.
constexpr auto boxesOfRow = [] {
    std::array<std::uint8_t, 512> table {};
    for (int columns = 0; columns < 512; ++columns)
        for (int box = 0; box < 3; ++box)
            if ((columns >> (3 * box)) & 7)
                table[columns] |= std::uint8_t(1u << box);
    return table;
}();

// table[m]: the union of part(k) over the set bits k of m.
template <std::size_t size, typename Part> constexpr std::array<Bits, size> unionTable(Part part)
{
    std::array<Bits, size> table {};
    for (std::size_t m = 0; m < size; ++m)
        for (int k = 0; (std::size_t(1) << k) < size; ++k)
            if ((m >> k) & 1)
                table[m] |= part(k);
    return table;
}

// The band cells of a row-by-box matrix: segment 3 × row + box is three cells of that row.
constexpr auto segmentCells = unionTable<512>(
    [](int segment) { return Bits(7) << (9 * (segment / 3) + 3 * (segment % 3)); });
// The band cells of the rows, or of the boxes, whose bits (0-2) are set.
constexpr auto rowCells = unionTable<8>([](int row) { return Bits(511) << (9 * row); });
constexpr auto boxCells = unionTable<8>([](int box) { return boxColumns << (3 * box); });

// Per cell: its band, its bit in the band, its column, the other cells of its row and box, and
// its units as bits (row, then 9 + column, then 18 + box).
struct CellPlace
{
    std::uint8_t band;
    std::uint8_t column;
    Bits bit;
    Bits rowAndBox;
    std::uint32_t units;
};

constexpr auto cellPlaces = [] {
    std::array<CellPlace, 81> table {};
    for (int cell = 0; cell < 81; ++cell) {
        const int row = cell / 9 % 3, column = cell % 9, stack = column / 3;
        const Bits box = boxColumns << (3 * stack);
        const Bits line = Bits(511) << (9 * row);
        const Bits bit = 1u << (9 * row + column);
        const std::uint32_t units
            = 1u << (cell / 9) | 1u << (9 + column) | 1u << (18 + 3 * (cell / 27) + stack);
        table[cell]
            = { std::uint8_t(cell / 27), std::uint8_t(column), bit, (box | line) & ~bit, units };
    }
    return table;
}();

int cellAt(int band, Bits bit)
{
    return 27 * band + std::countr_zero(bit);
}

struct Node
{
    std::array<std::array<Bits, 3>, 9> places; // [digit - 1][band]
    std::array<Bits, 3> open; // cells not yet placed
    // Bit 3 × digit + band: places that changed since the unit rules last looked at them.
    Bits changed;
};

// Keeps only the places of digit (0-8) in band that keep allows.
void narrow(Node &node, int digit, int band, Bits keep)
{
    Bits &places = node.places[digit][band];
    node.changed |= Bits((places & ~keep) != 0) << (3 * digit + band);
    places &= keep;
}

// Fixes digit (0-8) at a cell that allows no other digit: the digit keeps the cell and leaves
// the rest of the cell's row, box and column.
void fix(Node &node, int digit, const CellPlace &at)
{
    auto &own = node.places[digit];
    node.open[at.band] &= ~at.bit;
    const Bits column = columnsInBand(1u << at.column);
    for (int band = 0; band < 3; ++band) {
        const Bits gone = band == at.band ? at.rowAndBox : column;
        node.changed |= Bits((own[band] & gone) != 0) << (3 * digit + band);
        own[band] &= ~gone;
    }
}

// Fixes digit (0-8) at cell; does nothing when the cell is placed or has lost the digit. The
// checks for contradictions come with the next round of propagation.
void place(Node &node, int digit, int cell)
{
    const CellPlace &at = cellPlaces[cell];
    if (!(node.open[at.band] & at.bit) || !(node.places[digit][at.band] & at.bit))
        return;
    // The other digits leave the cell; their changes are gathered in a register, one store
    // instead of a chain through memory.
    Bits changed = 0;
    for (int d = 0; d < 9; ++d) {
        Bits &places = node.places[d][at.band];
        changed |= Bits(d != digit && (places & at.bit) != 0) << (3 * d + at.band);
        places &= d == digit ? allBand : ~at.bit;
    }
    node.changed |= changed;
    fix(node, digit, at);
}

// Cells of a band with at least one, two and three candidates, and for a cell with one
// candidate, its digit (0-8) in binary: bit k of the digit in word k.
struct Tally
{
    Bits one = 0, two = 0, three = 0;
    std::array<Bits, 4> digitBits {};

    int digitAt(Bits bit) const
    {
        int digit = 0;
        for (int k = 0; k < 4; ++k)
            digit |= int((digitBits[k] & bit) != 0) << k;
        return digit;
    }
};

Tally tally(const Node &node, int band)
{
    Tally t;
    for (int d = 0; d < 9; ++d) {
        const Bits m = node.places[d][band];
        t.three |= t.two & m;
        t.two |= t.one & m;
        t.one |= m;
        for (int k = 0; k < 4; ++k)
            t.digitBits[k] |= m & -Bits((d >> k) & 1);
    }
    return t;
}

enum class Round { stuck, progress, contradiction };

Round nakedSingles(Node &node)
{
    Round round = Round::stuck;
    for (int band = 0; band < 3; ++band) {
        const Tally t = tally(node, band);
        const Bits open = node.open[band];
        if (open & ~t.one)
            return Round::contradiction;
        for (Bits singles = open & ~t.two; singles != 0; singles &= singles - 1) {
            const Bits bit = singles & -singles;
            const int digit = t.digitAt(bit);
            // An earlier placement of this round took the cell's last candidate.
            if (!(node.places[digit][band] & bit))
                return Round::contradiction;
            fix(node, digit, cellPlaces[cellAt(band, bit)]);
            round = Round::progress;
        }
    }
    return round;
}

// The unit rules for one digit over the bands whose places changed: a row with one place left
// takes the digit there, and locked candidates narrow rows and columns against boxes. A box or
// column with one place needs no test of its own: locking confines it to one row of its box,
// and the row then has one place.
class DigitRules
{
public:
    DigitRules(Node &node, int digit)
        : m_node(node)
        , m_digit(digit)
        , m_places(node.places[digit])
    { }

    // False on a contradiction: a row, column or box without a place for the digit.
    bool run(Bits bands)
    {
        for (int band = 0; band < 3; ++band) {
            if ((bands >> band) & 1) {
                if (!lockRows(band))
                    return false;
                placeRowSingles(band);
            }
        }
        return lockColumns();
    }

private:
    // Rows against boxes inside a band.
    bool lockRows(int band)
    {
        const Bits m = m_places[band];
        const unsigned matrix = boxesOfRow[m & 511] | boxesOfRow[(m >> 9) & 511] << 3
            | boxesOfRow[(m >> 18) & 511] << 6;
        const unsigned locked = lockedSegments[matrix];
        if (locked != matrix)
            narrow(m_node, m_digit, band, segmentCells[locked]);
        return locked != 0;
    }

    void placeRowSingles(int band)
    {
        for (int row = 0; row < 3; ++row) {
            const Bits at = m_places[band] & (Bits(511) << (9 * row));
            if (isSingle(at) && (m_node.open[band] & at))
                place(m_node, m_digit, cellAt(band, at));
        }
    }

    // Columns against boxes inside each stack. The matrix is bands by the stack's columns
    // (bit 3 × band + column), the mirror image of the rows' one.
    bool lockColumns()
    {
        const std::array<Bits, 3> columns { columnsOf(m_places[0]), columnsOf(m_places[1]),
            columnsOf(m_places[2]) };
        for (int stack = 0; stack < 3; ++stack) {
            unsigned matrix = 0;
            for (int band = 0; band < 3; ++band)
                matrix |= ((columns[band] >> (3 * stack)) & 7) << (3 * band);
            const unsigned locked = lockedSegments[matrix];
            if (locked == 0)
                return false;
            if (locked == matrix)
                continue;
            for (int band = 0; band < 3; ++band) {
                const Bits gone = ((matrix & ~locked) >> (3 * band)) & 7;
                narrow(m_node, m_digit, band, ~columnsInBand(gone << (3 * stack)));
            }
        }
        return true;
    }

    Node &m_node;
    int m_digit;
    const std::array<Bits, 3> &m_places;
};

// Narrows node to a fixed point; false on a contradiction. Naked singles go first, as they
// are the cheapest; the unit rules then look only at the places that changed.
bool propagate(Node &node)
{
    while (true) {
        const Round singles = nakedSingles(node);
        if (singles == Round::contradiction)
            return false;
        if (singles == Round::progress)
            continue;
        // A full grid reached by singles alone is a solution already.
        if (node.changed == 0 || (node.open[0] | node.open[1] | node.open[2]) == 0)
            return true;
        const Bits changed = node.changed;
        node.changed = 0;
        for (int digit = 0; digit < 9; ++digit) {
            const Bits bands = (changed >> (3 * digit)) & 7;
            if (bands && !DigitRules(node, digit).run(bands))
                return false;
        }
    }
}

// Set bits of a band, by halves, nibbles and bytes: the portable popcount is a library call here.
int bitCount(Bits bits)
{
    bits -= (bits >> 1) & 0x55555555u;
    bits = (bits & 0x33333333u) + ((bits >> 2) & 0x33333333u);
    return int((((bits + (bits >> 4)) & 0x0F0F0F0Fu) * 0x01010101u) >> 24);
}

// The open cells among a cell's peers.
int openPeers(const Node &node, const CellPlace &at)
{
    const Bits column = columnsInBand(1u << at.column);
    int n = 0;
    for (int band = 0; band < 3; ++band)
        n += bitCount(node.open[band] & (band == at.band ? at.rowAndBox : column));
    return n;
}

// An open cell with the fewest candidates. Among cells with two, the one with the most open
// peers: both of its branches then reach the most cells, which about halves the search on the
// hardest grids.
int branchCell(const Node &node)
{
    int best = -1, bestPeers = -1;
    for (int band = 0; band < 3; ++band) {
        const Tally t = tally(node, band);
        for (Bits pairs = node.open[band] & t.two & ~t.three; pairs != 0; pairs &= pairs - 1) {
            const int cell = cellAt(band, pairs & -pairs);
            const int peers = openPeers(node, cellPlaces[cell]);
            if (peers > bestPeers) {
                best = cell;
                bestPeers = peers;
            }
        }
    }
    if (best >= 0)
        return best;
    int fewest = 10;
    for (int band = 0; band < 3; ++band) {
        for (Bits open = node.open[band]; open != 0; open &= open - 1) {
            const Bits bit = open & -open;
            int n = 0;
            for (const auto &places : node.places)
                n += (places[band] & bit) ? 1 : 0;
            if (n < fewest) {
                fewest = n;
                best = cellAt(band, bit);
            }
        }
    }
    return best;
}

class Counter
{
public:
    Counter(int limit, Grid *solution)
        : m_limit(limit)
        , m_solution(solution)
    { }

    // Adds the solutions below node to the total, stopping once the total reaches the limit.
    void search(Node &node)
    {
        if (!propagate(node))
            return;
        if ((node.open[0] | node.open[1] | node.open[2]) == 0) {
            record(node);
            return;
        }
        const int cell = branchCell(node);
        const CellPlace &at = cellPlaces[cell];
        for (int digit = 0; digit < 9 && m_total < m_limit; ++digit) {
            if (!(node.places[digit][at.band] & at.bit))
                continue;
            Node child = node;
            place(child, digit, cell);
            search(child);
        }
    }

    int total() const { return m_total; }

private:
    void record(const Node &node)
    {
        ++m_total;
        if (!m_solution || m_total != 1)
            return;
        m_solution->assign(81, 0);
        for (int digit = 0; digit < 9; ++digit)
            for (int band = 0; band < 3; ++band)
                for (Bits m = node.places[digit][band]; m != 0; m &= m - 1)
                    (*m_solution)[cellAt(band, m & -m)] = digit + 1;
    }

    int m_limit;
    int m_total = 0;
    Grid *m_solution;
};

// The boards of a grid's givens; false when a value is outside 0-9 or two givens clash. The
// loop has no branch on the values: index 0 collects the empty cells, and index 10 every value
// out of range.
bool start(const Grid &grid, Node &node)
{
    std::array<std::uint32_t, 11> units {}; // per value, its rows (bits 0-8), columns, boxes
    std::array<std::array<Bits, 3>, 11> cells {};
    std::uint32_t clash = 0;
    for (int cell = 0; cell < 81; ++cell) {
        const unsigned value = unsigned(grid[cell]) < 10u ? unsigned(grid[cell]) : 10u;
        const CellPlace &at = cellPlaces[cell];
        clash |= units[value] & at.units & -std::uint32_t(value != 0);
        units[value] |= at.units;
        cells[value][at.band] |= at.bit;
    }
    if (clash || (cells[10][0] | cells[10][1] | cells[10][2]))
        return false;
    node.open = cells[0];
    node.changed = allBand;
    for (int d = 0; d < 9; ++d) {
        const std::uint32_t in = units[d + 1];
        const Bits inColumns = columnsInBand((in >> 9) & 511);
        for (int band = 0; band < 3; ++band) {
            const Bits blocked = inColumns | rowCells[(in >> (3 * band)) & 7]
                | boxCells[(in >> (18 + 3 * band)) & 7];
            node.places[d][band] = (node.open[band] & ~blocked) | cells[d + 1][band];
        }
    }
    return true;
}

int run(const Grid &grid, int limit, Grid *solution)
{
    Node node;
    if (grid.size() != 81 || limit < 1 || !start(grid, node))
        return 0;
    Counter counter(limit, solution);
    counter.search(node);
    return counter.total();
}

} // namespace

int countSolutions(const Grid &grid, int limit)
{
    return run(grid, limit, nullptr);
}

std::optional<Grid> solve(const Grid &grid)
{
    Grid solution;
    if (run(grid, 2, &solution) != 1)
        return std::nullopt;
    return solution;
}

} // namespace engine::Solver
