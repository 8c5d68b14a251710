#pragma once

#include <QAccessibleWidget>
#include <QPointer>

#include <array>

namespace screens::play {

class BoardView;

// What assistive technologies see of the board: one container, "Sudoku grid", whose 81
// children are its cells, each read as "Row 1, column 1, 5, given" and selected by its default
// action.
class BoardAccessible : public QAccessibleWidget
{
public:
    explicit BoardAccessible(BoardView *board);
    ~BoardAccessible() override;

    int childCount() const override { return 81; }
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

    // Makes the board's interface known to Qt; safe to call more than once.
    static void install();

private:
    BoardView *board() const;

    mutable std::array<QAccessible::Id, 81> m_cells {};
};

} // namespace screens::play
