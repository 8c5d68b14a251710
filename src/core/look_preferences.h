#pragma once

#include "core/choices.h"

#include <QString>

class QSettings;

namespace core {

// The preference keys of the player's look.
inline const QString stylePreferenceKey = QStringLiteral("tavo.style");
inline const QString appearancePreferenceKey = QStringLiteral("tavo.appearance");
inline const QString tintPreferenceKey = QStringLiteral("tavo.tint");

// The choice the preferences hold; clean, system and tangerine when it is missing, not text or
// no known raw value.
BoardStyle preferredStyle(const QSettings &preferences);
Appearance preferredAppearance(const QSettings &preferences);
Tint preferredTint(const QSettings &preferences);

} // namespace core
