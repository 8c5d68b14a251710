// Tab and Shift-Tab as the player types them on the play screen: each goes to the next or the
// previous cell with neither a given nor a placed digit, round the end of the board, and the digit
// typed next lands there.

#include "play_actions_fixture.h"

namespace {

using testing_play::PlayActions;

struct EmptyCellCase
{
    const char *name;
    std::optional<int> from;
    bool backward; // Shift-Tab, else Tab
    std::optional<int> placed; // a cell the player has filled
    std::optional<int> noted; // a cell holding only pencil marks
    int to;
    friend void PrintTo(const EmptyCellCase &c, std::ostream *out) { *out << c.name; }
};

class EmptyCellKeys : public PlayActions, public testing::WithParamInterface<EmptyCellCase>
{
};

TEST_P(EmptyCellKeys, SelectTheNextOpenCellAndTheDigitFollows)
{
    const EmptyCellCase &c = GetParam();
    playWithout({ 0, 1, 2, 40, 80 });
    showFocused();
    if (c.placed) {
        session->select(*c.placed);
        session->enter(solution()[*c.placed]);
    }
    if (c.noted) {
        session->select(*c.noted);
        session->note(wrongDigit(*c.noted));
    }
    session->select(c.from);
    type(c.backward ? Qt::Key_Backtab : Qt::Key_Tab,
        c.backward ? Qt::ShiftModifier : Qt::NoModifier);
    EXPECT_EQ(session->selected(), c.to);
    EXPECT_TRUE(view->board()->isAccessibleItemSelected(c.to));
    EXPECT_TRUE(view->hasFocus()); // the key did not move the keyboard to another control

    type(digitKey(solution()[c.to]));
    EXPECT_EQ(session->game().values[c.to], solution()[c.to]);
    EXPECT_EQ(stored().values[c.to], solution()[c.to]);
}

INSTANTIATE_TEST_SUITE_P(PlayActions, EmptyCellKeys,
    testing::Values(EmptyCellCase { "tab_from_the_first_open_cell", 0, false, {}, {}, 1 },
        EmptyCellCase { "tab_from_the_last_wraps_to_the_first", 80, false, {}, {}, 0 },
        EmptyCellCase { "shift_tab_from_the_first_wraps_to_the_last", 0, true, {}, {}, 80 },
        EmptyCellCase { "shift_tab_from_the_middle", 40, true, {}, {}, 2 },
        EmptyCellCase { "tab_from_a_given", 39, false, {}, {}, 40 },
        EmptyCellCase { "tab_with_nothing_selected", std::nullopt, false, {}, {}, 0 },
        EmptyCellCase { "shift_tab_with_nothing_selected", std::nullopt, true, {}, {}, 80 },
        EmptyCellCase { "tab_passes_a_placed_digit", 0, false, 1, {}, 2 },
        EmptyCellCase { "shift_tab_passes_a_placed_digit", 2, true, 1, {}, 0 },
        EmptyCellCase { "tab_stops_at_pencil_marks", 0, false, {}, 1, 1 }),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
