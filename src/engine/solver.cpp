// Solution counter: depth-first search over candidate masks. Each node first propagates naked
// singles (a cell with one candidate) and hidden singles (a digit with one place in a unit), then
// branches on the cell with the fewest candidates. Only the count matters to callers, so any
// complete search order gives the same answer; propagation keeps low-clue grids from exploding.
#include "engine/solver.h"

#include <array>
#include <cstdint>

namespace engine::Solver {

namespace {

// Set bits of a 9-bit mask; a table, since the portable popcount is a library call here.
constexpr auto bitCounts = [] {
    std::array<std::uint8_t, 512> counts {};
    for (int mask = 1; mask < 512; ++mask)
        counts[mask] = std::uint8_t(counts[mask >> 1] + (mask & 1));
    return counts;
}();

// The row, column and box of each cell as indices into Node::placed.
constexpr auto cellUnits = [] {
    std::array<std::array<std::uint8_t, 3>, 81> units {};
    for (int cell = 0; cell < 81; ++cell)
        units[cell] = { std::uint8_t(Board::row(cell)), std::uint8_t(9 + Board::col(cell)),
            std::uint8_t(18 + Board::box(cell)) };
    return units;
}();

struct Node {
    std::array<Mask, 81> candidates; // 0 once the cell is fixed
    std::array<std::uint8_t, 81> values; // the fixed digit, 0 while open
    std::array<Mask, 27> placed; // digits fixed in each unit: rows, columns, boxes
    int unsolved;
};

// Cells whose mask fell to one candidate and wait to be fixed; a cell is queued at most twice.
struct Queue {
    std::array<std::uint8_t, 192> cells;
    int size = 0;
    void push(int cell) { cells[size++] = std::uint8_t(cell); }
    int pop() { return cells[--size]; }
};

class Counter
{
public:
    Counter(int limit, Grid *solution)
        : m_limit(limit)
        , m_solution(solution)
        , m_peers(Board::peers())
        , m_units(Board::units())
    {
    }

    // Adds the solutions below node to the total, stopping once the total reaches the limit.
    void search(Node &node, Queue &queue)
    {
        if (!propagate(node, queue))
            return;
        if (node.unsolved == 0) {
            record(node);
            return;
        }
        const int cell = mostConstrained(node);
        for (Mask rest = node.candidates[cell]; rest != 0; rest &= Mask(rest - 1)) {
            Node child = node;
            child.candidates[cell] = Mask(rest & -rest);
            Queue childQueue;
            childQueue.push(cell);
            search(child, childQueue);
            if (m_total >= m_limit)
                return;
        }
    }

    int total() const { return m_total; }

private:
    bool fix(Node &node, int cell, Queue &queue) const
    {
        const Mask b = node.candidates[cell];
        node.candidates[cell] = 0;
        node.values[cell] = std::uint8_t(Board::digitOfSingle(b));
        for (int unit : cellUnits[cell])
            node.placed[unit] |= b;
        --node.unsolved;
        for (int peer : m_peers[cell]) {
            Mask &mask = node.candidates[peer];
            if (!(mask & b))
                continue;
            mask &= Mask(~b);
            if (mask == 0)
                return false;
            if ((mask & (mask - 1)) == 0)
                queue.push(peer);
        }
        return true;
    }

    bool propagate(Node &node, Queue &queue) const
    {
        while (true) {
            while (queue.size > 0) {
                const int cell = queue.pop();
                if (node.values[cell] != 0)
                    continue;
                // A queued cell may have lost its last candidate since it was queued.
                if (node.candidates[cell] == 0 || !fix(node, cell, queue))
                    return false;
            }
            if (node.unsolved == 0)
                return true;
            if (!hiddenSingles(node, queue))
                return false;
            if (queue.size == 0)
                return true;
        }
    }

    // Queues every open cell that is the only place for a digit in one of its units. False when
    // a unit has no place left for a digit or one cell is the only place for two digits.
    bool hiddenSingles(Node &node, Queue &queue) const
    {
        for (int u = 0; u < 27; ++u) {
            Mask once = 0, twice = 0;
            for (int cell : m_units[u]) {
                const Mask mask = node.candidates[cell];
                twice |= once & mask;
                once |= mask;
            }
            if ((once | node.placed[u]) != Board::all)
                return false;
            const Mask lone = once & ~twice;
            if (lone == 0)
                continue;
            for (int cell : m_units[u]) {
                const Mask hit = node.candidates[cell] & lone;
                if (hit == 0)
                    continue;
                if (hit & (hit - 1))
                    return false;
                if (node.candidates[cell] != hit) {
                    node.candidates[cell] = hit;
                    queue.push(cell);
                }
            }
        }
        return true;
    }

    static int mostConstrained(const Node &node)
    {
        int best = -1;
        int bestCount = 10;
        for (int cell = 0; cell < 81; ++cell) {
            const int n = bitCounts[node.candidates[cell]];
            if (n != 0 && n < bestCount) {
                best = cell;
                bestCount = n;
                if (n <= 2)
                    break;
            }
        }
        return best;
    }

    void record(const Node &node)
    {
        ++m_total;
        if (m_solution && m_total == 1)
            m_solution->assign(node.values.begin(), node.values.end());
    }

    int m_limit;
    int m_total = 0;
    Grid *m_solution;
    const std::array<std::array<int, 20>, 81> &m_peers;
    const std::array<Unit, 27> &m_units;
};

int run(const Grid &grid, int limit, Grid *solution)
{
    if (grid.size() != 81 || limit < 1)
        return 0;
    // Givens are entered through the unit masks in one pass; only the empty cells go through
    // the search.
    Node node;
    node.placed.fill(0);
    for (int cell = 0; cell < 81; ++cell) {
        const int value = grid[cell];
        if (value == 0)
            continue;
        if (value < 0 || value > 9)
            return 0;
        const Mask b = Board::bit(value);
        const auto &units = cellUnits[cell];
        Mask &r = node.placed[units[0]];
        Mask &c = node.placed[units[1]];
        Mask &x = node.placed[units[2]];
        if ((r | c | x) & b)
            return 0;
        r |= b;
        c |= b;
        x |= b;
    }
    node.unsolved = 0;
    Queue queue;
    for (int cell = 0; cell < 81; ++cell) {
        const int value = grid[cell];
        node.values[cell] = std::uint8_t(value);
        if (value != 0) {
            node.candidates[cell] = 0;
            continue;
        }
        const auto &units = cellUnits[cell];
        const Mask free = Board::all
            & ~(node.placed[units[0]] | node.placed[units[1]] | node.placed[units[2]]);
        if (free == 0)
            return 0;
        node.candidates[cell] = free;
        ++node.unsolved;
        if ((free & (free - 1)) == 0)
            queue.push(cell);
    }
    Counter counter(limit, solution);
    counter.search(node, queue);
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
