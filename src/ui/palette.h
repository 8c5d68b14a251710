#pragma once

#include <QColor>

namespace ui {

// The 21 colour roles every view draws with.
struct Palette
{
    QColor background; // the page behind everything
    QColor surface; // cards and panels
    QColor surfaceHigh; // a raised second surface
    QColor ink; // primary text and glyphs
    QColor inkSoft; // secondary text
    QColor inkFaint; // faint text and glyphs
    QColor hairline; // thin separators and borders
    QColor rule; // thin lines between board cells
    QColor boxRule; // heavy lines around the board's boxes
    QColor accent; // the tint
    QColor accentInk; // text on an accent fill
    QColor givenInk; // the puzzle's digits
    QColor userInk; // the player's digits
    QColor noteInk; // pencil notes
    QColor givenFill; // cells holding a given digit
    QColor cellFill; // the other cells
    QColor houseWash; // over the selected cell's row, column and box
    QColor sameWash; // over cells holding the selected digit
    QColor error; // mistakes
    QColor errorWash; // behind a mistaken cell
    QColor errorInk = Qt::white; // text on an error fill
};

} // namespace ui
