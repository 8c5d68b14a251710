/*
 * Keeps the play settings in memory and mirrors them to the preference store. The constructor
 * reads every key once, and the getters then answer from the fields. Each setter goes through
 * write(), which stores and syncs the value, before the field is compared, updated and announced.
 * The six switches share writeSwitch(), while the key count follows the same steps with its text
 * form.
 */
#include "game/sudoku_preferences.h"

#include "core/preferences.h"
#include "core/raw_value.h"

namespace game {

namespace {

// These names are the stored format: a renamed key would no longer find the player's value and the
// setting would return to its default.
const QString showTimerKey = QStringLiteral("sudoku.showTimer");
const QString checkMistakesKey = QStringLiteral("sudoku.checkMistakes");
const QString highlightHouseKey = QStringLiteral("sudoku.highlightHouse");
const QString highlightSameKey = QStringLiteral("sudoku.highlightSame");
const QString autoCleanNotesKey = QStringLiteral("sudoku.autoCleanNotes");
const QString dimFinishedDigitsKey = QStringLiteral("sudoku.dimFinishedDigits");
const QString keyCountKey = QStringLiteral("sudoku.keyCount");

} // namespace

std::optional<KeyCount> KeyCount::fromRawValue(QStringView raw)
{
    return core::caseWithRawValue<KeyCount>(raw);
}

QString KeyCount::rawValue() const
{
    switch (m_value) {
    case placed:
        return QStringLiteral("placed");
    case off:
        return QStringLiteral("off");
    // Leaves the switch for the final return, so the function yields a text on every path.
    case remaining:
        break;
    }
    return QStringLiteral("remaining");
}

QString KeyCount::name() const
{
    return core::capitalised(rawValue());
}

SudokuPreferences::SudokuPreferences(std::shared_ptr<QSettings> settings, QObject *parent)
    : QObject(parent)
    , m_settings(std::move(settings))
{
    const QSettings &stored = *m_settings;
    // value_or() applies when no usable bool is found, so a stored false is kept and not mistaken
    // for a missing value.
    m_showTimer = core::preferenceBool(stored, showTimerKey).value_or(true);
    m_checkMistakes = core::preferenceBool(stored, checkMistakesKey).value_or(true);
    m_highlightHouse = core::preferenceBool(stored, highlightHouseKey).value_or(true);
    m_highlightSame = core::preferenceBool(stored, highlightSameKey).value_or(true);
    m_autoCleanNotes = core::preferenceBool(stored, autoCleanNotesKey).value_or(true);
    m_dimFinishedDigits = core::preferenceBool(stored, dimFinishedDigitsKey).value_or(true);
    // There are two fallbacks: without a stored string the field keeps its initial value, and a
    // string that names no case, such as "Placed" with a capital, becomes remaining.
    if (const auto raw = core::preferenceString(stored, keyCountKey))
        m_keyCount = KeyCount::fromRawValue(*raw).value_or(KeyCount::remaining);
}

SudokuPreferences &SudokuPreferences::shared()
{
    // Never deleted, so the object stays usable while other statics are destroyed at exit.
    static SudokuPreferences *instance = new SudokuPreferences(core::openPreferences());
    return *instance;
}

void SudokuPreferences::setShowTimer(bool on)
{
    writeSwitch(m_showTimer, on, showTimerKey, &SudokuPreferences::showTimerChanged);
}

void SudokuPreferences::setCheckMistakes(bool on)
{
    writeSwitch(m_checkMistakes, on, checkMistakesKey, &SudokuPreferences::checkMistakesChanged);
}

void SudokuPreferences::setHighlightHouse(bool on)
{
    writeSwitch(m_highlightHouse, on, highlightHouseKey, &SudokuPreferences::highlightHouseChanged);
}

void SudokuPreferences::setHighlightSame(bool on)
{
    writeSwitch(m_highlightSame, on, highlightSameKey, &SudokuPreferences::highlightSameChanged);
}

void SudokuPreferences::setAutoCleanNotes(bool on)
{
    writeSwitch(m_autoCleanNotes, on, autoCleanNotesKey, &SudokuPreferences::autoCleanNotesChanged);
}

void SudokuPreferences::setDimFinishedDigits(bool on)
{
    writeSwitch(m_dimFinishedDigits, on, dimFinishedDigitsKey,
        &SudokuPreferences::dimFinishedDigitsChanged);
}

void SudokuPreferences::setKeyCount(KeyCount count)
{
    // Written before the comparison, so that choosing the value already in effect still puts the
    // key in the store, for example when it was running on a default.
    write(keyCountKey, count.rawValue());
    if (count == m_keyCount)
        return;
    // Set before the signal, so a slot that calls keyCount() sees the new value.
    m_keyCount = count;
    Q_EMIT keyCountChanged(count);
}

void SudokuPreferences::write(const QString &key, const QVariant &value)
{
    m_settings->setValue(key, value);
    // Written through at once, so a crash right after a change keeps it.
    core::syncPreferences(*m_settings);
}

// Takes the field by reference and the signal as a member pointer, so each switch passes its own
// pair; mixing up a field and a signal would compile without complaint.
void SudokuPreferences::writeSwitch(
    bool &field, bool on, const QString &key, void (SudokuPreferences::*changed)(bool))
{
    write(key, on);
    if (field == on)
        return;
    // The field changes first, and a slot that sets the same value again ends at the comparison
    // above instead of emitting forever.
    field = on;
    Q_EMIT(this->*changed)(on);
}

} // namespace game
