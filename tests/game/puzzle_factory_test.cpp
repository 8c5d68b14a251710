/*
 * Checks that requests for the same puzzle share one generation and that the result, good or bad,
 * is remembered. Requests go to the factory of the shared fixture, whose generation counter and
 * set of failing seeds let the tests see how often a puzzle was made and force a failure. The last
 * test uses a default factory instead, so the real engine runs there.
 */
#include "supply_fixture.h"

#include "await.h"

#include "engine/generator.h"

using namespace storetest;
using game::PuzzleFactory;

namespace {

class PuzzleFactoryTest : public SupplyTest
{
};

TEST(PuzzleFactoryKeys, difficultyThenSeed)
{
    EXPECT_EQ(PuzzleFactory::key(dailyOf(today), Difficulty::easy),
        QStringLiteral("easy|daily:2026-01-15:easy"));
    // The seed of a medium daily names no difficulty, so the prefix is what shows it in the key.
    EXPECT_EQ(PuzzleFactory::key(dailyOf(today), Difficulty::medium),
        QStringLiteral("medium|daily:2026-01-15"));
    EXPECT_EQ(PuzzleFactory::key(PuzzleKind::practice(3), Difficulty::hard),
        QStringLiteral("hard|practice:hard:3"));
}

TEST_F(PuzzleFactoryTest, concurrentRequestsShareOneGeneration)
{
    auto first = factory.puzzle(dailyOf(today), Difficulty::medium);
    // Asked for before the first result is awaited, so it must join the generation already started
    // or find its result; a second run would make the count 2.
    auto second = factory.puzzle(dailyOf(today), Difficulty::medium);
    const engine::Puzzle a = fake::await(std::move(first));
    const engine::Puzzle b = fake::await(std::move(second));

    EXPECT_EQ(generations, 1);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.seed, "daily:2026-01-15");
    EXPECT_TRUE(factory.isCached(QStringLiteral("medium|daily:2026-01-15")));

    // Cached: no further generation.
    EXPECT_EQ(fake::await(factory.puzzle(dailyOf(today), Difficulty::medium)), a);
    EXPECT_EQ(generations, 1);
}

TEST_F(PuzzleFactoryTest, differentKeysGenerateSeparately)
{
    const engine::Puzzle easy = fake::await(factory.puzzle(dailyOf(today), Difficulty::easy));
    const engine::Puzzle medium = fake::await(factory.puzzle(dailyOf(today), Difficulty::medium));
    const engine::Puzzle hard3
        = fake::await(factory.puzzle(PuzzleKind::practice(3), Difficulty::hard));

    EXPECT_EQ(generations, 3);
    EXPECT_EQ(easy.seed, "daily:2026-01-15:easy");
    EXPECT_EQ(medium.seed, "daily:2026-01-15");
    EXPECT_EQ(hard3.seed, "practice:hard:3");
    EXPECT_EQ(hard3.difficulty, Difficulty::hard);
}

// The generator's giving up reaches every requester as an error, never as some other puzzle,
// and the seed is not tried again.
TEST_F(PuzzleFactoryTest, exhaustedGeneratorIsAnError)
{
    // The set is keyed by seed, without the difficulty prefix of the cache key.
    failing.insert(QStringLiteral("practice:easy:7"));
    auto first = factory.puzzle(PuzzleKind::practice(7), Difficulty::easy);
    auto second = factory.puzzle(PuzzleKind::practice(7), Difficulty::easy);
    EXPECT_THROW(fake::await(std::move(first)), game::PuzzleUnavailable);
    EXPECT_THROW(fake::await(std::move(second)), game::PuzzleUnavailable);
    // Asked after the failure was delivered, so the error comes from memory: three requests, one
    // generation.
    EXPECT_THROW(fake::await(factory.puzzle(PuzzleKind::practice(7), Difficulty::easy)),
        game::PuzzleUnavailable);
    EXPECT_EQ(generations, 1);
    EXPECT_FALSE(game::PuzzleUnavailable::friendlyMessage().isEmpty());
}

// The real generator behind the default factory gives the engine's puzzle for the seed.
TEST(PuzzleFactoryDefault, generatesTheEnginePuzzle)
{
    PuzzleFactory factory;
    const engine::Puzzle puzzle
        = fake::await(factory.puzzle(PuzzleKind::practice(1), Difficulty::easy));
    EXPECT_EQ(
        std::optional(puzzle), engine::Generator::generate("practice:easy:1", Difficulty::easy));
}

} // namespace
