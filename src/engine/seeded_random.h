#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Deterministic generator of the puzzles: FNV-1a seeding and Mulberry32 draws, in unsigned 32-bit
// arithmetic only, so every device draws the same numbers from the same text.
class SeededRandom
{
public:
    // Seeded with fnv1a(seed); the seed is UTF-8 text.
    explicit SeededRandom(std::string_view seed);
    explicit SeededRandom(std::uint32_t state);

    // 32-bit FNV-1a over the UTF-16 code units of UTF-8 text (a character outside the basic plane
    // hashes as its two surrogates). Malformed UTF-8 bytes hash as U+FFFD.
    static std::uint32_t fnv1a(std::string_view text);

    std::uint32_t state() const { return m_state; }

    // The next 32-bit Mulberry32 output; next() is this value times 2^-32.
    std::uint32_t nextBits();
    // The next number in [0, 1).
    double next();
    // floor(bound * next()) computed exactly in integers; bound is small and positive.
    std::uint32_t nextBelow(std::uint32_t bound);

    // Fisher-Yates from the back: exactly n - 1 draws for n >= 2, none otherwise.
    template <typename T>
    void shuffle(std::vector<T> &list)
    {
        for (std::size_t k = list.size(); k >= 2; --k) {
            const std::size_t j = nextBelow(std::uint32_t(k));
            const std::size_t i = k - 1;
            if (i != j)
                std::swap(list[i], list[j]);
        }
    }

    template <typename T>
    std::vector<T> shuffled(std::vector<T> list)
    {
        shuffle(list);
        return list;
    }

private:
    std::uint32_t m_state;
};

} // namespace engine
