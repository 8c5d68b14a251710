#pragma once

#include "ui/palette.h"
#include "ui/theme.h"

#include <QFont>

namespace ui {

// Which of the theme's fonts a text uses, at what size (points) and weight, in which colour role.
struct TextStyle
{
    enum class Face { ui, title, clock };

    Face face = Face::ui;
    double size = 15;
    QFont::Weight weight = QFont::Normal;
    QColor Palette::*role = &Palette::ink;
    double tracking = 0; // extra space after each letter, in points

    QFont font(const Theme &theme) const;
    QColor color(const Theme &theme) const { return theme.palette.*role; }

    static TextStyle ui(
        double size, QFont::Weight weight = QFont::Normal, QColor Palette::*role = &Palette::ink)
    {
        return { Face::ui, size, weight, role };
    }
    static TextStyle clock(
        double size, QFont::Weight weight = QFont::Normal, QColor Palette::*role = &Palette::ink)
    {
        return { Face::clock, size, weight, role };
    }
    static TextStyle title(double size, QColor Palette::*role = &Palette::ink)
    {
        return { Face::title, size, QFont::Bold, role };
    }
    TextStyle tracked(double points) const
    {
        TextStyle style = *this;
        style.tracking = points;
        return style;
    }

private:
    QFont faceFont(const Theme &theme) const;
};

} // namespace ui
