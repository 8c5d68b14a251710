#include "game/play_keys.h"

#include <QKeyEvent>

// Qt's key events as the key map's presses. On Linux the Ctrl key plays the part of the
// shortcut key, so the key the map keeps free is Meta.
namespace game::PlayKeys {

namespace {

// X11 and Wayland report the keys of the digit row 1-9 as key codes 10-18 (evdev + 8), whatever
// the layout: Shift-5 that typed "%" on one layout, or an unshifted "(" on another, still says 5.
constexpr quint32 digitRowFirst = 10;
constexpr quint32 digitRowLast = 18;

Modifiers modifiersOf(Qt::KeyboardModifiers qt)
{
    Modifiers modifiers;
    modifiers.setFlag(Modifier::command, qt.testFlag(Qt::ControlModifier));
    modifiers.setFlag(Modifier::shift, qt.testFlag(Qt::ShiftModifier));
    modifiers.setFlag(Modifier::option, qt.testFlag(Qt::AltModifier));
    modifiers.setFlag(Modifier::control, qt.testFlag(Qt::MetaModifier));
    return modifiers;
}

std::optional<Key> namedKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Up:
        return upArrow;
    case Qt::Key_Down:
        return downArrow;
    case Qt::Key_Left:
        return leftArrow;
    case Qt::Key_Right:
        return rightArrow;
    case Qt::Key_Backspace:
        return deleteKey;
    case Qt::Key_Delete:
        return forwardDelete;
    case Qt::Key_Tab:
        return tab;
    case Qt::Key_Backtab:
        return backTabCharacter;
    case Qt::Key_Return:
        return returnKey;
    case Qt::Key_Enter: // the keypad's
        return enterCharacter;
    case Qt::Key_Escape:
        return escape;
    case Qt::Key_Space:
        return space;
    default:
        return std::nullopt;
    }
}

bool isLetter(int qtKey)
{
    return qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z;
}

bool isControlText(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    return false;
}

Key characterKey(const QKeyEvent &event)
{
    const int qtKey = event.key();
    const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return Key(u'0' + (qtKey - Qt::Key_0));
    if (!keypad && event.nativeScanCode() >= digitRowFirst
        && event.nativeScanCode() <= digitRowLast)
        return Key(u'1' + (event.nativeScanCode() - digitRowFirst));
    if (isLetter(qtKey))
        return Key(u'a' + (qtKey - Qt::Key_A));
    const QString text = event.text();
    if (!text.isEmpty() && !isControlText(text))
        return text.toUcs4().front();
    return 0;
}

} // namespace

KeyPress keyPress(const QKeyEvent &event)
{
    KeyPress press;
    press.modifiers = modifiersOf(event.modifiers());
    press.key = namedKey(event.key()).value_or(characterKey(event));
    press.characters = event.text();
    // Ctrl-Z types U+001A; the map wants the letter.
    if (isLetter(event.key()) && (press.characters.isEmpty() || isControlText(press.characters)))
        press.characters = QChar(u'a' + (event.key() - Qt::Key_A));
    return press;
}

std::optional<PlayAction> action(const QKeyEvent &event)
{
    const KeyPress press = keyPress(event);
    return action(press.key, press.characters, press.modifiers);
}

} // namespace game::PlayKeys
