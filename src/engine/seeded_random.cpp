/*
 * Turns seed text into a 32-bit state and steps that state to give a repeatable stream of numbers.
 * The text is read one code point at a time and folded into a hash as UTF-16 units, and that hash
 * becomes the starting state. Every draw goes through nextBits, which moves the state on, so the
 * order and number of earlier draws decide each later value.
 */
#include "engine/seeded_random.h"

namespace engine {

namespace {

constexpr std::uint32_t fnvOffset = 0x811C9DC5u;
constexpr std::uint32_t fnvPrime = 0x01000193u;
constexpr char32_t replacement = 0xFFFD;

// Decodes one UTF-8 sequence at text[i], advancing i; malformed input gives U+FFFD for one byte.
char32_t decodeUtf8(std::string_view text, std::size_t &i)
{
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(i);
    int length = 0;
    char32_t code = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
    } else {
        ++i;
        return replacement;
    }
    // Checked before the continuation bytes are read, so a sequence cut off at the end never reads
    // past the text.
    if (i + length > text.size()) {
        ++i;
        return replacement;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned char next = byte(i + k);
        if ((next & 0xC0) != 0x80) {
            ++i;
            return replacement;
        }
        code = (code << 6) | (next & 0x3F);
    }
    static constexpr char32_t smallest[] = { 0, 0, 0x80, 0x800, 0x10000 };
    // Refuses overlong forms, surrogates and values past U+10FFFF. C0 80 decodes to 0, below the
    // 0x80 a two-byte form needs, and so yields two replacements, one per byte.
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++i;
        return replacement;
    }
    i += length;
    return code;
}

std::uint32_t mix(std::uint32_t hash, std::uint32_t unit)
{
    return (hash ^ unit) * fnvPrime;
}

} // namespace

SeededRandom::SeededRandom(std::string_view seed)
    : m_state(fnv1a(seed))
{
}

SeededRandom::SeededRandom(std::uint32_t state)
    : m_state(state)
{
}

std::uint32_t SeededRandom::fnv1a(std::string_view text)
{
    std::uint32_t hash = fnvOffset;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t code = decodeUtf8(text, i);
        if (code >= 0x10000) {
            // For U+1F600 the offset is 0xF600, which gives the units 0xD83D and 0xDE00.
            const char32_t offset = code - 0x10000;
            hash = mix(hash, 0xD800 + (offset >> 10));
            hash = mix(hash, 0xDC00 + (offset & 0x3FF));
        } else {
            hash = mix(hash, code);
        }
    }
    return hash;
}

std::uint32_t SeededRandom::nextBits()
{
    // The step is odd and the sum wraps, so the state passes through all 2^32 values before it
    // repeats.
    m_state += 0x6D2B79F5u;
    std::uint32_t t = m_state;
    t = (t ^ (t >> 15)) * (t | 1u);
    t ^= t + (t ^ (t >> 7)) * (t | 61u);
    return t ^ (t >> 14);
}

double SeededRandom::next()
{
    return double(nextBits()) * (1.0 / 4294967296.0);
}

// Takes the high half of a 64-bit product, so the result stays below bound: bound 9 with a draw of
// 0x80000000 gives 4.
std::uint32_t SeededRandom::nextBelow(std::uint32_t bound)
{
    // Equal to floor(bound * next()): the double product is exact for 32-bit t and small bounds.
    return std::uint32_t((std::uint64_t(bound) * nextBits()) >> 32);
}

} // namespace engine
