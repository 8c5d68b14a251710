/*
 * Builds hints by hand and checks the words and progress marks worked out from them. Two helpers
 * make a step that places a digit and a step that removes candidates, and a third wraps a list of
 * steps in a hint at a chosen index and stage. A table of hints runs through the title, sentence,
 * label and summary functions, and a separate test covers the dots and the counter. Hints are
 * plain values here, so no session or view is needed.
 */
#include "screens/play/hint_text.h"

#include "play_fixture.h"

#include "game/hint.h"

#include <gtest/gtest.h>

namespace {

using namespace screens::play;
using game::Hint;
using Stage = game::Hint::Stage;

// The two sentences are the nudge and the detail text, in that order, and they stay fixed so a
// case can tell which stage was picked. The label "Place 4" needs the placement at the end.
engine::Step placementStep(engine::Technique technique, int cell, int digit)
{
    return engine::Step(technique, "Look at box 1.", "Only one cell of box 1 can hold 4.", { cell },
        {}, {}, {}, { digit }, {}, engine::Step::Placement { cell, digit });
}

// Each elimination is a cell and a digit: the default takes 4 from cell 5 and 7 from cell 6, hence
// "Removes 4 and 7 from 2 cells". The step has no placement, so its label must be one that moves
// on or finishes.
engine::Step eliminationStep(std::vector<engine::Step::Elimination> eliminations = { { 5, 4 }, { 6, 7 } })
{
    return engine::Step(engine::Technique::xWing, "Find the rectangle.", "An X-Wing on 4.", {}, {},
        { 1, 2 }, {}, { 4 }, std::move(eliminations), std::nullopt);
}

Hint stepsHint(std::vector<engine::Step> steps, int index, Stage stage)
{
    return Hint { Hint::Steps { std::move(steps), index, stage } };
}

// affectsNotes reaches primaryLabel alone; the other three texts depend on nothing but the hint.
struct TextCase
{
    const char *name;
    Hint hint;
    bool affectsNotes;
    const char *title;
    const char *sentence;
    const char *label;
    const char *summary; // empty: none
};

class HintTextTest : public testing::TestWithParam<TextCase>
{ };

TEST_P(HintTextTest, TitleSentenceLabelAndSummary)
{
    const TextCase &c = GetParam();
    // The expected texts contain curly apostrophes, so they are decoded as UTF-8 before comparing.
    EXPECT_EQ(hintTitle(c.hint), QString::fromUtf8(c.title));
    EXPECT_EQ(hintSentence(c.hint), QString::fromUtf8(c.sentence));
    EXPECT_EQ(primaryLabel(c.hint, c.affectsNotes), QString::fromUtf8(c.label));
    EXPECT_EQ(hintSummary(c.hint).value_or(QString()), QString::fromUtf8(c.summary));
}

const auto hidden = engine::Technique::hiddenSingle;
const auto naked = engine::Technique::nakedSingle;

// Cells count from 0 along the rows: 12 is 1 × 9 + 3, so row 2, column 4, and 80 is row 9, column
// 9. With another step to come, an elimination reads "Apply & next" if it touches the notes and
// "Next" if it does not or if its list is empty; as the last step it reads "Done".
INSTANTIATE_TEST_SUITE_P(Kinds, HintTextTest,
    testing::Values(
        TextCase { "MistakeNoCells", Hint { Hint::Mistake { {} } }, false, "Something’s off",
            "One or more digits don’t belong.", "Clear 0", "" },
        TextCase { "MistakeOneCell", Hint { Hint::Mistake { { 12 } } }, false, "Something’s off",
            "The digit in row 2, column 4 doesn’t belong.", "Clear it", "" },
        TextCase { "MistakeThreeCells", Hint { Hint::Mistake { { 12, 40, 77 } } }, false,
            "Something’s off", "3 digits don’t belong, starting with row 2, column 4.", "Clear 3",
            "" },
        TextCase { "RevealNudge", Hint { Hint::Reveal { 80, 9, Stage::nudge } }, false, "A nudge",
            "Row 9, column 9 can be filled in.", "Reveal", "" },
        TextCase { "RevealDetail", Hint { Hint::Reveal { 80, 9, Stage::detail } }, false,
            "A nudge", "Row 9, column 9 is 9.", "Place 9", "" },
        TextCase { "HiddenSingleNudge", stepsHint({ placementStep(hidden, 3, 4) }, 0, Stage::nudge),
            false, "Hidden single", "Look at box 1.", "Show cell", "" },
        TextCase { "NakedSingleNudge", stepsHint({ placementStep(naked, 3, 4) }, 0, Stage::nudge),
            false, "Naked single", "Look at box 1.", "Reveal", "" },
        TextCase { "SingleDetail", stepsHint({ placementStep(hidden, 3, 4) }, 0, Stage::detail),
            false, "Hidden single", "Only one cell of box 1 can hold 4.", "Place 4", "" },
        TextCase { "EliminationTouchingNotes",
            stepsHint({ eliminationStep(), placementStep(naked, 3, 4) }, 0, Stage::nudge), true,
            "X-Wing", "Find the rectangle.", "Apply & next", "Removes 4 and 7 from 2 cells" },
        TextCase { "EliminationDetailNotTouchingNotes",
            stepsHint({ eliminationStep(), placementStep(naked, 3, 4) }, 0, Stage::detail), false,
            "X-Wing", "An X-Wing on 4.", "Next", "Removes 4 and 7 from 2 cells" },
        TextCase { "EmptyEliminationsGiveNext",
            stepsHint({ eliminationStep({}), placementStep(naked, 3, 4) }, 0, Stage::nudge), true,
            "X-Wing", "Find the rectangle.", "Next", "" },
        TextCase { "LastStepWithoutPlacement", stepsHint({ eliminationStep() }, 0, Stage::nudge),
            true, "X-Wing", "Find the rectangle.", "Done", "Removes 4 and 7 from 2 cells" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(HintProgressText, DotsUpToFiveAndACounterFromTwo)
{
    const auto hintOf = [](int steps, int index) {
        return stepsHint(std::vector<engine::Step>(steps, eliminationStep()), index, Stage::nudge);
    };
    EXPECT_EQ(progressDots(hintOf(1, 0)), 0);
    EXPECT_FALSE(progressCounter(hintOf(1, 0)));
    // The index counts from 0 and the counter from 1, so index 1 of 5 reads "2/5".
    EXPECT_EQ(progressDots(hintOf(5, 1)), 5);
    EXPECT_EQ(progressCounter(hintOf(5, 1)), QStringLiteral("2/5"));
    // Six steps are past the limit of five dots, so the dots vanish and the counter alone shows
    // progress.
    EXPECT_EQ(progressDots(hintOf(6, 5)), 0);
    EXPECT_EQ(progressCounter(hintOf(6, 5)), QStringLiteral("6/6"));
    EXPECT_FALSE(progressCounter(Hint { Hint::Reveal { 1, 2, Stage::nudge } }));
}

} // namespace
