#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// The player's visual choices. Each travels as its raw value (in preferences, records and JSON);
// construction from any other text, including another letter case, gives no case.
namespace core {

class BoardStyle
{
public:
    enum Value : std::uint8_t { clean, book, pixel };

    constexpr BoardStyle() = default;
    constexpr BoardStyle(Value value)
        : m_value(value)
    { }
    constexpr operator Value() const { return m_value; }

    static constexpr std::array<BoardStyle, 3> allCases() { return { clean, book, pixel }; }
    static std::optional<BoardStyle> fromRawValue(QStringView raw);

    QString rawValue() const;
    QString id() const { return rawValue(); }
    // "Clean", "Book", "Pixel".
    QString name() const;

private:
    Value m_value = clean;
};

class Appearance
{
public:
    enum Value : std::uint8_t { system, light, dark, night };

    constexpr Appearance() = default;
    constexpr Appearance(Value value)
        : m_value(value)
    { }
    constexpr operator Value() const { return m_value; }

    static constexpr std::array<Appearance, 4> allCases() { return { system, light, dark, night }; }
    static std::optional<Appearance> fromRawValue(QStringView raw);

    QString rawValue() const;
    QString id() const { return rawValue(); }
    // "Auto" for system, else the capitalised raw value.
    QString name() const;
    // Symbol name: "circle.lefthalf.filled", "sun.max", "moon", "moon.zzz".
    QString symbol() const;

private:
    Value m_value = system;
};

class Tint
{
public:
    enum Value : std::uint8_t { tangerine, amber, coral, rose, iris, ocean, mint, graphite };

    constexpr Tint() = default;
    constexpr Tint(Value value)
        : m_value(value)
    { }
    constexpr operator Value() const { return m_value; }

    static constexpr std::array<Tint, 8> allCases()
    {
        return { tangerine, amber, coral, rose, iris, ocean, mint, graphite };
    }
    // The tints offered in the settings, in their order there.
    static constexpr std::array<Tint, 5> selectable()
    {
        return { tangerine, ocean, iris, rose, graphite };
    }
    // The avatar colours: every tint, in declaration order.
    static constexpr std::array<Tint, 8> profileColors() { return allCases(); }
    static std::optional<Tint> fromRawValue(QStringView raw);

    QString rawValue() const;
    QString id() const { return rawValue(); }
    // The capitalised raw value: "Tangerine".
    QString name() const;
    // "AppIcon-<name>" for rose, iris, ocean and graphite; absent for the others.
    std::optional<QString> appIconName() const;

private:
    Value m_value = tangerine;
};

inline size_t qHash(BoardStyle value, size_t seed = 0)
{
    return ::qHash(int(value), seed);
}
inline size_t qHash(Appearance value, size_t seed = 0)
{
    return ::qHash(int(value), seed);
}
inline size_t qHash(Tint value, size_t seed = 0)
{
    return ::qHash(int(value), seed);
}

} // namespace core
