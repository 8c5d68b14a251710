/*
 * Builds a style's font: faceFont() picks it from the theme, font() adds letter spacing.
 */
#include "ui/text_style.h"

namespace ui {

QFont TextStyle::font(const Theme &theme) const
{
    QFont font = faceFont(theme);
    if (tracking != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    return font;
}

QFont TextStyle::faceFont(const Theme &theme) const
{
    switch (face) {
    // Only size is passed, so weight has no effect on titles.
    case Face::title:
        return theme.titleFont(size);
    case Face::clock:
        return theme.clockFont(size, weight);
    case Face::ui:
        break;
    }
    return theme.uiFont(size, weight);
}

} // namespace ui
