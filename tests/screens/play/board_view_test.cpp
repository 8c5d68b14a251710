/*
 * Drives the Sudoku board through its session, synthetic mouse events and the accessibility tree,
 * then checks painted pixels, the selection, haptic ticks and the animation flag. Each test calls
 * show() before it touches the board. Colours are read from an image taken after the change under
 * test, mostly through settled() so that easing does not disturb the expected value; the
 * reduced-motion test grabs directly because it wants the unfinished state. Cells are numbered row
 * by row from 0, so cell n lies in row n / 9 and column n % 9.
 */
#include "board_view_fixture.h"

#include "game/hint.h"
#include "ui/theme_scope.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

using namespace screens::play;
using testing_play::BoardViewTest;
using testing_play::near;

TEST_F(BoardViewTest, TheSelectionBlockIsAccentAndTurnsToErrorForAWrongDigit)
{
    show();
    session().select(40);
    EXPECT_TRUE(near(at(settled(), corner(40).x(), corner(40).y()), palette.accent));

    session().enter(wrongDigit(40));
    const QImage wrong = settled();
    EXPECT_TRUE(near(at(wrong, corner(40).x(), corner(40).y()), palette.error));

    // Unchecked mistakes leave the block in the accent colour.
    prefs.setCheckMistakes(false);
    EXPECT_TRUE(near(at(settled(), corner(40).x(), corner(40).y()), palette.accent));
}

TEST_F(BoardViewTest, HouseAndSameDigitWashesLieUnderTheCells)
{
    show();
    session().select(0); // given 1; cell 15 holds 1 too
    const QImage image = settled();
    const QColor base = palette.givenFill;
    // Cell 8 shares row 0 with the selected cell. Cell 15 is row 1, column 6, outside the row,
    // column and box of cell 0, so only its equal digit can tint it. Cell 80 is related in neither
    // way and keeps the bare fill. All three have to be givens, since the expected colours build
    // on givenFill.
    EXPECT_TRUE(near(at(image, corner(8).x(), corner(8).y()), blend(palette.houseWash, base)));
    EXPECT_TRUE(near(at(image, corner(15).x(), corner(15).y()), blend(palette.sameWash, base)));
    EXPECT_TRUE(near(at(image, corner(80).x(), corner(80).y()), base));
}

TEST_F(BoardViewTest, AMistakeHintRingsTheWrongCells)
{
    show();
    session().select(36);
    session().enter(wrongDigit(36));
    // The hint is asked for from cell 80, so it has to find the wrong digit in cell 36 itself
    // rather than take it from the selection.
    session().select(80);
    session().requestHint();
    ASSERT_TRUE(session().hint());
    const QImage image = settled();
    // The ring's stroke lies 1.5 to 3.7 points inside the cell's edge.
    const QPointF edge(36 % 9 * cell + 2.6, 36 / 9 * cell + cell / 2);
    EXPECT_TRUE(near(at(image, edge.x(), edge.y()), palette.error, 12));
    // The same spot in the right-hand neighbour, x = 1 * cell + 2.6 in row 4, proves that the ring
    // stays on the wrong cell. The looser tolerance makes this negative check stricter.
    const QPointF clear(37 % 9 * cell + 2.6, 37 / 9 * cell + cell / 2);
    EXPECT_FALSE(near(at(image, clear.x(), clear.y()), palette.error, 40));
}

TEST_F(BoardViewTest, APlacementHintRingsItsTargetInTheAccent)
{
    show();
    session().select(std::nullopt);
    session().requestHint();
    ASSERT_TRUE(session().hint());
    session().advanceHint(); // the detail stage names the cell
    const auto target = session().hint()->targetCell();
    ASSERT_TRUE(target);
    const QImage image = settled();
    // The operators group from the left, so a target of 40 gives 4 * cell + 2.5 across and 4 *
    // cell + cell / 2 down: just inside the left edge, at half height.
    const QPointF edge(*target % 9 * cell + 2.5, *target / 9 * cell + cell / 2);
    EXPECT_TRUE(near(at(image, edge.x(), edge.y()), palette.accent, 12));
}

TEST_F(BoardViewTest, APressThenADragSelectsEachNewCellWithOneTick)
{
    show();
    haptics.clear();
    mouse(QEvent::MouseButtonPress, centre(10));
    mouse(QEvent::MouseMove, centre(10) + QPointF(5, 5), Qt::LeftButton);
    mouse(QEvent::MouseMove, centre(11), Qt::LeftButton);
    mouse(QEvent::MouseMove, centre(12), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, centre(12), Qt::NoButton);
    EXPECT_EQ(session().selected(), 12);
    // One tick each for cells 10, 11 and 12. The 5-point move inside cell 10 and the release add
    // none.
    EXPECT_EQ(count(game::HapticEvent::tick), 3);
    EXPECT_FALSE(board->dragCell());

    // Pressing the selected cell again changes nothing.
    mouse(QEvent::MouseButtonPress, centre(12));
    mouse(QEvent::MouseButtonRelease, centre(12), Qt::NoButton);
    EXPECT_EQ(count(game::HapticEvent::tick), 3);

    // Dragging off the left edge by less than a cell keeps column 0; past the right edge
    // selects nothing new.
    mouse(QEvent::MouseButtonPress, centre(9));
    mouse(QEvent::MouseMove, QPointF(-20, centre(9).y()), Qt::LeftButton);
    EXPECT_EQ(session().selected(), 9);
    mouse(QEvent::MouseMove, centre(17), Qt::LeftButton);
    mouse(QEvent::MouseMove, QPointF(460, centre(17).y()), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, QPointF(460, centre(17).y()), Qt::NoButton);
    // Cell 17 ends row 1, so a drag that ran on by index would have selected 18, at the start of
    // the next row.
    EXPECT_EQ(session().selected(), 17);
}

TEST_F(BoardViewTest, TheHoverRingShowsOnlyWhereItHelps)
{
    show();
    session().select(40);
    // The baseline for ringShows, taken with cell 40 selected and no hover. The comparison is
    // exact, so the selection must be back on 40 before each later call, or a changed wash could
    // pass for a ring.
    const QImage plain = settled();
    const QPointF ringEdge(3 % 9 * cell + 2.2, cell / 2);
    const auto ringShows = [&] {
        const QImage image = settled();
        return at(image, ringEdge.x(), ringEdge.y()) != at(plain, ringEdge.x(), ringEdge.y());
    };

    mouse(QEvent::MouseMove, centre(3), Qt::NoButton);
    EXPECT_EQ(board->hoverCell(), 3);
    EXPECT_TRUE(ringShows());

    session().select(3); // over the selected cell: no ring (the block covers it)
    EXPECT_EQ(at(settled(), corner(3).x(), corner(3).y()).rgb(), palette.accent.rgb());

    session().select(40);
    board->setBoardHidden(true);
    // Cells 3 and 40 share no row, column or box, so hiding the board leaves the fill at this
    // point as it was and only the ring can make a difference.
    EXPECT_FALSE(ringShows());
    board->setBoardHidden(false);
    EXPECT_TRUE(ringShows());

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(board, &leave);
    EXPECT_FALSE(board->hoverCell());
    EXPECT_FALSE(ringShows());
}

TEST_F(BoardViewTest, HiddenBoardsShowPlainFillsWithoutContents)
{
    show();
    session().select(0);
    board->setBoardHidden(true);
    const QImage image = settled();
    // The given 1 in cell 0 is gone; its fill has no wash.
    EXPECT_TRUE(near(at(image, centre(0).x(), centre(0).y()), palette.givenFill));
    // With the board visible this cell would carry the house wash of selected cell 0.
    EXPECT_TRUE(near(at(image, corner(8).x(), corner(8).y()), palette.givenFill));
}

TEST_F(BoardViewTest, AnimatesOnlyWhileSomethingMoves)
{
    show();
    // Lets anything started by showing the board finish, so that the animation seen below comes
    // from the selection and the digit.
    settled();
    EXPECT_FALSE(board->isAnimating());
    session().select(40);
    session().enter(session().game().solution[40]);
    EXPECT_TRUE(board->isAnimating());
    settled();
    EXPECT_FALSE(board->isAnimating());
}

TEST_F(BoardViewTest, ReduceMotionJumpsTheBlockButStillEasesColours)
{
    scope.setReduceMotion(true);
    show();
    session().select(0);
    // The block has to rest on cell 0 first; otherwise finding it on cell 1 would not show that it
    // jumped there.
    settled();
    session().select(1);
    // Still mid-ease for the washes, but the block is already on its new cell.
    const QImage image = board->grab().toImage();
    EXPECT_TRUE(near(at(image, corner(1).x(), corner(1).y()), palette.accent));
    EXPECT_TRUE(board->isAnimating()); // the fills ease
}

TEST_F(BoardViewTest, CellsAreReadAndSelectedByAssistiveTechnologies)
{
    show();
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(board);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->text(QAccessible::Name), QStringLiteral("Sudoku grid"));
    ASSERT_EQ(grid->childCount(), 81);
    QAccessibleInterface *first = grid->child(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->text(QAccessible::Name), QStringLiteral("Row 1, column 1, 1, given"));
    // Spoken rows and columns count from 1: child 40 is row 40 / 9 = 4 and column 40 % 9 = 4, read
    // as 5 and 5.
    EXPECT_EQ(grid->child(40)->text(QAccessible::Name), QStringLiteral("Row 5, column 5, empty"));
    EXPECT_EQ(grid->indexOfChild(first), 0);
    haptics.clear();
    // Pressing through the accessibility interface has to act like a mouse press: it selects the
    // cell and gives one tick.
    first->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(session().selected(), 0);
    EXPECT_EQ(count(game::HapticEvent::tick), 1);
    EXPECT_TRUE(first->state().selected);
}

} // namespace
