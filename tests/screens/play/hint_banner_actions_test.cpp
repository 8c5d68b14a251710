// The hint on the play screen, asked for and answered the player's way: the pad's Hint tool and
// the H key, the banner's buttons clicked where they are drawn, and Return, keypad Enter and
// Escape. Each is checked by what it leaves on the board, in the store and on the banner, from a
// state in which its neighbours (the next step and the previous one, applying and closing) differ.

#include "play_actions_fixture.h"

#include "engine/solver.h"

namespace {

using game::Hint;
using testing_play::PlayActions;

// Three steps: two eliminations and then a placement, when automatic notes are on.
constexpr const char *chainGivens
    = "000006005001038004000020070249000508000050020005002107070300000300290700400107000";

// The banner's buttons, and the keys that answer a hint.
enum class Control { primary, returnKey, enterKey, back, close, escape, hKey };

class HintActions : public PlayActions
{
protected:
    void playGivens(const engine::Grid &givens)
    {
        engine::Puzzle puzzle;
        puzzle.givens = givens;
        puzzle.solution = engine::Solver::solve(givens).value_or(engine::Grid(81, 0));
        puzzle.difficulty = engine::Difficulty::hard;
        play(game::SavedGame(game::PuzzleKind::practice(1), puzzle, now));
    }
    screens::play::HintBanner *banner() const { return view->hintBanner(); }

    void use(Control control)
    {
        switch (control) {
        case Control::primary:
            press(banner()->primaryButton());
            break;
        case Control::returnKey:
            type(Qt::Key_Return);
            break;
        case Control::enterKey:
            type(Qt::Key_Enter, Qt::KeypadModifier);
            break;
        case Control::back:
            press(banner()->backButton());
            break;
        case Control::close:
            press(banner()->closeButton());
            break;
        case Control::escape:
            type(Qt::Key_Escape);
            break;
        case Control::hKey:
            type(Qt::Key_H);
            break;
        }
    }
    const Hint::Steps *steps() const
    {
        return session->hint() ? std::get_if<Hint::Steps>(&session->hint()->kind) : nullptr;
    }
};

// ---- Asking and asking again

struct AskCase
{
    const char *name;
    bool byKey; // H, else the pad's Hint tool
    bool shown; // a hint is on show already
    friend void PrintTo(const AskCase &c, std::ostream *out) { *out << c.name; }
};

class HintAsk : public HintActions, public testing::WithParamInterface<AskCase>
{
};

// Asking shows a hint and counts it; asking while one shows closes it and counts nothing.
TEST_P(HintAsk, ShowsAndCountsOrClosesWithoutCounting)
{
    const AskCase &c = GetParam();
    playPractice();
    showFocused();
    session->select(40);
    if (c.shown)
        session->requestHint();
    ASSERT_EQ(session->hint().has_value(), c.shown);
    if (c.byKey)
        type(Qt::Key_H);
    else
        press(view->pad()->hintTool());
    EXPECT_EQ(session->hint().has_value(), !c.shown);
    EXPECT_EQ(session->game().hintsUsed, 1);
    EXPECT_EQ(stored().hintsUsed, 1);
    EXPECT_EQ(banner() != nullptr, !c.shown);
    EXPECT_EQ(view->pad()->hintTool()->face().symbol,
        c.shown ? QStringLiteral("lightbulb") : QStringLiteral("lightbulb.fill"));
    EXPECT_EQ(session->game().values, stored().values); // asking places nothing
    EXPECT_EQ(session->game().values[40], 0);
}

INSTANTIATE_TEST_SUITE_P(HintActions, HintAsk,
    testing::Values(AskCase { "tool_shows", false, false }, AskCase { "tool_closes", false, true },
        AskCase { "h_shows", true, false }, AskCase { "h_closes", true, true }),
    [](const auto &info) { return std::string(info.param.name); });

// ---- The mistake hint

struct MistakeHintCase
{
    const char *name;
    std::vector<int> wrong; // cells given a wrong digit; the last is selected
    bool checkMistakes;
    Control answer;
    QString label;
    QString sentence;
    friend void PrintTo(const MistakeHintCase &c, std::ostream *out) { *out << c.name; }
};

class MistakeHint : public HintActions, public testing::WithParamInterface<MistakeHintCase>
{
};

// The wrong digits are named (the selected one first) whether or not mistakes are checked. Its
// button and the keys that move a hint on clear all of them, and only them, in one undoable
// step; closing it leaves them.
TEST_P(MistakeHint, ClearsTheWrongDigitsOnlyWhenApplied)
{
    const MistakeHintCase &c = GetParam();
    prefs.setCheckMistakes(c.checkMistakes);
    playWithout({ 3, 10, 25, 40 });
    showFocused();
    session->select(40);
    session->enter(solution()[40]);
    for (int cell : c.wrong) {
        session->select(cell);
        session->enter(wrongDigit(cell));
    }
    const game::SavedGame before = session->game();
    type(Qt::Key_H);
    ASSERT_NE(banner(), nullptr);
    EXPECT_EQ(session->selected(), c.wrong.back());
    EXPECT_EQ(banner()->title(), QStringLiteral("Something’s off"));
    EXPECT_EQ(banner()->sentence(), c.sentence);
    EXPECT_EQ(banner()->primaryText(), c.label);
    EXPECT_FALSE(banner()->showsBackButton());

    use(c.answer);
    EXPECT_FALSE(session->hint());
    EXPECT_EQ(view->hintBanner(), nullptr);
    EXPECT_EQ(session->game().values[40], solution()[40]);
    EXPECT_EQ(session->game().hintsUsed, 1);
    EXPECT_EQ(session->game().mistakes, int(c.wrong.size()));
    const bool applied = c.answer != Control::close && c.answer != Control::escape;
    for (int cell : c.wrong) {
        EXPECT_EQ(session->game().values[cell], applied ? 0 : wrongDigit(cell)) << cell;
        EXPECT_EQ(stored().values[cell], applied ? 0 : wrongDigit(cell)) << cell;
    }
    EXPECT_EQ(session->game().history.size(), before.history.size() + (applied ? 1 : 0));
    if (!applied)
        return;
    EXPECT_EQ(session->selected(), c.wrong.back());
    type(Qt::Key_Z, Qt::ControlModifier); // one step brings them all back
    EXPECT_EQ(session->game().values, before.values);
}

const QString threeWrong = QStringLiteral("3 digits don’t belong, starting with row 3, column 8.");

INSTANTIATE_TEST_SUITE_P(HintActions, MistakeHint,
    testing::Values(MistakeHintCase { "three_primary", { 3, 10, 25 }, true, Control::primary,
                        QStringLiteral("Clear 3"), threeWrong },
        MistakeHintCase { "three_return", { 3, 10, 25 }, true, Control::returnKey,
            QStringLiteral("Clear 3"), threeWrong },
        MistakeHintCase { "three_keypad_enter", { 3, 10, 25 }, true, Control::enterKey,
            QStringLiteral("Clear 3"), threeWrong },
        MistakeHintCase { "three_close", { 3, 10, 25 }, true, Control::close,
            QStringLiteral("Clear 3"), threeWrong },
        MistakeHintCase { "three_escape", { 3, 10, 25 }, true, Control::escape,
            QStringLiteral("Clear 3"), threeWrong },
        MistakeHintCase { "three_unchecked", { 3, 10, 25 }, false, Control::primary,
            QStringLiteral("Clear 3"), threeWrong },
        MistakeHintCase { "one_primary", { 10 }, true, Control::primary, QStringLiteral("Clear it"),
            QStringLiteral("The digit in row 2, column 2 doesn’t belong.") },
        MistakeHintCase { "two_primary", { 3, 10 }, true, Control::primary,
            QStringLiteral("Clear 2"),
            QStringLiteral("2 digits don’t belong, starting with row 2, column 2.") }),
    [](const auto &info) { return std::string(info.param.name); });

// ---- A chain of steps

struct StepCase
{
    const char *name;
    Control control;
    std::optional<int> index; // the step on show afterwards; none when the hint has gone
    friend void PrintTo(const StepCase &c, std::ostream *out) { *out << c.name; }
};

class StepHint : public HintActions, public testing::WithParamInterface<StepCase>
{
};

// On the middle step of three (the first step's eliminations applied): forward shows the
// placement, back the first step again without taking back what it removed, and closing leaves
// the board as it is.
TEST_P(StepHint, MovesOnBackOrAwayFromTheMiddleStep)
{
    const StepCase &c = GetParam();
    playGivens(*engine::Board::parse(chainGivens));
    showFocused();
    session->setAutoNotes(true);
    session->select(std::nullopt);
    type(Qt::Key_H);
    ASSERT_NE(steps(), nullptr);
    ASSERT_EQ(steps()->steps.size(), 3u);
    const std::vector<engine::Step> chain = steps()->steps;
    ASSERT_FALSE(chain[0].placement);
    ASSERT_TRUE(chain[2].placement);
    EXPECT_EQ(banner()->primaryText(), QStringLiteral("Apply & next"));
    EXPECT_EQ(banner()->progress()->counter(), QStringLiteral("1/3"));
    EXPECT_FALSE(banner()->showsBackButton());
    press(banner()->primaryButton());
    ASSERT_NE(steps(), nullptr);
    ASSERT_EQ(steps()->index, 1);
    for (const auto &e : chain[0].eliminations)
        ASSERT_FALSE(session->game().displayedNotes(e.cell) & engine::Board::bit(e.digit));
    EXPECT_EQ(banner()->progress()->counter(), QStringLiteral("2/3"));
    EXPECT_TRUE(banner()->showsBackButton());
    const game::SavedGame before = session->game();

    use(c.control);
    // The first step's eliminations stay applied whatever was pressed.
    for (const auto &e : chain[0].eliminations)
        EXPECT_FALSE(session->game().displayedNotes(e.cell) & engine::Board::bit(e.digit));
    EXPECT_EQ(session->game().hintsUsed, 1);
    const engine::Step::Placement placement = *chain[2].placement;
    EXPECT_EQ(session->game().values[placement.cell], 0); // nothing placed yet
    if (!c.index) {
        EXPECT_FALSE(session->hint());
        EXPECT_EQ(view->hintBanner(), nullptr);
        EXPECT_EQ(session->game().values, before.values);
        EXPECT_EQ(session->game().history.size(), before.history.size());
        return;
    }
    ASSERT_NE(steps(), nullptr);
    EXPECT_EQ(steps()->index, *c.index);
    EXPECT_EQ(banner()->progress()->counter(), QStringLiteral("%1/3").arg(*c.index + 1));
    if (*c.index == 0) {
        // Already applied: nothing more to take out of the notes.
        EXPECT_EQ(banner()->primaryText(), QStringLiteral("Next"));
        EXPECT_FALSE(banner()->showsBackButton());
        EXPECT_EQ(session->game().history.size(), before.history.size());
        return;
    }
    EXPECT_EQ(banner()->primaryText(), QStringLiteral("Place %1").arg(placement.digit));
    EXPECT_EQ(session->selected(), placement.cell);
    EXPECT_EQ(session->hint()->previewDigit(), placement);

    // The last press places the digit, from the hint: no mistake, one undoable move.
    const size_t moves = session->game().history.size();
    press(banner()->primaryButton());
    EXPECT_FALSE(session->hint());
    EXPECT_EQ(session->game().values[placement.cell], placement.digit);
    EXPECT_EQ(stored().values[placement.cell], placement.digit);
    EXPECT_EQ(session->game().history.size(), moves + 1);
    EXPECT_EQ(session->game().mistakes, 0);
    EXPECT_EQ(session->game().hintsUsed, 1);
}

INSTANTIATE_TEST_SUITE_P(HintActions, StepHint,
    testing::Values(StepCase { "primary", Control::primary, 2 },
        StepCase { "return", Control::returnKey, 2 },
        StepCase { "keypad_enter", Control::enterKey, 2 }, StepCase { "back", Control::back, 0 },
        StepCase { "close", Control::close, std::nullopt },
        StepCase { "escape", Control::escape, std::nullopt },
        StepCase { "h_closes", Control::hKey, std::nullopt }),
    [](const auto &info) { return std::string(info.param.name); });

// Back from the closing placement with the banner's back button: the elimination before it is
// shown again, the placement's cell is no longer selected on the board, and the digit typed next
// lands nowhere.
TEST_F(HintActions, BackFromThePlacementLeavesNoCellSelected)
{
    playGivens(*engine::Board::parse(chainGivens));
    showFocused();
    session->setAutoNotes(true);
    session->select(std::nullopt);
    type(Qt::Key_H);
    type(Qt::Key_Return);
    type(Qt::Key_Return);
    ASSERT_NE(steps(), nullptr);
    ASSERT_EQ(steps()->index, 2);
    const engine::Step::Placement placement = *steps()->steps[2].placement;
    ASSERT_EQ(session->selected(), placement.cell);
    ASSERT_TRUE(view->board()->isAccessibleItemSelected(placement.cell));

    press(banner()->backButton());
    ASSERT_NE(steps(), nullptr);
    EXPECT_EQ(steps()->index, 1);
    EXPECT_EQ(banner()->progress()->counter(), QStringLiteral("2/3"));
    EXPECT_EQ(session->selected(), std::nullopt);
    EXPECT_FALSE(view->board()->isAccessibleItemSelected(placement.cell));
    EXPECT_EQ(session->hint()->previewDigit(), std::nullopt);

    type(digitKey(placement.digit));
    EXPECT_EQ(session->game().values[placement.cell], 0);
    EXPECT_EQ(stored().values[placement.cell], 0);
    EXPECT_NE(steps(), nullptr);
}

// ---- A lone single

// A single at the selected cell is first only pointed at: the first answer shows its digit
// without placing it, the second places it; closing in between leaves the cell empty.
TEST_F(HintActions, ALoneSingleIsPointedAtThenShownThenPlaced)
{
    playPractice();
    showFocused();
    pressCell(40);
    type(Qt::Key_H);
    ASSERT_NE(steps(), nullptr);
    ASSERT_EQ(steps()->steps.size(), 1u);
    EXPECT_EQ(steps()->stage, Hint::Stage::nudge);
    EXPECT_EQ(banner()->primaryText(), QStringLiteral("Reveal"));
    EXPECT_TRUE(banner()->progress()->isHidden());
    EXPECT_FALSE(banner()->showsBackButton());
    EXPECT_EQ(session->hint()->previewDigit(), std::nullopt);

    const int digit = solution()[40];
    type(Qt::Key_Return);
    ASSERT_NE(steps(), nullptr);
    EXPECT_EQ(steps()->stage, Hint::Stage::detail);
    EXPECT_EQ(banner()->primaryText(), QStringLiteral("Place %1").arg(digit));
    EXPECT_EQ(session->game().values[40], 0);
    EXPECT_EQ(shown(40), QStringLiteral("Row 5, column 5, empty"));

    type(Qt::Key_Return);
    EXPECT_FALSE(session->hint());
    EXPECT_EQ(session->game().values[40], digit);
    EXPECT_EQ(stored().values[40], digit);
    EXPECT_EQ(session->game().hintsUsed, 1);

    // Asked again elsewhere and closed at the detail: nothing is placed.
    pressCell(80);
    type(Qt::Key_H);
    type(Qt::Key_Return);
    ASSERT_NE(steps(), nullptr);
    ASSERT_EQ(steps()->stage, Hint::Stage::detail);
    type(Qt::Key_Escape);
    EXPECT_FALSE(session->hint());
    EXPECT_EQ(session->game().values[80], 0);
    EXPECT_EQ(session->game().hintsUsed, 2);
}

// ---- Revealing a cell

// With no short chain to explain, the hint reveals the selected empty cell: its button shows the
// digit, then places it there, even when the selection has moved on meanwhile.
TEST_F(HintActions, ARevealPlacesItsDigitInItsOwnCell)
{
    engine::Puzzle puzzle;
    puzzle.givens = engine::Grid(81, 0);
    puzzle.solution = engine::Generator::baseGrid();
    puzzle.difficulty = engine::Difficulty::easy;
    play(game::SavedGame(game::PuzzleKind::practice(1), puzzle, now));
    showFocused();
    pressCell(10);
    press(view->pad()->hintTool());
    ASSERT_NE(banner(), nullptr);
    EXPECT_EQ(banner()->title(), QStringLiteral("A nudge"));
    EXPECT_EQ(banner()->sentence(), QStringLiteral("Row 2, column 2 can be filled in."));
    EXPECT_EQ(banner()->primaryText(), QStringLiteral("Reveal"));
    EXPECT_EQ(session->selected(), 10);
    EXPECT_EQ(session->game().values[10], 0);

    type(Qt::Key_Right); // away from the cell
    ASSERT_EQ(session->selected(), 11);
    const int digit = solution()[10];
    press(banner()->primaryButton());
    EXPECT_EQ(session->selected(), 10);
    EXPECT_EQ(banner()->sentence(), QStringLiteral("Row 2, column 2 is %1.").arg(digit));
    EXPECT_EQ(banner()->primaryText(), QStringLiteral("Place %1").arg(digit));
    EXPECT_EQ(session->game().values[10], 0); // shown, not yet placed

    type(Qt::Key_Right);
    press(banner()->primaryButton());
    EXPECT_FALSE(session->hint());
    EXPECT_EQ(session->game().values[10], digit);
    EXPECT_EQ(session->game().values[11], 0);
    EXPECT_EQ(stored().values[10], digit);
    EXPECT_EQ(shown(10), QStringLiteral("Row 2, column 2, %1").arg(digit));
    EXPECT_EQ(session->game().hintsUsed, 1);
    EXPECT_EQ(session->game().mistakes, 0);
}

} // namespace
