#pragma once

// The play screen as the player meets it: in the active window with the keyboard on the view.
// Presses land on the window where a control is drawn, so whatever lies there takes them; keys
// go to whatever has the keyboard; a More menu entry is chosen where the open menu draws it.

#include "play_view_fixture.h"

#include "screens/play/board_view.h"
#include "screens/play/hint_banner.h"
#include "screens/play/pad_controls.h"
#include "screens/play/pad_view.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <initializer_list>

namespace testing_play {

class PlayActions : public PlayViewTest
{
protected:
    // A practice game of the base solution with the listed cells open.
    void playWithout(std::initializer_list<int> cells)
    {
        play(game::SavedGame(game::PuzzleKind::practice(1), basePuzzleWithout(cells), now));
    }

    void showFocused(QSize size = { 1200, 800 })
    {
        show(size);
        QApplication::setActiveWindow(scope.get());
        view->setFocus();
        ASSERT_EVENTUALLY(view->hasFocus());
    }

    // A click of the pointer on the window at a point of widget.
    void pressAt(const QWidget *widget, QPoint at)
    {
        QTest::mouseClick(
            scope->windowHandle(), Qt::LeftButton, {}, widget->mapTo(scope.get(), at));
        QApplication::processEvents();
    }
    // A click in the middle of a control the player can see.
    void press(const QWidget *control)
    {
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(control->isVisible());
        pressAt(control, control->rect().center());
    }
    // A click in the middle of a cell, measured from the board's square as it is drawn: the
    // largest square centred in the board's widget, nine cells a side.
    void pressCell(int cell)
    {
        const QWidget *board = view->board();
        const double side = std::min(board->width(), board->height());
        const QPointF origin((board->width() - side) / 2, (board->height() - side) / 2);
        const double size = side / 9;
        const QPointF centre = origin + QPointF((cell % 9 + 0.5) * size, (cell / 9 + 0.5) * size);
        pressAt(board, centre.toPoint());
    }
    // A key as the player types it, to whatever has the keyboard.
    void type(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << "nothing has the keyboard";
        QTest::keyClick(focus, Qt::Key(key), modifiers);
        QApplication::processEvents();
    }
    static int digitKey(int digit) { return Qt::Key_0 + digit; }

    // Opens the More menu by its button and chooses the entry of that title where it is drawn.
    void choose(const QString &title)
    {
        press(view->moreButton());
        QMenu *menu = nullptr;
        ASSERT_EVENTUALLY(menu = qobject_cast<QMenu *>(QApplication::activePopupWidget()));
        QAction *entry = nullptr;
        for (QAction *action : menu->actions())
            if (action->text() == title)
                entry = action;
        ASSERT_NE(entry, nullptr) << "no entry " << title.toStdString();
        const QRect at = menu->actionGeometry(entry);
        ASSERT_FALSE(at.isEmpty());
        QTest::mouseClick(menu, Qt::LeftButton, {}, at.center());
        ASSERT_EVENTUALLY(!menu->isVisible());
        // Without a window manager the closing popup may keep the activation: the window takes
        // it back, as a desktop gives it back.
        ASSERT_EVENTUALLY((scope->activateWindow(), QApplication::activeWindow() == scope.get()));
        QApplication::processEvents();
    }
    // The titles of the More menu's entries as it opens now (a divider is an empty title).
    QStringList moreTitles()
    {
        press(view->moreButton());
        QMenu *menu = nullptr;
        EXPECT_EVENTUALLY(menu = qobject_cast<QMenu *>(QApplication::activePopupWidget()));
        QStringList titles;
        if (!menu)
            return titles;
        for (QAction *action : menu->actions())
            titles << action->text();
        menu->close();
        return titles;
    }

    // A control outside the play screen that could take the keyboard when a sheet or question
    // over the screen closes, as the navigation bar's do in the window.
    void addControlElsewhere()
    {
        auto *elsewhere = new QPushButton(QStringLiteral("Elsewhere"), scope.get());
        elsewhere->setFocusPolicy(Qt::StrongFocus);
        elsewhere->setGeometry(0, 0, 80, 24);
        elsewhere->show();
    }

    // The copy of the game the store holds.
    game::SavedGame stored() const { return store->games().value(session->game().id); }
    // What the board tells of a cell ("Row 5, column 5, notes 3 7").
    QString shown(int cell) const { return view->board()->accessibleItemName(cell); }
    const engine::Grid &solution() const { return session->game().solution; }
    // A digit that is not the cell's.
    int wrongDigit(int cell) const { return solution()[cell] % 9 + 1; }
};

} // namespace testing_play
