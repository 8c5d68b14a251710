// The solved card's actions done the player's way (a press where the button is drawn, a key) and
// checked by where they lead: Next to the day's first unsolved daily (there are always two
// candidates), Done back out without moving on, Share to the clipboard, and the backdrop to
// nothing at all.

#include "play_view_fixture.h"

#include "screens/play/board_view.h"
#include "screens/play/solved_view.h"

#include "ui/kit/press_button.h"
#include "ui/kit/themed_label.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>

namespace {

using engine::Difficulty;
using testing_play::PlayViewTest;

const core::Day today { 2026, 1, 15 };

class SolvedActions : public PlayViewTest
{
protected:
    game::SavedGame daily(Difficulty difficulty) const
    {
        engine::Puzzle puzzle = testing_play::basePuzzleWithout(open);
        puzzle.difficulty = difficulty;
        return game::SavedGame(game::PuzzleKind::daily(today), puzzle, now);
    }

    // Every daily of the day is saved untouched (so moving on needs no new puzzle), the listed
    // ones solved; then current is played to its end by keys until the card has come in.
    void finishDaily(Difficulty current, const std::vector<Difficulty> &solvedBefore)
    {
        for (Difficulty difficulty : Difficulty::allCases())
            store->save(daily(difficulty));
        for (Difficulty difficulty : solvedBefore) {
            game::SavedGame solved = daily(difficulty);
            solved.values = solved.solution;
            solved.completed = true;
            store->finish(solved, settings.style(), settings.appearance());
        }
        play(daily(current));
        ASSERT_NO_FATAL_FAILURE(playToTheCard());
    }

    void finishPractice()
    {
        // Dealt by the store, as the practice rows deal it, so the next one takes a new number.
        play(QCoro::waitFor(store->practice(Difficulty::easy, false)));
        ASSERT_NO_FATAL_FAILURE(playToTheCard());
    }

    void playToTheCard()
    {
        view->setDismiss([this] { ++dismissed; });
        show({ 1100, 900 });
        QApplication::setActiveWindow(scope.get());
        view->setFocus();
        ASSERT_EVENTUALLY(view->hasFocus());
        router.setPath({ shell::PlayRoute { session->game().id } });
        for (int i = 0; i < 81 && !session->isSolved(); ++i) {
            QTest::keyClick(view, Qt::Key_Tab);
            ASSERT_TRUE(session->selected());
            QTest::keyClick(view, char('0' + session->game().solution[*session->selected()]));
        }
        ASSERT_TRUE(session->isSolved());
        ASSERT_EVENTUALLY(view->solvedView() && view->solvedView()->isRevealed());
        QApplication::processEvents();
    }

    // A press where the button is drawn on the card.
    static void press(QWidget *button)
    {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible()) << button->accessibleName().toStdString();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }

    // The key as the window delivers it, to whatever has the keyboard. Without a window manager
    // the window may have lost its activation to a window that came and went; a desktop gives it
    // back.
    void pressKey(Qt::Key key)
    {
        ASSERT_EVENTUALLY(QApplication::activeWindow() == scope.get()
            || (QApplication::setActiveWindow(scope.get()), false));
        QWidget *target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        // The card takes the keyboard as it comes in.
        ASSERT_TRUE(target == view->solvedView() || view->solvedView()->isAncestorOf(target))
            << target->metaObject()->className();
        QTest::keyClick(target, key);
    }

    QString route() const { return router.path().isEmpty() ? QString() : router.path().back().id; }

    int dismissed = 0;
};

// Next daily goes to the first daily of the day still open, whichever the solved one was.
struct NextCase
{
    const char *name;
    Difficulty current;
    std::vector<Difficulty> solvedBefore;
    Difficulty next;
};

class SolvedNext : public SolvedActions, public testing::WithParamInterface<NextCase>
{
};

TEST_P(SolvedNext, NextDailyOpensTheFirstOneStillOpen)
{
    const NextCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(finishDaily(c.current, c.solvedBefore));
    screens::play::SolvedView *card = view->solvedView();
    ASSERT_NE(card->nextButton(), nullptr);
    EXPECT_EQ(card->nextButton()->accessibleName(), QStringLiteral("Next daily"));
    QSignalSpy replaced(&router, &shell::SudokuRouter::pathChanged);
    ASSERT_NO_FATAL_FAILURE(press(card->nextButton()));
    ASSERT_EVENTUALLY(replaced.count() == 1);
    ASSERT_EQ(router.path().size(), 1);
    EXPECT_EQ(route(), game::PuzzleSeed::id(game::PuzzleKind::daily(today), c.next));
    EXPECT_EQ(dismissed, 0);
}

INSTANTIATE_TEST_SUITE_P(Solved, SolvedNext,
    testing::Values(NextCase { "mediumFirstGoesToEasy", Difficulty::medium, {}, Difficulty::easy },
        NextCase { "mediumAfterEasyGoesToHard", Difficulty::medium, { Difficulty::easy },
            Difficulty::hard },
        NextCase {
            "hardGoesBackToMedium", Difficulty::hard, { Difficulty::easy }, Difficulty::medium },
        NextCase {
            "easyLastGoesToMedium", Difficulty::easy, { Difficulty::hard }, Difficulty::medium }),
    [](const auto &info) { return std::string(info.param.name); });

// Done leaves the finished game, even while a next puzzle is on offer, and moves on to none.
TEST_F(SolvedActions, DoneLeavesWithoutMovingOn)
{
    ASSERT_NO_FATAL_FAILURE(finishDaily(Difficulty::medium, {}));
    screens::play::SolvedView *card = view->solvedView();
    ASSERT_NE(card->nextButton(), nullptr);
    const QString finished = route();
    QSignalSpy replaced(&router, &shell::SudokuRouter::pathChanged);
    ASSERT_NO_FATAL_FAILURE(press(card->doneButton()));
    EXPECT_EQ(dismissed, 1);
    QApplication::processEvents();
    EXPECT_EQ(replaced.count(), 0);
    EXPECT_EQ(route(), finished);
    EXPECT_EQ(store->dailiesSolved(today), std::set<Difficulty> { Difficulty::medium });
}

// Return answers the next puzzle when there is one, else Done; Escape answers Done only while
// Return has the next puzzle.
struct KeyCase
{
    const char *name;
    bool practice; // else the last open daily of the day
    Qt::Key key;
    enum class Leads { next, done, nowhere } leads;
};

class SolvedKeys : public SolvedActions, public testing::WithParamInterface<KeyCase>
{
};

TEST_P(SolvedKeys, ReturnAndEscapeAnswerTheButtonsOfTheCard)
{
    const KeyCase &c = GetParam();
    if (c.practice) {
        ASSERT_NO_FATAL_FAILURE(finishPractice());
    } else {
        ASSERT_NO_FATAL_FAILURE(
            finishDaily(Difficulty::medium, { Difficulty::easy, Difficulty::hard }));
    }
    screens::play::SolvedView *card = view->solvedView();
    ASSERT_EQ(card->nextButton() != nullptr, c.practice);
    if (c.practice) {
        EXPECT_EQ(card->nextButton()->accessibleName(), QStringLiteral("New puzzle"));
    }
    const QString finished = route();
    QSignalSpy replaced(&router, &shell::SudokuRouter::pathChanged);
    ASSERT_NO_FATAL_FAILURE(pressKey(c.key));
    if (c.leads == KeyCase::Leads::next) {
        ASSERT_EVENTUALLY(replaced.count() == 1);
        EXPECT_TRUE(route().startsWith(QStringLiteral("practice:easy:")));
        EXPECT_NE(route(), finished);
    } else {
        QApplication::processEvents();
        EXPECT_EQ(replaced.count(), 0);
        EXPECT_EQ(route(), finished);
    }
    EXPECT_EQ(dismissed, c.leads == KeyCase::Leads::done ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Solved, SolvedKeys,
    testing::Values(KeyCase { "practiceReturnIsNext", true, Qt::Key_Return, KeyCase::Leads::next },
        KeyCase { "practiceEnterIsNext", true, Qt::Key_Enter, KeyCase::Leads::next },
        KeyCase { "practiceEscapeIsDone", true, Qt::Key_Escape, KeyCase::Leads::done },
        KeyCase { "lastDailyReturnIsDone", false, Qt::Key_Return, KeyCase::Leads::done },
        KeyCase { "lastDailyEscapeDoesNothing", false, Qt::Key_Escape, KeyCase::Leads::nowhere }),
    [](const auto &info) { return std::string(info.param.name); });

// Share puts the summary on the clipboard in place of what was there and says so under the
// buttons, for a while.
TEST_F(SolvedActions, ShareCopiesTheSummaryAndSaysSo)
{
    screens::play::SolvedView *card
        = showSolvedDaily(core::BoardStyle::clean, ui::Tone::light, { 1100, 900 }, 0, 0, 1);
    ASSERT_EVENTUALLY(card->isRevealed());
    QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
    ui::ThemedLabel *copied = nullptr;
    for (ui::ThemedLabel *label : card->findChildren<ui::ThemedLabel *>())
        if (label->text() == QStringLiteral("Summary copied to the clipboard"))
            copied = label;
    ASSERT_NE(copied, nullptr);
    EXPECT_FALSE(copied->isVisible());

    ASSERT_NO_FATAL_FAILURE(press(card->shareButton()));
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
        QStringLiteral("Tavo · Sudoku\nDaily · ") + today.shortTitle()
            + QStringLiteral(" · Easy\n⏱ 6:12 · no hints\n🔥 4 day streak"));
    EXPECT_TRUE(copied->isVisible());
    ASSERT_EVENTUALLY(!copied->isVisible());
}

// A press on the backdrop beside the card reaches nothing beneath: the board keeps its selection.
TEST_F(SolvedActions, TheBackdropTakesPressesMeantForTheBoard)
{
    ASSERT_NO_FATAL_FAILURE(finishDaily(Difficulty::medium, {}));
    screens::play::SolvedView *card = view->solvedView();
    const std::optional<int> selected = session->selected();
    const QRectF square = view->board()->square();
    // The first cell not at the selection whose middle lies clear of the card.
    for (int cell = 0; cell < 81; ++cell) {
        const QPointF middle(square.left() + (cell % 9 + 0.5) * square.width() / 9,
            square.top() + (cell / 9 + 0.5) * square.height() / 9);
        const QPoint at = view->board()->mapTo(scope.get(), middle.toPoint());
        if (selected == cell || card->cardGeometry().contains(card->mapFrom(scope.get(), at)))
            continue;
        QWidget *target = scope->childAt(at);
        ASSERT_NE(target, nullptr);
        EXPECT_TRUE(target == card || card->isAncestorOf(target))
            << target->metaObject()->className();
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(scope.get(), at));
        EXPECT_EQ(session->selected(), selected) << "cell " << cell;
        EXPECT_EQ(dismissed, 0);
        return;
    }
    FAIL() << "the card covers the whole board";
}

} // namespace
