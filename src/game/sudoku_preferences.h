#pragma once

#include <QObject>
#include <QSettings>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace game {

// What each digit key of the pad counts.
class KeyCount
{
public:
    enum Value : std::uint8_t { remaining, placed, off };

    constexpr KeyCount() = default;
    constexpr KeyCount(Value value)
        : m_value(value)
    { }
    constexpr operator Value() const { return m_value; }

    static constexpr std::array<KeyCount, 3> allCases() { return { remaining, placed, off }; }
    // Exactly "remaining", "placed" or "off"; absent for any other text.
    static std::optional<KeyCount> fromRawValue(QStringView raw);

    QString rawValue() const;
    QString id() const { return rawValue(); }
    // "Remaining", "Placed", "Off".
    QString name() const;

private:
    Value m_value = remaining;
};

// The player's play settings, read once from the preferences at construction and written through
// at every change. A missing value, or one of the wrong type, reads as the default: every switch
// on, keys counting what remains. Main thread only.
class SudokuPreferences : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool showTimer READ showTimer WRITE setShowTimer NOTIFY showTimerChanged)
    Q_PROPERTY(
        bool checkMistakes READ checkMistakes WRITE setCheckMistakes NOTIFY checkMistakesChanged)
    Q_PROPERTY(bool highlightHouse READ highlightHouse WRITE setHighlightHouse NOTIFY
            highlightHouseChanged)
    Q_PROPERTY(
        bool highlightSame READ highlightSame WRITE setHighlightSame NOTIFY highlightSameChanged)
    Q_PROPERTY(bool autoCleanNotes READ autoCleanNotes WRITE setAutoCleanNotes NOTIFY
            autoCleanNotesChanged)
    Q_PROPERTY(bool dimFinishedDigits READ dimFinishedDigits WRITE setDimFinishedDigits NOTIFY
            dimFinishedDigitsChanged)

public:
    // settings: the preference store (core::openPreferences keeps value types); kept and shared.
    explicit SudokuPreferences(std::shared_ptr<QSettings> settings, QObject *parent = nullptr);

    // The process-wide instance over the application's preferences, made on first use.
    static SudokuPreferences &shared();

    bool showTimer() const { return m_showTimer; }
    bool checkMistakes() const { return m_checkMistakes; }
    bool highlightHouse() const { return m_highlightHouse; }
    bool highlightSame() const { return m_highlightSame; }
    bool autoCleanNotes() const { return m_autoCleanNotes; }
    bool dimFinishedDigits() const { return m_dimFinishedDigits; }
    KeyCount keyCount() const { return m_keyCount; }

    // Every setter writes the key, also when the value does not change; only a change notifies.
    void setShowTimer(bool on);
    void setCheckMistakes(bool on);
    void setHighlightHouse(bool on);
    void setHighlightSame(bool on);
    void setAutoCleanNotes(bool on);
    void setDimFinishedDigits(bool on);
    void setKeyCount(KeyCount count);

Q_SIGNALS:
    void showTimerChanged(bool on);
    void checkMistakesChanged(bool on);
    void highlightHouseChanged(bool on);
    void highlightSameChanged(bool on);
    void autoCleanNotesChanged(bool on);
    void dimFinishedDigitsChanged(bool on);
    void keyCountChanged(game::KeyCount count);

private:
    void write(const QString &key, const QVariant &value);
    void writeSwitch(
        bool &field, bool on, const QString &key, void (SudokuPreferences::*changed)(bool));

    std::shared_ptr<QSettings> m_settings;
    bool m_showTimer = true;
    bool m_checkMistakes = true;
    bool m_highlightHouse = true;
    bool m_highlightSame = true;
    bool m_autoCleanNotes = true;
    bool m_dimFinishedDigits = true;
    KeyCount m_keyCount = KeyCount::remaining;
};

} // namespace game
