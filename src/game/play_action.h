#pragma once

#include <cstdint>

namespace game {

// One play command, shared by the keyboard, the menu bar and the session.
struct PlayAction
{
    enum class Kind : std::uint8_t {
        enter, // place digit, or note it in pencil mode
        note, // toggle digit's pencil mark
        move, // move the selection by rows and cols, wrapping around
        nextEmpty,
        previousEmpty,
        erase,
        undo,
        redo,
        togglePause,
        toggleNotesMode,
        hint, // ask for a hint, or close the one on show
        advanceHint,
        dismissHint,
    };

    Kind kind = Kind::enter;
    int digit = 0; // 1-9 for enter and note, else 0
    int rows = 0; // for move
    int cols = 0;

    static constexpr PlayAction enter(int digit) { return { Kind::enter, digit, 0, 0 }; }
    static constexpr PlayAction note(int digit) { return { Kind::note, digit, 0, 0 }; }
    static constexpr PlayAction move(int rows, int cols) { return { Kind::move, 0, rows, cols }; }
    static constexpr PlayAction of(Kind kind) { return { kind, 0, 0, 0 }; }

    bool operator==(const PlayAction &) const = default;
};

} // namespace game
