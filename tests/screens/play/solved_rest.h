#pragma once

// Where the solved card comes to rest, as the tests of a late rank look at it.

#include "screens/play/solved_view.h"
#include "ui/controls.h"

#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace testing_play {

// The scroll bar of the card's scrolling content; null when it has none.
inline const QScrollBar *scrollBarOf(const screens::play::SolvedView *solved)
{
    const auto *scroll = solved->findChild<QScrollArea *>();
    return scroll ? scroll->verticalScrollBar() : nullptr;
}

// Revealed with its rank line, the card scrolls at this size and walked down on its way (walked),
// yet rests at its top with "Solved" in view.
inline void expectAtRestOnItsTop(const screens::play::SolvedView *solved, bool walked)
{
    ASSERT_TRUE(solved->isRevealed());
    ASSERT_TRUE(solved->showsRankLine());
    EXPECT_TRUE(walked);
    const auto *scroll = solved->findChild<QScrollArea *>();
    ASSERT_NE(scroll, nullptr);
    const QScrollBar *bar = scroll->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), 0);
    const auto *title = solved->findChild<ui::ThemedTitle *>();
    ASSERT_NE(title, nullptr);
    const QWidget *viewport = scroll->viewport();
    EXPECT_GE(title->mapTo(viewport, QPoint(0, 0)).y(), 0);
}

} // namespace testing_play
