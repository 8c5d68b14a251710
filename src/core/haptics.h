#pragma once

namespace core {

// The player of haptic feedback for the player's actions. A desktop gives none: play() and
// prepare() do nothing, whatever the switch says. Main thread only.
class Haptics
{
public:
    enum class Event {
        tick,
        press,
        place,
        note,
        erase,
        undo,
        deny,
        mistake,
        unitComplete,
        digitComplete,
        solved,
        toggle
    };

    // The one player, made on first use; enabled until the app settings say otherwise.
    static Haptics &shared();

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    // At the moment of the action the event names. A player that gave feedback would give none
    // while disabled.
    void play(Event) const { }
    // Readies the player before feedback is expected.
    void prepare() const { }

private:
    bool m_enabled = true;
};

} // namespace core
