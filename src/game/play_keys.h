#pragma once

#include "game/play_action.h"

#include <QFlags>
#include <QString>
#include <QStringView>

#include <optional>

class QKeyEvent;

namespace game {

// The key map of the play screen: one key press to at most one play action. Pure, no state.
namespace PlayKeys {

// A key is one character. The named keys are characters of their own: private-use code points
// for the arrows and forward delete (as desktop key events traditionally report them), control
// characters for the rest.
using Key = char32_t;

inline constexpr Key upArrow = 0xF700;
inline constexpr Key downArrow = 0xF701;
inline constexpr Key leftArrow = 0xF702;
inline constexpr Key rightArrow = 0xF703;
inline constexpr Key forwardDelete = 0xF728;
inline constexpr Key deleteKey = 0x08; // backspace
inline constexpr Key tab = 0x09;
inline constexpr Key returnKey = 0x0D;
inline constexpr Key escape = 0x1B;
inline constexpr Key space = 0x20;
// The characters some keyboards send for Delete, keypad Enter and Shift-Tab.
inline constexpr Key deleteCharacter = 0x7F;
inline constexpr Key enterCharacter = 0x03;
inline constexpr Key backTabCharacter = 0x19;

// Command is the platform's shortcut key (Ctrl on Linux); control the key beside it that the map
// keeps free (Meta on Linux); option is Alt.
enum class Modifier : unsigned { command = 1, shift = 2, option = 4, control = 8 };
Q_DECLARE_FLAGS(Modifiers, Modifier)

// The action of a key press: key, the characters it typed, the modifiers held. Absent when the
// press is no play key and belongs to the rest of the interface.
std::optional<PlayAction> action(Key key, QStringView characters, Modifiers modifiers);

// The text read as a decimal integer (an optional sign, then ASCII digits only), kept when 1-9.
std::optional<int> digit(QStringView text);

// A key event of the platform as the map's key press. Ctrl is command and Meta control; a
// Shift-digit that typed "%" still carries its digit (the key's place on the keyboard gives it);
// Ctrl-letters that typed control characters carry their letter; Shift-Tab is
// backTabCharacter and the keypad's Enter enterCharacter.
struct KeyPress
{
    Key key = 0;
    QString characters;
    Modifiers modifiers;

    bool operator==(const KeyPress &) const = default;
};
KeyPress keyPress(const QKeyEvent &event);
// action() of keyPress(event).
std::optional<PlayAction> action(const QKeyEvent &event);

} // namespace PlayKeys
} // namespace game

Q_DECLARE_OPERATORS_FOR_FLAGS(game::PlayKeys::Modifiers)
