/*
 * Each reader passes its own key and fallback to one shared template, which looks the setting up
 * again on every call.
 */
#include "core/look_preferences.h"

#include "core/preferences.h"

namespace core {

namespace {

template <typename Choice>
Choice readChoice(const QSettings &preferences, const QString &key, Choice fallback)
{
    const auto raw = preferenceString(preferences, key);
    if (!raw)
        return fallback;
    // An unknown raw value ends like a missing key, so callers cannot tell them apart.
    return Choice::fromRawValue(*raw).value_or(fallback);
}

} // namespace

BoardStyle preferredStyle(const QSettings &preferences)
{
    // The explicit BoardStyle(...) makes Choice deduce as BoardStyle, whose fromRawValue is then
    // used.
    return readChoice(preferences, stylePreferenceKey, BoardStyle(BoardStyle::clean));
}

Appearance preferredAppearance(const QSettings &preferences)
{
    return readChoice(preferences, appearancePreferenceKey, Appearance(Appearance::system));
}

Tint preferredTint(const QSettings &preferences)
{
    return readChoice(preferences, tintPreferenceKey, Tint(Tint::tangerine));
}

} // namespace core
