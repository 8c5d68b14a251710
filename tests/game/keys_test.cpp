/*
 * Checks how key presses turn into play actions, with two tables run against two overloads of
 * action(). The first table passes the key, the typed characters and the modifiers separately; the
 * second builds real Qt key events, which have to be reduced to the same kind of answer. In both,
 * an empty optional means that the press gives no action. Between them a plain test pins down
 * which texts digit() reads as a digit.
 */
#include "game/play_keys.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

using namespace game;
using namespace game::PlayKeys;
using Kind = PlayAction::Kind;

namespace {

constexpr Modifiers none;
constexpr Modifiers shift = Modifier::shift;
constexpr Modifiers option = Modifier::option;
constexpr Modifiers command = Modifier::command;
constexpr Modifiers control = Modifier::control;

std::optional<PlayAction> just(Kind kind)
{
    return PlayAction::of(kind);
}

} // namespace

struct KeyCase
{
    // Becomes part of the test's name, so it has to be unique within its table and made of
    // letters, digits or underscores, as GoogleTest demands.
    const char *name;
    Key key;
    const char16_t *characters;
    Modifiers modifiers;
    std::optional<PlayAction> action;
    // GoogleTest finds this by argument-dependent lookup and prints the name when a case fails;
    // without it the report would show the raw bytes of the struct.
    friend void PrintTo(const KeyCase &c, std::ostream *out) { *out << c.name; }
};

class KeyMap : public testing::TestWithParam<KeyCase>
{
};

TEST_P(KeyMap, GivesTheAction)
{
    const KeyCase &c = GetParam();
    EXPECT_EQ(action(c.key, QStringView(c.characters), c.modifiers), c.action);
}

// A digit on the key becomes a note with Shift or Option, but a digit known only from the typed
// characters is entered even with Shift, since some layouts need Shift to type it. Control stops a
// press even together with Command. Command lets Z through, with Shift for redo, but neither a
// digit nor H. Shift turns Tab around, yet leaves arrows and N as they are. A move is row then
// column, so (-1, 0) is up.
INSTANTIATE_TEST_SUITE_P(Keys, KeyMap,
    testing::Values(KeyCase { "Digit", U'5', u"5", none, PlayAction::enter(5) },
        KeyCase { "ShiftDigitNotes", U'5', u"%", shift, PlayAction::note(5) },
        KeyCase { "OptionDigitNotes", U'5', u"∞", option, PlayAction::note(5) },
        KeyCase { "TypedDigitEnters", U'x', u"5", none, PlayAction::enter(5) },
        KeyCase { "TypedDigitEntersWithShift", U'x', u"5", shift, PlayAction::enter(5) },
        KeyCase { "Zero", U'0', u"0", none, std::nullopt },
        KeyCase { "TypedTen", U'x', u"10", none, std::nullopt },
        KeyCase { "ControlDigit", U'5', u"5", control, std::nullopt },
        KeyCase { "ControlZ", U'z', u"z", control, std::nullopt },
        KeyCase { "ControlWithCommandZ", U'z', u"z", control | command, std::nullopt },
        KeyCase { "CommandZUndoes", U'z', u"z", command, just(Kind::undo) },
        KeyCase { "ShiftCommandZRedoes", U'z', u"Z", command | shift, just(Kind::redo) },
        KeyCase { "CommandDigit", U'5', u"5", command, std::nullopt },
        KeyCase { "CommandH", U'h', u"h", command, std::nullopt },
        KeyCase { "Up", upArrow, u"", none, PlayAction::move(-1, 0) },
        KeyCase { "Down", downArrow, u"", none, PlayAction::move(1, 0) },
        KeyCase { "Left", leftArrow, u"", none, PlayAction::move(0, -1) },
        KeyCase { "ShiftRightStillMoves", rightArrow, u"", shift, PlayAction::move(0, 1) },
        KeyCase { "Delete", deleteKey, u"\b", none, just(Kind::erase) },
        KeyCase { "ForwardDelete", forwardDelete, u"", none, just(Kind::erase) },
        KeyCase { "DeleteCharacter", deleteCharacter, u"\x7f", none, just(Kind::erase) },
        KeyCase { "Tab", tab, u"\t", none, just(Kind::nextEmpty) },
        KeyCase { "ShiftTab", tab, u"\t", shift, just(Kind::previousEmpty) },
        KeyCase { "BackTabCharacter", backTabCharacter, u"\x19", shift, just(Kind::previousEmpty) },
        KeyCase { "Space", space, u" ", none, just(Kind::togglePause) },
        KeyCase { "OptionSpaceStillPauses", space, u" ", option, just(Kind::togglePause) },
        KeyCase { "Return", returnKey, u"\r", none, just(Kind::advanceHint) },
        KeyCase { "KeypadEnter", enterCharacter, u"\x03", none, just(Kind::advanceHint) },
        KeyCase { "Escape", escape, u"\x1b", none, just(Kind::dismissHint) },
        KeyCase { "N", U'n', u"n", none, just(Kind::toggleNotesMode) },
        KeyCase { "ShiftN", U'n', u"N", shift, just(Kind::toggleNotesMode) },
        KeyCase { "U", U'u', u"u", none, just(Kind::undo) },
        KeyCase { "Z", U'z', u"z", none, just(Kind::undo) },
        KeyCase { "H", U'h', u"h", none, just(Kind::hint) },
        KeyCase { "OtherLetter", U'q', u"q", none, std::nullopt },
        KeyCase { "Nothing", 0, u"", none, std::nullopt }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(KeyDigits, ReadSignedDecimalsFromOneToNine)
{
    EXPECT_EQ(digit(u"7"), 7);
    EXPECT_EQ(digit(u"+7"), 7);
    EXPECT_EQ(digit(u"07"), 7);
    // Each of these must fail as a whole, not be cut down to a digit: 10 is out of range, the long
    // row of nines is too large for an int and must not wrap, a leading space or trailing letter
    // spoils the text, and the last one is a seven from another script.
    for (const char16_t *text :
        { u"", u"+", u"-7", u"0", u"10", u"99999999999999999999", u"7a", u" 7", u"٧" })
        EXPECT_EQ(digit(QStringView(text)), std::nullopt) << QString::fromUtf16(text).toStdString();
}

struct QtKeyCase
{
    const char *name;
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    // The position of the key on the keyboard, whatever the layout types there. On the digit row
    // the digit is the code minus 9: 10 gives 1, 14 gives 5 and 18 gives 9, while 19 would give 10
    // and so gives nothing. Zero is used for a synthetic event that has no position.
    quint32 scanCode;
    const char16_t *text;
    std::optional<PlayAction> action;
    friend void PrintTo(const QtKeyCase &c, std::ostream *out) { *out << c.name; }
};

class QtKeys : public testing::TestWithParam<QtKeyCase>
{
};

TEST_P(QtKeys, MapLikeThePlatformKeys)
{
    const QtKeyCase &c = GetParam();
    // The long constructor is needed to carry the scan code; the two zeros after it are the native
    // virtual key and the native modifiers.
    const QKeyEvent event(
        QEvent::KeyPress, c.qtKey, c.modifiers, c.scanCode, 0, 0, QString::fromUtf16(c.text));
    EXPECT_EQ(action(event), c.action);
}

// Qt's Ctrl plays the part of Command and Alt that of Option, while Meta blocks a digit as Control
// does in the first table. Ctrl+Z arrives with the text \x1a instead of z, so the Qt key has to
// decide. Shift with scan code 18 gives a note although the text is already 9, because the key's
// position counts before the typed character. With scan code 0 and the text %, the 5 comes from
// the Qt key.
INSTANTIATE_TEST_SUITE_P(Keys, QtKeys,
    testing::Values(
        QtKeyCase { "Digit", Qt::Key_5, Qt::NoModifier, 14, u"5", PlayAction::enter(5) },
        QtKeyCase { "ShiftDigitTypesPercent", Qt::Key_Percent, Qt::ShiftModifier, 14, u"%",
            PlayAction::note(5) },
        QtKeyCase { "AltDigit", Qt::Key_3, Qt::AltModifier, 12, u"3", PlayAction::note(3) },
        QtKeyCase { "DigitRowOfAnotherLayout", Qt::Key_ParenLeft, Qt::NoModifier, 14, u"(",
            PlayAction::enter(5) },
        // A French layout types symbols on the unshifted digit row: the row's first and last
        // keys still say 1 and 9, and the key beyond them (0) says nothing.
        QtKeyCase { "DigitRowFirstKeyOfAnotherLayout", Qt::Key_Ampersand, Qt::NoModifier, 10, u"&",
            PlayAction::enter(1) },
        QtKeyCase { "DigitRowLastKeyOfAnotherLayout", Qt::Key_Ccedilla, Qt::NoModifier, 18, u"ç",
            PlayAction::enter(9) },
        QtKeyCase { "DigitRowZeroKeyOfAnotherLayout", Qt::Key_Agrave, Qt::NoModifier, 19, u"à",
            std::nullopt },
        QtKeyCase { "ShiftedDigitOfAnotherLayoutNotes", Qt::Key_9, Qt::ShiftModifier, 18, u"9",
            PlayAction::note(9) },
        QtKeyCase { "KeypadDigit", Qt::Key_7, Qt::KeypadModifier, 79, u"7", PlayAction::enter(7) },
        QtKeyCase {
            "SyntheticShiftDigit", Qt::Key_5, Qt::ShiftModifier, 0, u"%", PlayAction::note(5) },
        QtKeyCase { "CtrlZTypesAControlCharacter", Qt::Key_Z, Qt::ControlModifier, 52, u"\x1a",
            just(Kind::undo) },
        QtKeyCase { "CtrlShiftZ", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, 52, u"\x1a",
            just(Kind::redo) },
        QtKeyCase { "CtrlDigit", Qt::Key_5, Qt::ControlModifier, 14, u"5", std::nullopt },
        QtKeyCase { "MetaIsTheFreeKey", Qt::Key_5, Qt::MetaModifier, 14, u"5", std::nullopt },
        QtKeyCase { "Tab", Qt::Key_Tab, Qt::NoModifier, 23, u"\t", just(Kind::nextEmpty) },
        QtKeyCase {
            "Backtab", Qt::Key_Backtab, Qt::ShiftModifier, 23, u"", just(Kind::previousEmpty) },
        QtKeyCase {
            "KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, 104, u"\r", just(Kind::advanceHint) },
        QtKeyCase { "Return", Qt::Key_Return, Qt::NoModifier, 36, u"\r", just(Kind::advanceHint) },
        QtKeyCase { "Backspace", Qt::Key_Backspace, Qt::NoModifier, 22, u"\b", just(Kind::erase) },
        QtKeyCase { "Delete", Qt::Key_Delete, Qt::NoModifier, 119, u"\x7f", just(Kind::erase) },
        QtKeyCase { "Escape", Qt::Key_Escape, Qt::NoModifier, 9, u"\x1b", just(Kind::dismissHint) },
        QtKeyCase { "Space", Qt::Key_Space, Qt::NoModifier, 65, u" ", just(Kind::togglePause) },
        QtKeyCase {
            "ShiftLeft", Qt::Key_Left, Qt::ShiftModifier, 113, u"", PlayAction::move(0, -1) },
        QtKeyCase { "ShiftN", Qt::Key_N, Qt::ShiftModifier, 57, u"N", just(Kind::toggleNotesMode) },
        QtKeyCase { "H", Qt::Key_H, Qt::NoModifier, 43, u"h", just(Kind::hint) },
        QtKeyCase { "ShiftAlone", Qt::Key_Shift, Qt::ShiftModifier, 50, u"", std::nullopt }),
    [](const auto &info) { return std::string(info.param.name); });
