/*
 * Turns the visual choices into text and back through constexpr tables indexed by the enum value.
 * Raw values go out from the tables directly, and display names are those same words capitalised,
 * so most names need no table of their own.
 */
#include "core/choices.h"

#include "core/raw_value.h"

namespace core {

namespace {

// Entries must stay in the order of each class's Value enum, since m_value is the index: a swapped
// pair would silently change what stored raw values mean.
constexpr std::array<QStringView, 3> styleRaw { u"clean", u"book", u"pixel" };
constexpr std::array<QStringView, 4> appearanceRaw { u"system", u"light", u"dark", u"night" };
constexpr std::array<QStringView, 4> appearanceSymbol { u"circle.lefthalf.filled", u"sun.max",
    u"moon", u"moon.zzz" };
constexpr std::array<QStringView, 8> tintRaw { u"tangerine", u"amber", u"coral", u"rose", u"iris",
    u"ocean", u"mint", u"graphite" };

} // namespace

std::optional<BoardStyle> BoardStyle::fromRawValue(QStringView raw)
{
    return caseWithRawValue<BoardStyle>(raw);
}

QString BoardStyle::rawValue() const
{
    return styleRaw[m_value].toString();
}

QString BoardStyle::name() const
{
    return capitalised(styleRaw[m_value]);
}

std::optional<Appearance> Appearance::fromRawValue(QStringView raw)
{
    return caseWithRawValue<Appearance>(raw);
}

QString Appearance::rawValue() const
{
    return appearanceRaw[m_value].toString();
}

QString Appearance::name() const
{
    // The only name that differs from its raw value: "system" is shown as "Auto".
    return m_value == system ? QStringLiteral("Auto") : capitalised(appearanceRaw[m_value]);
}

QString Appearance::symbol() const
{
    return appearanceSymbol[m_value].toString();
}

std::optional<Tint> Tint::fromRawValue(QStringView raw)
{
    return caseWithRawValue<Tint>(raw);
}

QString Tint::rawValue() const
{
    return tintRaw[m_value].toString();
}

QString Tint::name() const
{
    return capitalised(tintRaw[m_value]);
}

std::optional<QString> Tint::appIconName() const
{
    // The suffix is the display name, capital included, so rose gives "AppIcon-Rose". Renaming a
    // raw value would therefore rename the icon too.
    switch (m_value) {
    case rose:
    case iris:
    case ocean:
    case graphite:
        return QStringLiteral("AppIcon-") + name();
    default:
        return std::nullopt;
    }
}

} // namespace core
