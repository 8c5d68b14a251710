/*
 * Pins the fixed values and small derived results of Difficulty, Technique and Step: raw values,
 * titles, ranks, and what a step works out from its eliminations and digits. No grid is searched
 * here; steps are built by hand, mostly through eliminationStep(), so only the lists passed in
 * decide the outcome.
 */
#include "engine/difficulty.h"
#include "engine/step.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Fills only the eliminations and leaves the other lists and the placement empty, so results
// derived from the step depend on that one list.
Step eliminationStep(std::vector<Step::Elimination> eliminations)
{
    return Step(Technique::pointing, "nudge", "text", {}, {}, {}, {}, {}, std::move(eliminations),
        std::nullopt);
}

} // namespace

TEST(Difficulty, CasesAndTexts)
{
    const auto all = Difficulty::allCases();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], Difficulty::easy);
    EXPECT_EQ(all[2], Difficulty::hard);
    EXPECT_EQ(Difficulty(Difficulty::medium).rawValue(), "medium");
    EXPECT_EQ(Difficulty(Difficulty::medium).id(), "medium");
    EXPECT_EQ(Difficulty(Difficulty::hard).title(), "Hard");
    EXPECT_EQ(Difficulty(Difficulty::easy).summary(), "Singles only");
    EXPECT_EQ(Difficulty(Difficulty::medium).summary(), "Pairs and pointing");
    EXPECT_EQ(Difficulty(Difficulty::hard).summary(), "Triples, wings and fish");
    EXPECT_EQ(Difficulty::fromRawValue("hard"), Difficulty::hard);
    // Raw values are matched exactly, including case, and an unknown one gives an empty result
    // instead of a default.
    EXPECT_FALSE(Difficulty::fromRawValue("Easy"));
    EXPECT_FALSE(Difficulty::fromRawValue(""));
}

TEST(Technique, RanksTitlesAndDifficulty)
{
    const auto all = Technique::allCases();
    ASSERT_EQ(all.size(), 11u);
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Ranks start at 1 and follow the order of allCases(), so moving a technique in that list
        // changes its rank.
        EXPECT_EQ(all[i].rank(), int(i) + 1);
        EXPECT_EQ(Technique::fromRawValue(all[i].rawValue()), all[i]);
    }
    // These two neighbours in difficulty, medium and hard, must also compare in that order.
    EXPECT_LT(Technique(Technique::claiming), Technique(Technique::nakedTriple));
    EXPECT_EQ(Technique(Technique::hiddenSingle).difficulty(), Difficulty::easy);
    EXPECT_EQ(Technique(Technique::claiming).difficulty(), Difficulty::medium);
    EXPECT_EQ(Technique(Technique::nakedTriple).difficulty(), Difficulty::hard);
    EXPECT_EQ(Technique(Technique::claiming).title(), "Box claim");
    EXPECT_EQ(Technique(Technique::claiming).rawValue(), "claiming");
    EXPECT_EQ(Technique(Technique::xWing).rawValue(), "x-wing");
    EXPECT_EQ(Technique(Technique::yWing).title(), "Y-Wing");
    // The lookup takes the raw value "x-wing", not a capitalised spelling.
    EXPECT_FALSE(Technique::fromRawValue("X-Wing"));
}

TEST(Step, NudgeFallsBackToText)
{
    const Step withText(Technique::nakedSingle, "", "Only 7 can go in row 5, column 5.", { 40 }, {},
        {}, {}, { 7 }, {}, Step::Placement { 40, 7 });
    // An empty nudge is replaced by the text when the step is built.
    EXPECT_EQ(withText.nudge, "Only 7 can go in row 5, column 5.");
    const Step empty(Technique::nakedSingle, "", "", { 40 }, {}, {}, {}, {}, {}, std::nullopt);
    EXPECT_EQ(empty.nudge, "");
    EXPECT_EQ(empty.text, "");
}

TEST(Step, DerivedMembers)
{
    // Cell 5 appears twice but is listed once, at its first position, and the cells are not
    // sorted: 5, 9, 2.
    const Step step = eliminationStep({ { 5, 2 }, { 9, 4 }, { 5, 5 }, { 2, 4 } });
    EXPECT_EQ(step.affectedCells(), std::vector<int>({ 5, 9, 2 }));
    // Digit d is bit d - 1, so digits 2 and 5 set bits 1 and 4.
    EXPECT_EQ(step.eliminatedMask(5), 0b10010);
    EXPECT_EQ(step.eliminatedMask(7), 0);
    const Step withDigits(Technique::nakedPair, "", "", {}, {}, {}, {}, { 3, 8 }, {}, std::nullopt);
    EXPECT_EQ(withDigits.digitsMask(), Board::bit(3) | Board::bit(8));
}

TEST(Step, EliminationSummary)
{
    // Digits are sorted and named once, and cells are counted once. In the third case 9, 2, 1, 9
    // over cells 1, 1, 4, 4 becomes three digits from 2 cells.
    const std::pair<std::vector<Step::Elimination>, std::string> cases[] = {
        { { { 10, 4 } }, "Removes 4 from 1 cell" },
        { { { 1, 7 }, { 2, 4 }, { 3, 7 } }, "Removes 4 and 7 from 3 cells" },
        { { { 1, 9 }, { 1, 2 }, { 4, 1 }, { 4, 9 } }, "Removes 1, 2, and 9 from 2 cells" },
        { { { 1, 3 }, { 1, 3 } }, "Removes 3 from 1 cell" },
    };
    for (const auto &[eliminations, summary] : cases)
        EXPECT_EQ(eliminationStep(eliminations).eliminationSummary(), summary);
    // With no eliminations there is no summary at all, not an empty string.
    EXPECT_FALSE(eliminationStep({}).eliminationSummary());
}

TEST(Step, EqualityIsOrderSensitive)
{
    EXPECT_EQ(eliminationStep({ { 1, 2 }, { 3, 4 } }), eliminationStep({ { 1, 2 }, { 3, 4 } }));
    EXPECT_NE(eliminationStep({ { 1, 2 }, { 3, 4 } }), eliminationStep({ { 3, 4 }, { 1, 2 } }));
}
