#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace engine {

// Easy, medium or hard; the raw values are the texts stored in files and sent to the service.
class Difficulty
{
public:
    enum Value : std::uint8_t { easy, medium, hard };

    constexpr Difficulty() = default;
    constexpr Difficulty(Value value)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }

    static constexpr std::array<Difficulty, 3> allCases() { return { easy, medium, hard }; }
    // Exactly "easy", "medium" or "hard" (case-sensitive); absent for any other text.
    static std::optional<Difficulty> fromRawValue(std::string_view raw);

    std::string_view rawValue() const;
    std::string_view id() const { return rawValue(); }
    std::string_view title() const;
    std::string_view summary() const;

private:
    Value m_value = easy;
};

// The eleven solving techniques; the declaration order is the rank order the grader tries them in.
class Technique
{
public:
    enum Value : std::uint8_t {
        nakedSingle,
        hiddenSingle,
        nakedPair,
        hiddenPair,
        pointing,
        claiming,
        nakedTriple,
        hiddenTriple,
        xWing,
        yWing,
        swordfish,
    };

    constexpr Technique() = default;
    constexpr Technique(Value value)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }

    static constexpr std::array<Technique, 11> allCases()
    {
        return { nakedSingle, hiddenSingle, nakedPair, hiddenPair, pointing, claiming,
            nakedTriple, hiddenTriple, xWing, yWing, swordfish };
    }
    static std::optional<Technique> fromRawValue(std::string_view raw);

    // 1 to 11; a harder technique has a higher rank.
    constexpr int rank() const { return int(m_value) + 1; }
    std::string_view rawValue() const;
    std::string_view title() const;
    // Easy up to hiddenSingle, medium up to claiming, hard above.
    constexpr Difficulty difficulty() const
    {
        if (rank() <= 2)
            return Difficulty::easy;
        if (rank() <= 6)
            return Difficulty::medium;
        return Difficulty::hard;
    }

private:
    Value m_value = nakedSingle;
};

} // namespace engine

template <>
struct std::hash<engine::Difficulty> {
    std::size_t operator()(engine::Difficulty d) const noexcept { return std::size_t(d); }
};

template <>
struct std::hash<engine::Technique> {
    std::size_t operator()(engine::Technique t) const noexcept { return std::size_t(t); }
};
