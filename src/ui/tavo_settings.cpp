/*
 * Keeps four choices in memory, backed by the preferences, and turns the appearance into a theme
 * tone and a window scheme. The setters share one order: write, compare, store, then signal, so a
 * slot that calls the getter already sees the new value.
 */
#include "ui/tavo_settings.h"

#include "core/haptics.h"
#include "core/look_preferences.h"
#include "core/preferences.h"

#include <QSettings>

namespace ui {

namespace {

const QString hapticsKey = QStringLiteral("tavo.haptics");

} // namespace

TavoSettings::TavoSettings(std::shared_ptr<QSettings> defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(std::move(defaults))
{
    m_style = core::preferredStyle(*m_defaults);
    m_appearance = core::preferredAppearance(*m_defaults);
    m_tint = core::preferredTint(*m_defaults);
    m_haptics = core::preferenceBool(*m_defaults, hapticsKey).value_or(true);
    // The setter does not run at construction, so the stored switch is handed over here.
    core::Haptics::shared().setEnabled(m_haptics);
}

TavoSettings &TavoSettings::shared()
{
    // Never deleted, so it stays usable while other statics are destroyed at exit.
    static TavoSettings *settings = new TavoSettings(core::openPreferences());
    return *settings;
}

void TavoSettings::write(const QString &key, const QVariant &value)
{
    m_defaults->setValue(key, value);
    core::syncPreferences(*m_defaults);
}

void TavoSettings::setStyle(core::BoardStyle style)
{
    // Written before the comparison: picking the style already in use still stores it, though no
    // signal follows.
    write(core::stylePreferenceKey, style.rawValue());
    if (style == m_style)
        return;
    m_style = style;
    Q_EMIT styleChanged(style);
}

void TavoSettings::setAppearance(core::Appearance appearance)
{
    write(core::appearancePreferenceKey, appearance.rawValue());
    if (appearance == m_appearance)
        return;
    m_appearance = appearance;
    Q_EMIT appearanceChanged(appearance);
}

void TavoSettings::setTint(core::Tint tint)
{
    write(core::tintPreferenceKey, tint.rawValue());
    if (tint == m_tint)
        return;
    m_tint = tint;
    Q_EMIT tintChanged(tint);
}

void TavoSettings::setHaptics(bool on)
{
    write(hapticsKey, on);
    // Also ahead of the comparison, so the player is set again even when the value is unchanged.
    core::Haptics::shared().setEnabled(on);
    if (on == m_haptics)
        return;
    m_haptics = on;
    Q_EMIT hapticsChanged(on);
}

Theme TavoSettings::theme(ColorScheme system) const
{
    Tone tone = Tone::light;
    switch (m_appearance) {
    case core::Appearance::system:
        // Anything but dark counts as light.
        tone = system == ColorScheme::dark ? Tone::dark : Tone::light;
        break;
    case core::Appearance::light:
        tone = Tone::light;
        break;
    case core::Appearance::dark:
        tone = Tone::dark;
        break;
    case core::Appearance::night:
        tone = Tone::night;
        break;
    }
    return Theme(m_style, tone, m_tint);
}

std::optional<ColorScheme> TavoSettings::preferredScheme() const
{
    switch (m_appearance) {
    case core::Appearance::system:
        return std::nullopt;
    case core::Appearance::light:
        return ColorScheme::light;
    case core::Appearance::dark:
    // Night differs from dark only in theme(); the window asks for the dark scheme for both.
    case core::Appearance::night:
        break;
    }
    return ColorScheme::dark;
}

} // namespace ui
