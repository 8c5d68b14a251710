// The pointer over the board once the button is up: a press or a drag ends with the release, and
// the pointer passing over other cells afterwards only moves the hover ring. Each case ends on a
// cell far from where the pointer wanders, and the digit typed next shows which cell holds the
// selection.

#include "play_actions_fixture.h"

#include <QWindow>

#include <vector>

namespace {

using testing_play::PlayActions;

// A place on the board in cells from its top-left corner: (column, row), a cell's middle at .5.
struct Spot
{
    double column;
    double row;
};

Spot middle(int cell)
{
    return { cell % 9 + 0.5, cell / 9 + 0.5 };
}

struct HoverCase
{
    const char *name;
    Spot press;
    std::vector<Spot> drag; // moves with the button held
    Spot release;
    std::vector<Spot> hover; // moves with the button up
    int selected; // what the press and drag left selected
    std::optional<int> hoverCell; // under the pointer at the end
    friend void PrintTo(const HoverCase &c, std::ostream *out) { *out << c.name; }
};

class BoardHover : public PlayActions, public testing::WithParamInterface<HoverCase>
{
protected:
    QPoint at(Spot spot) const
    {
        const QWidget *board = view->board();
        const double side = std::min(board->width(), board->height());
        const double cell = side / 9;
        const QPointF origin((board->width() - side) / 2, (board->height() - side) / 2);
        return board->mapTo(
            scope.get(), (origin + QPointF(spot.column * cell, spot.row * cell)).toPoint());
    }
};

TEST_P(BoardHover, LeavesTheSelectionWhereTheReleaseLeftIt)
{
    const HoverCase &c = GetParam();
    playWithout({ 0, 8, 10, 11, 12, 13, 14, 40, 72, 80 });
    showFocused();
    session->select(std::nullopt);
    QWindow *window = scope->windowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, at(c.press));
    for (Spot spot : c.drag)
        QTest::mouseMove(window, at(spot));
    QTest::mouseRelease(window, Qt::LeftButton, {}, at(c.release));
    ASSERT_EQ(session->selected(), c.selected);
    EXPECT_EQ(view->board()->dragCell(), std::nullopt);

    for (Spot spot : c.hover)
        QTest::mouseMove(window, at(spot));
    QApplication::processEvents();
    EXPECT_EQ(session->selected(), c.selected);
    EXPECT_TRUE(view->board()->isAccessibleItemSelected(c.selected));
    EXPECT_EQ(view->board()->hoverCell(), c.hoverCell);

    type(digitKey(solution()[c.selected]));
    EXPECT_EQ(session->game().values[c.selected], solution()[c.selected]);
    if (c.hoverCell && *c.hoverCell != c.selected) {
        EXPECT_EQ(session->game().values[*c.hoverCell], 0);
    }
}

INSTANTIATE_TEST_SUITE_P(PlayActions, BoardHover,
    testing::Values(HoverCase { "click_then_over_the_next_cells", middle(10), {}, middle(10),
                        { middle(11), middle(12) }, 10, 12 },
        HoverCase { "click_first_cell_then_over_the_last", middle(0), {}, middle(0),
            { middle(40), middle(80) }, 0, 80 },
        HoverCase { "click_last_cell_then_over_the_first", middle(80), {}, middle(80),
            { middle(40), middle(0) }, 80, 0 },
        HoverCase { "drag_then_over_the_cells_beyond", middle(10), { middle(11), middle(12) },
            middle(12), { middle(13), middle(14) }, 12, 14 },
        HoverCase { "drag_off_the_right_edge_then_back_over_the_row", middle(72),
            { middle(80), { 9.3, 8.5 } }, { 9.3, 8.5 }, { middle(79), middle(72) }, 80, 72 },
        HoverCase { "click_then_out_past_the_right_edge", middle(8), {}, middle(8),
            { middle(40), { 9.3, 0.5 } }, 8, std::nullopt }),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
