#pragma once

#include "core/choices.h"
#include "ui/theme.h"

#include <QApplication>

#include <ostream>

namespace testing_me {

// A look the Me screen's pictures are drawn in.
struct Look
{
    const char *name;
    core::BoardStyle style;
    ui::Tone tone;
    core::Tint tint;

    ui::Theme theme() const { return ui::Theme(style, tone, tint); }
    friend void PrintTo(const Look &look, std::ostream *out) { *out << look.name; }
};

// Every style, light and night, each in another tint.
inline const Look renderLooks[] = {
    { "clean_light", core::BoardStyle::clean, ui::Tone::light, core::Tint::tangerine },
    { "clean_night", core::BoardStyle::clean, ui::Tone::night, core::Tint::iris },
    { "book_light", core::BoardStyle::book, ui::Tone::light, core::Tint::coral },
    { "book_night", core::BoardStyle::book, ui::Tone::night, core::Tint::ocean },
    { "pixel_light", core::BoardStyle::pixel, ui::Tone::light, core::Tint::rose },
    { "pixel_night", core::BoardStyle::pixel, ui::Tone::night, core::Tint::graphite },
};

// Lets the layouts take the theme's fonts: each pass may post the next measure.
inline void settleLayouts()
{
    for (int i = 0; i < 6; ++i)
        QApplication::processEvents();
}

} // namespace testing_me
