#pragma once

#include "core/choices.h"
#include "ui/theme.h"

namespace socialtest {

// The looks the social renders are drawn in: every style in light and night, each with its own
// tint.
struct Look
{
    const char *name;
    core::BoardStyle style;
    ui::Tone tone;
    core::Tint tint;
};

inline const Look looks[] = {
    { "clean_light", core::BoardStyle::clean, ui::Tone::light, core::Tint::tangerine },
    { "clean_night", core::BoardStyle::clean, ui::Tone::night, core::Tint::ocean },
    { "book_light", core::BoardStyle::book, ui::Tone::light, core::Tint::rose },
    { "book_night", core::BoardStyle::book, ui::Tone::night, core::Tint::iris },
    { "pixel_light", core::BoardStyle::pixel, ui::Tone::light, core::Tint::graphite },
    { "pixel_night", core::BoardStyle::pixel, ui::Tone::night, core::Tint::mint },
};

} // namespace socialtest
