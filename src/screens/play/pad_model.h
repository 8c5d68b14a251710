#pragma once

#include "core/choices.h"
#include "game/sudoku_preferences.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <array>
#include <optional>

// What the number pad shows, as plain values: the count and hint texts of the digit keys, the
// faces of the tools and where every control sits.
namespace screens::play {

// The corner radius and hairline width of the pad's controls, points.
double padCornerRadius(core::BoardStyle style);
double padHairline(core::BoardStyle style);

// The small count under a key's digit; absent in pencil mode, with counting off and, counting
// what remains, once nothing remains.
std::optional<QString> keyCountText(int placed, game::KeyCount mode, bool pencil);
// What assistive technologies read as the key's hint: "3 left", "6 placed", "Toggles a pencil
// mark"; empty with counting off.
QString keyAccessibleHint(int placed, game::KeyCount mode, bool pencil);
// The digit sits 5 points up to leave room for the count, except in pencil mode or with counting
// off (it stays up when the count is gone only because the digit is used up).
bool isKeyDigitRaised(game::KeyCount mode, bool pencil);

// One digit key.
struct KeyFace
{
    int digit = 1;
    int placed = 0; // cells showing the digit, wrong ones included
    game::KeyCount countMode;
    bool isPencil = false;
    bool isFinished = false; // drawn faded
    bool isFocus = false; // the selected cell's digit: an accent border
    // The board is hidden (paused): the key tells nothing of it, no count and no hint of one.
    bool isConcealed = false;

    bool operator==(const KeyFace &) const = default;
};

// One tool of the top row.
struct ToolFace
{
    QString symbol;
    QString title;
    bool isOn = false;
    bool enabled = true; // look only: the tool acts either way

    bool operator==(const ToolFace &) const = default;
};

// Undo, Notes, Hint.
std::array<ToolFace, 3> toolFaces(bool canUndo, bool pencil, bool hintShown);

// Where the controls sit in a pad of the given width; every control keeps its place whatever
// the state.
struct PadLayout
{
    std::array<QRectF, 3> tools;
    std::array<QRectF, 10> keys; // 1-9, then erase
    QRectF autoNotes;
    double height = 0;
};
// autoNotes: the natural size of the Auto notes button.
PadLayout padLayout(double width, QSizeF autoNotes);

} // namespace screens::play
