#pragma once

#include "play_fixture.h"

#include "screens/play/board_view.h"
#include "ui/theme_scope.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

namespace testing_play {

// A board of the base solution with two rows open, in a light clean theme, on a clock the test
// moves by hand.
class BoardViewTest : public PlayTest
{
protected:
    static constexpr double cell = 50; // the board is 450 points square

    screens::play::BoardView &show()
    {
        startWithout({ 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53 });
        board = new screens::play::BoardView(session(), prefs);
        board->frameClock().setTimeSource([this] { return time; });
        scope.setContent(board);
        scope.resize(450, 450);
        scope.show();
        return *board;
    }
    // Lets every running animation finish, then draws the board.
    QImage settled()
    {
        time += 5;
        return board->grab().toImage();
    }
    QColor at(const QImage &image, double x, double y) const
    {
        return image.pixelColor(int(x), int(y));
    }
    // A point inside the cell, clear of its digit: near the top-left corner, inside any block.
    QPointF corner(int index) const { return { index % 9 * cell + 8, index / 9 * cell + 8 }; }
    QPointF centre(int index) const
    {
        return { (index % 9 + 0.5) * cell, (index / 9 + 0.5) * cell };
    }
    void mouse(QEvent::Type type, QPointF point, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, point, board->mapToGlobal(point), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(board, &event);
    }

    ui::ThemeScope scope { ui::Theme(core::BoardStyle::clean, ui::Tone::light, core::Tint::ocean) };
    const ui::Palette &palette = scope.theme().palette;
    screens::play::BoardView *board = nullptr;
    double time = 100;
};

} // namespace testing_play
