#pragma once

#include "core/haptics.h"

#include <optional>

class QAbstractButton;

namespace ui {

// How a button reacts to a press: its content sinks to scale and dims a little, with a spring,
// and the haptic (if any) plays when the press begins.
struct PressStyle
{
    double scale = 0.95;
    std::optional<core::Haptics::Event> haptic;

    // The usual press: 0.95 with the press haptic.
    static PressStyle press() { return { 0.95, core::Haptics::Event::press }; }
    static PressStyle press(double scale, std::optional<core::Haptics::Event> haptic = std::nullopt)
    {
        return { scale, haptic };
    }
};

// Gives button (and everything drawn inside it) the press style. Replaces any graphics effect
// the button had; calling it again changes the style.
void applyPressStyle(QAbstractButton *button, const PressStyle &style);

} // namespace ui
