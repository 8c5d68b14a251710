/*
 * Turns a key press into a play action through a chain of rules in which the first match wins:
 * modifiers, the digit on the key, the digit typed, named keys, then letters. Control and command
 * are settled first, so a shortcut such as command-5 never enters a digit.
 */
#include "game/play_keys.h"

#include <array>
#include <utility>

namespace game::PlayKeys {

namespace {

using Kind = PlayAction::Kind;

std::optional<PlayAction> namedKeyAction(Key key, Modifiers modifiers)
{
    switch (key) {
    case upArrow:
        return PlayAction::move(-1, 0);
    case downArrow:
        return PlayAction::move(1, 0);
    case leftArrow:
        return PlayAction::move(0, -1);
    case rightArrow:
        return PlayAction::move(0, 1);
    case deleteKey:
    case forwardDelete:
    case deleteCharacter:
        return PlayAction::of(Kind::erase);
    case tab:
        // Shift-Tab can also arrive as backTabCharacter, which gives the same action below.
        return PlayAction::of(
            modifiers.testFlag(Modifier::shift) ? Kind::previousEmpty : Kind::nextEmpty);
    case space:
        return PlayAction::of(Kind::togglePause);
    case returnKey:
    case enterCharacter:
        return PlayAction::of(Kind::advanceHint);
    case escape:
        return PlayAction::of(Kind::dismissHint);
    case backTabCharacter:
        return PlayAction::of(Kind::previousEmpty);
    default:
        return std::nullopt;
    }
}

QString keyText(Key key)
{
    // Built from a whole code point, as a key above U+FFFF would not fit in one QChar.
    const char32_t character = key;
    return QString::fromUcs4(&character, 1);
}

} // namespace

std::optional<int> digit(QStringView text)
{
    bool negative = false;
    // One sign is taken off: "+7" gives 7, "-7" fails the last test, and a lone sign leaves
    // nothing to read.
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-')) {
        negative = text.front() == u'-';
        text = text.sliced(1);
    }
    if (text.isEmpty())
        return std::nullopt;
    // Leading zeros do no harm, "007" giving 7; "12" goes to 1, then to min(12, 10) = 10, which is
    // out of range.
    int value = 0;
    for (const QChar c : text) {
        // A plain range test, because QChar::isDigit would also accept digits of other scripts.
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // Anything past 9 is out anyway; stop growing before it could overflow.
        value = std::min(value * 10 + (c.unicode() - u'0'), 10);
    }
    if (negative || value < 1 || value > 9)
        return std::nullopt;
    return value;
}

std::optional<PlayAction> action(Key key, QStringView characters, Modifiers modifiers)
{
    if (modifiers.testFlag(Modifier::control))
        return std::nullopt;
    // Lower-cased because Shift or Caps Lock can turn the letter into a capital.
    const QString lower = characters.toString().toLower();
    if (modifiers.testFlag(Modifier::command)) {
        if (lower != u"z")
            return std::nullopt;
        return PlayAction::of(modifiers.testFlag(Modifier::shift) ? Kind::redo : Kind::undo);
    }
    // Key 5 with shift or option gives note(5), whatever text it typed; with neither it gives
    // enter(5).
    if (const auto fromKey = digit(keyText(key))) {
        const bool noting
            = modifiers.testFlag(Modifier::shift) || modifiers.testFlag(Modifier::option);
        return noting ? PlayAction::note(*fromKey) : PlayAction::enter(*fromKey);
    }
    // Reached when the key itself is no digit; shift and option no longer make it a note.
    if (const auto typed = digit(characters))
        return PlayAction::enter(*typed);
    if (const auto named = namedKeyAction(key, modifiers))
        return named;
    if (lower == u"n")
        return PlayAction::of(Kind::toggleNotesMode);
    // Command was dealt with above, so this is a bare z, and holding shift does not make it redo.
    if (lower == u"u" || lower == u"z")
        return PlayAction::of(Kind::undo);
    if (lower == u"h")
        return PlayAction::of(Kind::hint);
    return std::nullopt;
}

} // namespace game::PlayKeys
