/*
 * Pins the exact output of SeededRandom, so that a given seed keeps producing the same hash, draws
 * and shuffles. A text seed is hashed into the 32-bit state, each draw moves that state on, and
 * the integer, double and shuffle calls all feed on the same sequence.
 */
#include "engine/seeded_random.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// Applies the FNV-1a step to whole 16-bit units, XOR first and then a multiply that wraps at 32
// bits, to give expected values for texts beyond ASCII.
std::uint32_t fnvOfUnits(std::initializer_list<std::uint32_t> units)
{
    std::uint32_t h = 0x811C9DC5u;
    for (std::uint32_t u : units)
        h = (h ^ u) * 0x01000193u;
    return h;
}

} // namespace

TEST(SeededRandom, Hash)
{
    EXPECT_EQ(SeededRandom::fnv1a(""), 0x811C9DC5u);
    EXPECT_EQ(SeededRandom::fnv1a("abc"), 0x1A47E90Bu);
    // One 16-bit unit per basic-plane character, not one per UTF-8 byte.
    EXPECT_EQ(SeededRandom::fnv1a("caf\u00e9"), fnvOfUnits({ 'c', 'a', 'f', 0xE9 }));
    EXPECT_EQ(SeededRandom::fnv1a("\u2014"), fnvOfUnits({ 0x2014 }));
    // A character outside the basic plane hashes as its two surrogates.
    EXPECT_EQ(SeededRandom::fnv1a("a\U0001F600"), fnvOfUnits({ 'a', 0xD83D, 0xDE00 }));
    // Malformed bytes hash as replacement characters instead of being read past.
    EXPECT_EQ(SeededRandom::fnv1a("\xC3"), fnvOfUnits({ 0xFFFD }));
    // A cut-off three-byte sequence gives one replacement per byte, not one for the whole
    // sequence.
    EXPECT_EQ(SeededRandom::fnv1a("\xE2\x80"), fnvOfUnits({ 0xFFFD, 0xFFFD }));
}

TEST(SeededRandom, FirstDraws)
{
    SeededRandom random("abc");
    EXPECT_EQ(random.state(), 0x1A47E90Bu);
    // The copy has its own state, so it repeats the same three draws as fractions: 0x8442A669
    // divided by 2^32 is about 0.516642.
    SeededRandom copy = random;
    EXPECT_EQ(random.nextBits(), 0x8442A669u);
    EXPECT_EQ(random.nextBits(), 0xA8DCFEF1u);
    EXPECT_EQ(random.nextBits(), 0x007B2F75u);
    EXPECT_NEAR(copy.next(), 0.516642, 1e-6);
    EXPECT_NEAR(copy.next(), 0.659622, 1e-6);
    EXPECT_NEAR(copy.next(), 0.001880, 1e-6);
}

TEST(SeededRandom, IntegerDrawEqualsDoubleProduct)
{
    SeededRandom integer(0x12345678u), floating(0x12345678u);
    for (int i = 0; i < 20000; ++i) {
        // Bounds run from 2 to 81. Both generators advance once per round, so they stay in step.
        const std::uint32_t bound = 2 + i % 80;
        const auto expected = std::uint32_t(std::trunc(double(bound) * floating.next()));
        ASSERT_EQ(integer.nextBelow(bound), expected) << i;
    }
}

TEST(SeededRandom, Shuffle)
{
    SeededRandom random("abc");
    std::vector<int> digits { 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    random.shuffle(digits);
    // Swaps run from the last position down. The first draw, 0.516642 times 9, truncates to 4 and
    // puts 5 last; the second, 0.659622 times 8, gives 5 and puts 6 before it.
    EXPECT_EQ(digits, std::vector<int>({ 7, 9, 3, 2, 4, 8, 1, 6, 5 }));
    EXPECT_EQ(random.state(), 0x83A3B8B3u);

    const std::vector<int> original { 1, 2, 3 };
    SeededRandom other("abc");
    const auto copy = other.shuffled(original);
    EXPECT_EQ(original, std::vector<int>({ 1, 2, 3 }));
    // Three items take two draws, and each draw adds 0x6D2B79F5 to the state.
    EXPECT_EQ(other.state(), SeededRandom(0x1A47E90Bu + 2 * 0x6D2B79F5u).state());
    EXPECT_EQ(copy.size(), 3u);
}

TEST(SeededRandom, ShortListsDrawNothing)
{
    SeededRandom random("abc");
    std::vector<int> empty;
    std::vector<int> one { 42 };
    random.shuffle(empty);
    random.shuffle(one);
    EXPECT_EQ(random.state(), 0x1A47E90Bu);
    EXPECT_EQ(one, std::vector<int>({ 42 }));
}
