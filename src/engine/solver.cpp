// Solution counter: depth-first search over candidate masks. Each node first propagates naked
// singles (a cell with one candidate) and hidden singles (a digit with one place in a unit), then
// branches on the cell with the fewest candidates. Only the count matters to callers, so any
// complete search order gives the same answer; propagation keeps low-clue grids from exploding.
#include "engine/solver.h"

#include <array>
#include <bit>
#include <cstdint>

namespace engine::Solver {

namespace {

struct Node {
    std::array<Mask, 81> candidates; // a solved cell keeps its digit's bit
    std::array<std::uint8_t, 81> solved;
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
    static bool fix(Node &node, int cell, Queue &queue)
    {
        const Mask b = node.candidates[cell];
        node.solved[cell] = 1;
        --node.unsolved;
        for (int peer : Board::peers()[cell]) {
            Mask &mask = node.candidates[peer];
            if (!(mask & b))
                continue;
            if (node.solved[peer])
                return false;
            mask &= Mask(~b);
            if (mask == 0)
                return false;
            if ((mask & (mask - 1)) == 0)
                queue.push(peer);
        }
        return true;
    }

    static bool propagate(Node &node, Queue &queue)
    {
        while (true) {
            while (queue.size > 0) {
                const int cell = queue.pop();
                if (node.solved[cell])
                    continue;
                if (!fix(node, cell, queue))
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

    // Queues every cell that is the only place for a digit in one of its units. False when a
    // unit has lost a digit altogether or one cell is the only place for two digits.
    static bool hiddenSingles(Node &node, Queue &queue)
    {
        for (const Unit &unit : Board::units()) {
            Mask once = 0, twice = 0;
            for (int cell : unit) {
                const Mask mask = node.candidates[cell];
                twice |= once & mask;
                once |= mask;
            }
            if (once != Board::all)
                return false;
            const Mask lone = once & ~twice;
            if (lone == 0)
                continue;
            for (int cell : unit) {
                if (node.solved[cell])
                    continue;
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
            if (node.solved[cell])
                continue;
            const int n = std::popcount(node.candidates[cell]);
            if (n < bestCount) {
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
        if (m_solution && m_total == 1) {
            m_solution->assign(81, 0);
            for (int cell = 0; cell < 81; ++cell)
                (*m_solution)[cell] = Board::digitOfSingle(node.candidates[cell]);
        }
    }

    int m_limit;
    int m_total = 0;
    Grid *m_solution;
};

int run(const Grid &grid, int limit, Grid *solution)
{
    if (grid.size() != 81 || limit < 1)
        return 0;
    Node node;
    node.candidates.fill(Board::all);
    node.solved.fill(0);
    node.unsolved = 81;
    Queue queue;
    std::array<Mask, 27> seen {};
    for (int cell = 0; cell < 81; ++cell) {
        const int value = grid[cell];
        if (value == 0)
            continue;
        if (value < 0 || value > 9)
            return 0;
        const Mask b = Board::bit(value);
        Mask &r = seen[Board::row(cell)];
        Mask &c = seen[9 + Board::col(cell)];
        Mask &x = seen[18 + Board::box(cell)];
        if ((r | c | x) & b)
            return 0;
        r |= b;
        c |= b;
        x |= b;
        node.candidates[cell] = b;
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
