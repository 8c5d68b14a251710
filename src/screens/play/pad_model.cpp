/*
 * Turns the game's state and preferences into the texts, tool faces and rectangles of the number
 * pad, without keeping any state. The count text, the spoken hint and the raised digit all branch
 * on the same counting mode and pencil flag, so a change to one set of cases usually needs the
 * same change in the others. The layout works from top to bottom and reports the height it used.
 */
#include "screens/play/pad_model.h"

#include <algorithm>

namespace screens::play {

namespace {

constexpr double toolHeight = 52;
constexpr double rowSpacing = 12; // between the tools, the keys and the switch
constexpr double keySpacing = 8;
constexpr double keyRowHeight = 58; // two rows and their spacing make 124

} // namespace

double padCornerRadius(core::BoardStyle style)
{
    return style == core::BoardStyle::pixel ? 2 : 12;
}

double padHairline(core::BoardStyle style)
{
    return style == core::BoardStyle::pixel ? 2 : 0.5;
}

std::optional<QString> keyCountText(int placed, game::KeyCount mode, bool pencil)
{
    if (pencil)
        return std::nullopt;
    switch (mode) {
    case game::KeyCount::remaining:
        // A digit is used up at nine cells: 7 placed gives "2", while 9, or 10 with a wrong one,
        // gives no count.
        if (9 - placed > 0)
            return QString::number(9 - placed);
        return std::nullopt;
    case game::KeyCount::placed:
        return QString::number(placed);
    case game::KeyCount::off:
        return std::nullopt;
    }
    return std::nullopt;
}

QString keyAccessibleHint(int placed, game::KeyCount mode, bool pencil)
{
    if (pencil)
        return QStringLiteral("Toggles a pencil mark");
    switch (mode) {
    case game::KeyCount::remaining:
        // Wrong entries can take placed past 9, so the difference is clamped: 10 placed reads "0
        // left", not "-1 left".
        return QString::number(std::max(9 - placed, 0)) + QStringLiteral(" left");
    case game::KeyCount::placed:
        return QString::number(placed) + QStringLiteral(" placed");
    case game::KeyCount::off:
        return {};
    }
    return {};
}

bool isKeyDigitRaised(game::KeyCount mode, bool pencil)
{
    return !pencil && mode != game::KeyCount::off;
}

// The order matters: PadView reads the entries by index as undo, notes and hint.
std::array<ToolFace, 3> toolFaces(bool canUndo, bool pencil, bool hintShown)
{
    return { ToolFace { QStringLiteral("arrow.uturn.backward"), QStringLiteral("Undo"), false,
                 canUndo },
        ToolFace { pencil ? QStringLiteral("pencil.circle.fill") : QStringLiteral("pencil.circle"),
            pencil ? QStringLiteral("Notes on") : QStringLiteral("Notes"), pencil, true },
        ToolFace { hintShown ? QStringLiteral("lightbulb.fill") : QStringLiteral("lightbulb"),
            QStringLiteral("Hint"), hintShown, true } };
}

PadLayout padLayout(double width, QSizeF autoNotes)
{
    PadLayout layout;
    width = std::max(0.0, width);
    const double third = width / 3;
    for (int i = 0; i < 3; ++i)
        layout.tools[i] = QRectF(i * third, 0, third, toolHeight);
    const double gridTop = toolHeight + rowSpacing;
    // Five keys share four gaps: at width 340 each key gets (340 - 32) / 5 = 61.6 points. Below 32
    // points the keys become zero wide rather than negative.
    const double keyWidth = std::max(0.0, (width - 4 * keySpacing) / 5);
    for (int i = 0; i < 10; ++i) {
        const int row = i / 5, column = i % 5;
        layout.keys[i] = QRectF(column * (keyWidth + keySpacing),
            gridTop + row * (keyRowHeight + keySpacing), keyWidth, keyRowHeight);
    }
    // 64 + 116 + 8 + 12 puts the switch at 200 points whatever the width.
    const double switchTop = gridTop + 2 * keyRowHeight + keySpacing + rowSpacing;
    layout.autoNotes = QRectF(
        (width - autoNotes.width()) / 2, switchTop, autoNotes.width(), autoNotes.height());
    layout.height = switchTop + autoNotes.height();
    return layout;
}

} // namespace screens::play
