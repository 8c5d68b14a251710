#pragma once

#include "core/choices.h"
#include "ui/theme.h"

#include <QObject>

#include <memory>
#include <optional>

class QSettings;

namespace ui {

// The player's app-wide choices: board style, appearance, tint and the haptics switch. Read once
// from the preferences; every assignment writes through at once, and the change signals fire
// only when a value really changes. Main thread only.
class TavoSettings : public QObject
{
    Q_OBJECT
public:
    // Missing or unreadable values give clean, system, tangerine and haptics on; nothing is
    // written back until the player changes a value. Copies the haptics switch into the player.
    explicit TavoSettings(std::shared_ptr<QSettings> defaults, QObject *parent = nullptr);

    // The settings of the application's own preferences, created on first use.
    static TavoSettings &shared();

    core::BoardStyle style() const { return m_style; }
    core::Appearance appearance() const { return m_appearance; }
    core::Tint tint() const { return m_tint; }
    bool haptics() const { return m_haptics; }

    void setStyle(core::BoardStyle style);
    void setAppearance(core::Appearance appearance);
    void setTint(core::Tint tint);
    // Also switches the haptics player.
    void setHaptics(bool on);

    // The theme for the desktop's scheme: system follows it; night is night whatever it says.
    Theme theme(ColorScheme system) const;
    // The scheme the window asks for; absent for system (follow the desktop).
    std::optional<ColorScheme> preferredScheme() const;

Q_SIGNALS:
    void styleChanged(core::BoardStyle style);
    void appearanceChanged(core::Appearance appearance);
    void tintChanged(core::Tint tint);
    void hapticsChanged(bool on);

private:
    void write(const QString &key, const QVariant &value);

    std::shared_ptr<QSettings> m_defaults;
    core::BoardStyle m_style = core::BoardStyle::clean;
    core::Appearance m_appearance = core::Appearance::system;
    core::Tint m_tint = core::Tint::tangerine;
    bool m_haptics = true;
};

} // namespace ui
