/*
 * Checks hints at two levels: as records built by hand, and as something a running session opens,
 * steps through and closes. A record holds mistakes, a chain of solver steps or a revealed cell,
 * and its stage decides how much its queries give away: the nudge holds back the digit, the detail
 * shows it. In the session a request opens the hint, advancing moves it on by a stage or a step,
 * and the last advance changes the board and closes it. Haptics and saves are recorded as side
 * effects, and forget() clears them before the part to be measured.
 */
#include "session_fixture.h"

#include "engine/hint_chain.h"
#include "engine/solver.h"

using namespace game;
using namespace testing_game;
using engine::Step;
using engine::Technique;

namespace {

const engine::Grid base = engine::Generator::baseGrid();

// Two naked pairs clear the way for a naked single.
const char *const chainGivens
    = "000006005001038004000020070249000508000050020005002107070300000300290700400107000";

SavedGame gameOf(const engine::Grid &givens)
{
    // An ASSERT can't be used in a function that returns a value, so a failed solve is marked with
    // EXPECT_TRUE, and value_or(base) keeps the next line from reading an empty optional.
    const auto solution = engine::Solver::solve(givens);
    EXPECT_TRUE(solution);
    return SavedGame(PuzzleKind::practice(1), puzzleOf(givens, solution.value_or(base)));
}

// The pattern is cell 5, away from the cells the tests place into, so patternCells() can't be
// mistaken for the target. Marks and eliminations stay empty.
Step placing(Technique technique, int cell, int digit, std::vector<int> unit = {})
{
    return Step(technique, "nudge", "text", { cell }, std::move(unit), { 5 }, {}, { digit }, {},
        Step::Placement { cell, digit });
}

// A naked pair in the first row: cells 0 and 1 share digits 1 and 2, so both digits go from cell
// 2. In the masks digit 1 is bit 0 and digit 2 is bit 1, hence 0b11. Having no placement makes the
// step an elimination.
Step eliminating()
{
    return Step(Technique::nakedPair, "nudge", "text", { 0, 1, 2 }, { 0, 1, 2, 3, 4, 5, 6, 7, 8 },
        { 0, 1 }, { { 0, 0b11 }, { 1, 0b11 } }, { 1, 2 }, { { 2, 1 }, { 2, 2 } }, std::nullopt);
}

} // namespace

// The record

TEST(HintRecord, MistakeHintIsAllDetail)
{
    const Hint hint { Hint::Mistake { { 7, 3 } } };
    EXPECT_EQ(hint.stage(), Hint::Stage::detail);
    EXPECT_FALSE(hint.canGoBack());
    EXPECT_EQ(hint.step(), nullptr);
    EXPECT_EQ(hint.targetCell(), std::nullopt);
    EXPECT_EQ(hint.previewDigit(), std::nullopt);
    EXPECT_EQ(hint.mistakeCells(), (std::set { 3, 7 }));
    EXPECT_TRUE(hint.unitCells().empty());
}

TEST(HintRecord, HiddenSingleKeepsItsCellUntilTheDetail)
{
    // Cell 4 lies in the unit, the first row. Naming it at the nudge would give the answer away,
    // so the unit is what the hint offers at that stage. The naked single further down has no
    // house to point at and names its cell at once.
    const Step single = placing(Technique::hiddenSingle, 4, 9, { 0, 1, 2, 3, 4, 5, 6, 7, 8 });
    const Hint nudge { Hint::Steps { { single }, 0, Hint::Stage::nudge } };
    EXPECT_EQ(nudge.targetCell(), std::nullopt);
    EXPECT_EQ(nudge.previewDigit(), std::nullopt);
    EXPECT_TRUE(nudge.patternCells().empty());
    EXPECT_EQ(nudge.unitCells().size(), 9u);
    const Hint detail { Hint::Steps { { single }, 0, Hint::Stage::detail } };
    EXPECT_EQ(detail.targetCell(), 4);
    EXPECT_EQ(detail.previewDigit(), (Step::Placement { 4, 9 }));
    EXPECT_EQ(detail.patternCells(), std::set { 5 });
    EXPECT_EQ(detail.patternMask(5), 0); // placements mark no candidates

    const Hint naked { Hint::Steps {
        { placing(Technique::nakedSingle, 4, 9) }, 0, Hint::Stage::nudge } };
    EXPECT_EQ(naked.targetCell(), 4);
}

TEST(HintRecord, EliminationStepMarksItsCandidates)
{
    const Hint hint { Hint::Steps {
        { eliminating(), placing(Technique::nakedSingle, 2, 3) }, 0, Hint::Stage::detail } };
    EXPECT_EQ(hint.targetCell(), std::nullopt);
    EXPECT_EQ(hint.previewDigit(), std::nullopt);
    EXPECT_EQ(hint.patternMask(0), 0b11);
    EXPECT_EQ(hint.patternMask(2), 0);
    // Eliminations (2, 1) and (2, 2) fold into one mask for cell 2: 0b01 | 0b10 = 0b11. Cell 0
    // belongs to the pattern and loses nothing.
    EXPECT_EQ(hint.eliminatedMask(2), 0b11);
    EXPECT_EQ(hint.eliminatedMask(0), 0);
    EXPECT_EQ(hint.affectedCells(), std::set { 2 });
    EXPECT_EQ(hint.patternCells(), (std::set { 0, 1 }));
    EXPECT_FALSE(hint.canGoBack());

    // Moving the index on a copy is enough to change the answers: the queries read the current
    // step and don't add up earlier ones, so the eliminated mask of cell 2 drops back to 0.
    Hint later = hint;
    std::get<Hint::Steps>(later.kind).index = 1;
    EXPECT_TRUE(later.canGoBack());
    EXPECT_EQ(later.targetCell(), 2);
    EXPECT_EQ(later.eliminatedMask(2), 0);
}

TEST(HintRecord, RevealShowsItsDigitAtTheDetail)
{
    const Hint nudge { Hint::Reveal { 12, 6, Hint::Stage::nudge } };
    EXPECT_EQ(nudge.targetCell(), 12);
    EXPECT_EQ(nudge.previewDigit(), std::nullopt);
    const Hint detail { Hint::Reveal { 12, 6, Hint::Stage::detail } };
    EXPECT_EQ(detail.previewDigit(), (Step::Placement { 12, 6 }));
    EXPECT_FALSE(detail.canGoBack());
}

// The session

TEST_F(SessionTest, MistakesComeFirstWithTheSelectedOneLeading)
{
    prefs.setCheckMistakes(false);
    GameSession &session = startWithout({ 3, 10, 25, 40 });
    for (int cell : { 3, 10, 25 }) {
        session.select(cell);
        // A digit that is wrong for the cell and still within 1 to 9: 4 becomes 4 % 9 + 1 = 5, and
        // 9 becomes 0 + 1 = 1.
        session.enter(base[cell] % 9 + 1);
    }
    forget();
    session.requestHint();
    ASSERT_TRUE(session.hint());
    // Cell 25 was entered last and is still selected, so it comes first in the list and keeps the
    // selection.
    EXPECT_EQ(*session.hint(), (Hint { Hint::Mistake { { 25, 10, 3 } } }));
    EXPECT_EQ(session.selected(), 25);
    EXPECT_EQ(session.game().hintsUsed, 1);
    EXPECT_EQ(haptics, std::vector { HapticEvent::press });
    EXPECT_EQ(saves.size(), 1u);

    // Three cells are erased as a single move, so one undo brings all three back. The mistake
    // count stays at 3, as erasing a wrong digit doesn't take it back.
    const size_t moves = session.game().history.size();
    session.advanceHint();
    EXPECT_FALSE(session.hint());
    for (int cell : { 3, 10, 25 })
        EXPECT_EQ(session.game().values[cell], 0) << cell;
    EXPECT_EQ(session.game().history.size(), moves + 1);
    EXPECT_EQ(lastHaptic(), HapticEvent::erase);
    EXPECT_EQ(session.game().mistakes, 3);
    session.undo();
    for (int cell : { 3, 10, 25 })
        EXPECT_NE(session.game().values[cell], 0) << cell;
}

TEST_F(SessionTest, AskingTwiceClosesTheHintAndCountsOnce)
{
    GameSession &session = startWithout({ 0, 1 });
    session.requestHint();
    EXPECT_TRUE(session.hint());
    // The second request acts as a close: it neither counts another hint nor saves again, so the
    // one save is from the opening.
    session.requestHint();
    EXPECT_FALSE(session.hint());
    EXPECT_EQ(session.game().hintsUsed, 1);
    EXPECT_EQ(saves.size(), 1u);
}

TEST_F(SessionTest, LoneNakedSingleIsNudgedThenShownThenPlaced)
{
    GameSession &session = startWithout({ 0 });
    session.requestHint();
    ASSERT_TRUE(session.hint());
    ASSERT_EQ(session.hint()->step()->technique, Technique::nakedSingle);
    EXPECT_EQ(session.hint()->stage(), Hint::Stage::nudge);
    EXPECT_EQ(session.hint()->targetCell(), 0);
    EXPECT_EQ(session.selected(), 0);
    EXPECT_EQ(session.hint()->previewDigit(), std::nullopt);

    forget();
    session.advanceHint();
    EXPECT_EQ(session.hint()->previewDigit(), (Step::Placement { 0, base[0] }));
    EXPECT_EQ(haptics, std::vector { HapticEvent::tick });
    EXPECT_TRUE(saves.empty()); // a stage change alone is not saved

    // A chain of one placement takes two advances, nudge to detail and detail to placed. Cell 0
    // was the last empty one, so the puzzle is now solved.
    session.advanceHint();
    EXPECT_FALSE(session.hint());
    EXPECT_EQ(session.game().values[0], base[0]);
    EXPECT_TRUE(session.isSolved());
}

TEST_F(SessionTest, LoneHiddenSingleShowsItsHouseFirst)
{
    // By row * 9 + column, cell 71 is row 7, column 8. It shares its row with 65 and its column
    // and box with 80, so none of its houses has it as the only gap.
    GameSession &session = startWithout({ 65, 71, 80 });
    session.select(71);
    session.requestHint();
    ASSERT_TRUE(session.hint());
    ASSERT_EQ(session.hint()->step()->technique, Technique::hiddenSingle);
    EXPECT_EQ(session.hint()->stage(), Hint::Stage::nudge);
    EXPECT_EQ(session.hint()->unitCells().size(), 9u);
    EXPECT_EQ(session.hint()->targetCell(), std::nullopt);
    // Cell 71 was selected before the request, yet the nudge clears the selection, as leaving it
    // there would point at the answer. The detail selects it again.
    EXPECT_EQ(session.selected(), std::nullopt);

    session.advanceHint();
    EXPECT_EQ(session.selected(), 71);
    EXPECT_EQ(session.hint()->targetCell(), 71);
    EXPECT_EQ(session.hint()->previewDigit(), (Step::Placement { 71, base[71] }));
}

TEST_F(SessionTest, EliminationChainClearsNotesStepByStepThenPlaces)
{
    const engine::Grid givens = *engine::Board::parse(chainGivens);
    GameSession &session = start(gameOf(givens));
    // Auto notes put the candidates on show, so the chain's eliminations have something to remove.
    session.setAutoNotes(true);
    session.select(std::nullopt);
    session.requestHint();
    ASSERT_TRUE(session.hint());
    const auto &steps = std::get<Hint::Steps>(session.hint()->kind).steps;
    ASSERT_EQ(steps.size(), 3u);
    ASSERT_FALSE(steps[0].placement);
    ASSERT_FALSE(steps[1].placement);
    ASSERT_TRUE(steps[2].placement);
    EXPECT_EQ(session.hint()->stage(), Hint::Stage::detail);
    EXPECT_EQ(session.selected(), std::nullopt);
    EXPECT_TRUE(session.hintAffectsNotes(steps[0]));

    // Copied because steps refers into the session's own hint, which the following advances change
    // and finally end.
    const std::vector<Step> chain = steps;
    const size_t moves = session.game().history.size();
    session.advanceHint();
    EXPECT_EQ(session.game().history.size(), moves + 1);
    for (const auto &e : chain[0].eliminations)
        EXPECT_FALSE(session.game().displayedNotes(e.cell) & engine::Board::bit(e.digit)) << e.cell;
    EXPECT_EQ(session.hint()->step(), &std::get<Hint::Steps>(session.hint()->kind).steps[1]);

    // Back and forth again: the first step's eliminations are not applied twice.
    session.retreatHint();
    EXPECT_EQ(std::get<Hint::Steps>(session.hint()->kind).index, 0);
    EXPECT_EQ(session.hint()->stage(), Hint::Stage::detail);
    EXPECT_FALSE(session.hintAffectsNotes(chain[0]));
    session.advanceHint();
    EXPECT_EQ(session.game().history.size(), moves + 1);

    // Asked before the advance, since afterwards the eliminations are gone. The second step adds a
    // move only when it removes a note that the first left on show.
    const bool second = session.hintAffectsNotes(chain[1]);
    session.advanceHint();
    EXPECT_EQ(session.game().history.size(), moves + 1 + (second ? 1 : 0));
    const auto placement = *chain[2].placement;
    EXPECT_EQ(session.hint()->stage(), Hint::Stage::detail);
    EXPECT_EQ(session.selected(), placement.cell);
    EXPECT_EQ(session.hint()->previewDigit(), placement);

    session.advanceHint();
    EXPECT_FALSE(session.hint());
    EXPECT_EQ(session.game().values[placement.cell], placement.digit);
    EXPECT_EQ(session.game().hintsUsed, 1);
    EXPECT_EQ(session.game().mistakes, 0);
}

// Back from the closing placement to the elimination before it: the placement's cell is no
// longer the one to look at, so nothing stays selected and a digit typed now goes nowhere.
TEST_F(SessionTest, GoingBackFromThePlacementToAnEliminationClearsTheSelection)
{
    const engine::Grid givens = *engine::Board::parse(chainGivens);
    GameSession &session = start(gameOf(givens));
    session.setAutoNotes(true);
    session.select(std::nullopt);
    session.requestHint();
    session.advanceHint();
    session.advanceHint();
    ASSERT_TRUE(session.hint());
    const auto *steps = std::get_if<Hint::Steps>(&session.hint()->kind);
    ASSERT_TRUE(steps && steps->index == 2 && steps->steps[2].placement);
    const Step::Placement placement = *steps->steps[2].placement;
    ASSERT_EQ(session.selected(), placement.cell);

    forget();
    session.retreatHint();
    // Fetched again, as going back may have replaced the hint that the old pointer looked into.
    steps = std::get_if<Hint::Steps>(&session.hint()->kind);
    ASSERT_TRUE(steps);
    EXPECT_EQ(steps->index, 1);
    EXPECT_EQ(session.hint()->stage(), Hint::Stage::detail);
    EXPECT_EQ(session.selected(), std::nullopt);
    EXPECT_EQ(session.hint()->targetCell(), std::nullopt);
    EXPECT_EQ(haptics, std::vector { HapticEvent::tick });

    session.enter(placement.digit);
    EXPECT_EQ(session.game().values[placement.cell], 0);
    EXPECT_TRUE(session.hint());
}

TEST_F(SessionTest, EliminationsOutsideTheNotesOnShowRecordNothing)
{
    const engine::Grid givens = *engine::Board::parse(chainGivens);
    GameSession &session = start(gameOf(givens)); // no notes at all
    session.select(std::nullopt);
    session.requestHint();
    ASSERT_TRUE(session.hint() && session.hint()->step());
    ASSERT_FALSE(session.hint()->step()->placement);
    // With no notes on show the elimination has nothing to remove, so advancing goes on through
    // the chain without a move to undo or a save.
    EXPECT_FALSE(session.hintAffectsNotes(*session.hint()->step()));
    forget();
    session.advanceHint();
    EXPECT_FALSE(session.canUndo());
    EXPECT_TRUE(saves.empty());
}

TEST_F(SessionTest, NoShortChainRevealsACell)
{
    // An empty board gives the engine nothing to start from.
    SavedGame game(PuzzleKind::practice(1), puzzleOf(engine::Grid(81, 0), base));
    ASSERT_TRUE(engine::Grader::hintSteps(game.board(), 10, 12).empty());
    GameSession &session = start(game);
    session.select(10);
    session.requestHint();
    EXPECT_EQ(*session.hint(), (Hint { Hint::Reveal { 10, base[10], Hint::Stage::nudge } }));
    session.dismissHint();

    session.select(0);
    session.enter(base[0]);
    session.requestHint(); // the selection is filled: the first empty cell instead
    EXPECT_EQ(*session.hint(), (Hint { Hint::Reveal { 1, base[1], Hint::Stage::nudge } }));
    EXPECT_EQ(session.selected(), 1);
    session.advanceHint();
    EXPECT_EQ(session.hint()->stage(), Hint::Stage::detail);
    session.advanceHint();
    EXPECT_EQ(session.game().values[1], base[1]);
    EXPECT_EQ(session.game().hintsUsed, 2);
}

TEST_F(SessionTest, UndoAfterAHintPlacementRestoresTheCleanedNotes)
{
    GameSession &session = startWithout({ 0, 1, 9, 27 });
    // Cell 1 shares a row with cell 0 and cell 27 shares its column, so a 1 in cell 0 rules out
    // both notes. The cleaning belongs to the same move as the placement, and one undo restores it
    // all.
    session.select(1);
    session.note(1);
    session.select(27);
    session.note(1);
    session.select(0);
    session.requestHint();
    ASSERT_TRUE(session.hint() && session.hint()->step());
    ASSERT_EQ(session.hint()->step()->placement, (Step::Placement { 0, 1 }));
    session.advanceHint();
    session.advanceHint();
    EXPECT_EQ(session.game().values[0], 1);
    EXPECT_EQ(session.game().notes[1], 0);
    session.undo();
    EXPECT_EQ(session.game().values[0], 0);
    EXPECT_EQ(session.game().notes[1], engine::Board::bit(1));
    EXPECT_EQ(session.game().notes[27], engine::Board::bit(1));
}

TEST_F(SessionTest, EditsCloseTheHint)
{
    GameSession &session = startWithout({ 0, 1, 2, 40 });
    session.select(40);
    session.requestHint();
    session.select(1);
    session.note(4); // notes leave it alone
    EXPECT_TRUE(session.hint());
    session.enter(base[1]);
    EXPECT_FALSE(session.hint());
    // The edit before this has closed the last hint. Had it stayed open, this request would close
    // it instead of opening another for the next case.
    session.requestHint();
    session.undo();
    EXPECT_FALSE(session.hint());
    session.requestHint();
    session.restart();
    EXPECT_FALSE(session.hint());
}
