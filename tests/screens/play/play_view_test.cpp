/*
 * Plays the play screen through its public surface: keys, clicks, menu actions and application
 * state go in, and the session, the router, the store and the view's visible pieces are read back.
 * Most tests start a game with play() or playPractice() and then show() the window at a chosen
 * size, since layout, focus and visibility depend on it. Changes that arrive through the event
 * loop, such as fades, the solved card and route replacement, are awaited with ASSERT_EVENTUALLY,
 * while direct session changes are checked at once. The fixture's waits and log record the delays
 * the screen asked for and the order of its store calls. Two parameterized suites at the end
 * render the screen and the solved card in several looks and sizes and probe the pictures.
 */
#include "play_view_fixture.h"

#include "screens/play/board_view.h"
#include "screens/play/hint_banner.h"
#include "screens/play/key_legend.h"
#include "screens/play/opacity.h"
#include "screens/play/pad_view.h"
#include "screens/play/play_view_parts.h"
#include "screens/play/solved_parts.h"
#include "screens/play/solved_view.h"

#include "ui/controls.h"
#include "ui/kit/confirmation_dialog.h"
#include "ui/kit/press_button.h"
#include "ui/kit/sheet.h"
#include "ui/sticker_view.h"

#include "core/sticker.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using screens::play::PlayLayout;
using testing_play::PlayViewTest;
using testing_play::SizedLook;

// Delivers a press and a release straight to the given widget, whichever widget has the focus.
// Tests about focus itself therefore send to QApplication::focusWidget() instead.
void key(QWidget *target, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(target, k, modifiers);
}

// Qt numbers Key_0 to Key_9 consecutively, so digit 7 gives Key_7. The digit must lie in 0 to 9.
Qt::Key digitKey(int digit)
{
    return Qt::Key(Qt::Key_0 + digit);
}

TEST_F(PlayViewTest, PracticeGamePlayedByKeysIsRecordedOnceAndMovesOn)
{
    // Dealing a puzzle is asynchronous; waitFor runs the event loop until the game is there.
    auto opening = store->practice(engine::Difficulty::easy, false);
    play(QCoro::waitFor(opening));
    show({ 1200, 800 });
    ASSERT_EQ(view->currentLayout(), (PlayLayout { PlayLayout::Kind::wide, 736 }));
    // The path has to name this game before it is solved: the end of the test compares the route
    // that replaces it with this id.
    router.setPath({ shell::PlayRoute { session->game().id } });
    const auto &solution = session->game().solution;

    // A note on the first empty cell, then undo and redo of it.
    key(view, Qt::Key_Tab);
    ASSERT_TRUE(session->selected());
    const int cell = *session->selected();
    // The expression x % 9 + 1 turns a solution digit into another valid one: 4 becomes 5, and 9
    // becomes 1. With Shift it goes in as a note, so the cell stays open for the undo steps and
    // the real digit below.
    key(view, digitKey(solution[cell] % 9 + 1), Qt::ShiftModifier);
    EXPECT_NE(session->game().notes[cell], 0);
    key(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(session->game().notes[cell], 0);
    key(view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_NE(session->game().notes[cell], 0);

    // Space pauses (digits are ignored meanwhile) and resumes.
    key(view, Qt::Key_Space);
    EXPECT_TRUE(session->isPaused());
    EXPECT_TRUE(view->pausedCard()->isVisible());
    // The pad is checked as well as the session, because the digits must be blocked for the
    // pointer too.
    EXPECT_FALSE(view->pad()->isEnabled());
    key(view, Qt::Key_Space);
    EXPECT_FALSE(session->isPaused());

    // The cell that held the note is filled first; the loop then lets Tab find the remaining open
    // cells.
    key(view, digitKey(solution[cell]));
    // Each round fills the cell Tab has landed on. The bound of 81, one round per cell of the
    // board, makes a Tab that stops finding open cells fail the assertion below instead of looping
    // forever.
    for (int i = 0; i < 81 && !session->isSolved(); ++i) {
        key(view, Qt::Key_Tab);
        ASSERT_TRUE(session->selected());
        key(view, digitKey(solution[*session->selected()]));
    }
    ASSERT_TRUE(session->isSolved());
    EXPECT_FALSE(view->pauseButton()->isEnabled());
    EXPECT_FALSE(view->moreButton()->isEnabled());

    ASSERT_EVENTUALLY(view->solvedView() != nullptr);
    ASSERT_FALSE(waits.empty());
    EXPECT_DOUBLE_EQ(waits.front(), 1.15); // the reveal's delay comes first
    // Together with the next check this fixes both number and order: one finish for the game, and
    // no logged store call after it, so a late save cannot follow the record.
    EXPECT_EQ(std::count(log.begin(), log.end(), "finish"), 1);
    EXPECT_EQ(log.back(), "finish"); // after the final save
    ASSERT_EQ(store->records().size(), 1);
    EXPECT_EQ(store->records().front().id, session->game().id);
    EXPECT_TRUE(QFile::exists(root.filePath(QStringLiteral("sudoku/records.json"))));
    ASSERT_EVENTUALLY(view->solvedView()->isRevealed());
    EXPECT_TRUE(view->solvedView()->showsRankLine());
    // A lower bound, because the number of stages grows with the trophies the solve earns.
    EXPECT_GE(view->solvedView()->stage(), 4); // trophy rows of a first solve go further
    const QImage solvedPicture = settledPicture(QStringLiteral("solved-practice-flow"));
    EXPECT_TRUE(
        tavo_test::labelsInked(solvedPicture, scope.get(), view->solvedView(), scope->theme()));

    const QString first = session->game().id;
    // Created after setPath() above, so the count starts at zero and holds just the changes made
    // by Next.
    QSignalSpy replaced(&router, &shell::SudokuRouter::pathChanged);
    view->solvedView()->nextButton()->click();
    view->solvedView()->nextButton()->click(); // a second press moves nothing
    ASSERT_EVENTUALLY(replaced.count() == 1);
    ASSERT_EQ(router.path().size(), 1);
    EXPECT_NE(router.path().front().id, first);
    EXPECT_TRUE(router.path().front().id.startsWith(QStringLiteral("practice:easy:")));
    // Gives a change queued by the second press the chance to arrive, so that the count of one
    // below means something.
    QCoreApplication::processEvents();
    EXPECT_EQ(replaced.count(), 1);
}

TEST_F(PlayViewTest, NextDailyIsTheFirstUnsolvedOfThatDayElseTheScreenCloses)
{
    const core::Day day { 2026, 1, 15 };
    // The dailies share one day and one set of givens; the difficulty alone tells their ids apart.
    auto daily = [&](engine::Difficulty difficulty) {
        engine::Puzzle puzzle = testing_play::basePuzzleWithout(open);
        puzzle.difficulty = difficulty;
        return game::SavedGame(game::PuzzleKind::daily(day), puzzle, now);
    };
    play(daily(engine::Difficulty::medium));
    int dismissed = 0;
    view->setDismiss([&] { ++dismissed; });
    show({ 1000, 900 });
    router.setPath({ shell::PlayRoute { session->game().id } });

    // The easy daily is still open: it replaces this screen.
    QSignalSpy replaced(&router, &shell::SudokuRouter::pathChanged);
    // Called directly, without solving the board: this test is about the choice of the next
    // puzzle, which starts from the first difficulty of the day and so finds easy before the
    // medium one on screen.
    view->advance();
    ASSERT_EVENTUALLY(replaced.count() == 1);
    EXPECT_EQ(router.path().back().id,
        game::PuzzleSeed::id(game::PuzzleKind::daily(day), engine::Difficulty::easy));
    EXPECT_EQ(dismissed, 0);

    // All three solved: nothing left that day, so the screen closes.
    scope.reset();
    // The window is gone before the records are written, and the view made afterwards starts with
    // every difficulty of the day already finished in the store.
    for (auto difficulty : engine::Difficulty::allCases()) {
        game::SavedGame solved = daily(difficulty);
        solved.values = solved.solution;
        store->finish(solved, settings.style(), settings.appearance());
    }
    play(daily(engine::Difficulty::medium));
    // The view is a new one after play(), so it needs its own dismiss callback; the counter
    // carries on from zero.
    view->setDismiss([&] { ++dismissed; });
    view->advance();
    view->advance(); // once only
    EXPECT_EQ(dismissed, 1);
    // The spy has watched the router since the first half, so one is still the easy daily's
    // change: closing the screen touched no route.
    EXPECT_EQ(replaced.count(), 1);
}

// Key presses as a keyboard sends them (key, modifiers, scan code, text), delivered through the
// application to the focused play view: whether the view consumed each and what it did.
struct KeyCase
{
    const char *name;
    int key;
    Qt::KeyboardModifiers modifiers;
    // Identifies the physical key, whatever symbol the modifiers make of it.
    quint32 scanCode;
    const char16_t *text;
    // Whether the event comes back accepted. It is separate from the effect: undo with an empty
    // history is consumed and yet changes nothing.
    bool consumed;
    // Judged on the session after the press, with cell 40 selected and empty beforehand.
    std::function<bool(const game::GameSession &)> effect;
    // GoogleTest finds this by argument lookup and prints the case's name in failures, in place of
    // the raw bytes of the struct.
    friend void PrintTo(const KeyCase &c, std::ostream *out) { *out << c.name; }
};

class PlayViewKeys : public PlayViewTest, public testing::WithParamInterface<KeyCase>
{
};

TEST_P(PlayViewKeys, ConsumedOnlyWhenTheSessionTakesThem)
{
    const KeyCase &c = GetParam();
    playPractice();
    show({ 1000, 900 });
    session->select(40); // an open cell
    // A widget has the focus only while its window is active, so the window is activated before
    // setFocus().
    QApplication::setActiveWindow(scope.get());
    view->setFocus();
    // Built by hand because QTest::keyClick does not hand back the event, and its accepted flag is
    // what this test reads.
    QKeyEvent press(
        QEvent::KeyPress, c.key, c.modifiers, c.scanCode, 0, 0, QString::fromUtf16(c.text));
    // sendEvent() returns after delivery, so the event can live on the stack. QApplication offers
    // a key press that a widget ignores to its parents too, so a false flag means that none of
    // them took it either.
    QApplication::sendEvent(view, &press);
    EXPECT_EQ(press.isAccepted(), c.consumed);
    EXPECT_TRUE(c.effect(*session));
}

// The state the test sets up before the press: cell 40 selected, without digit or notes, and the
// game running. It does not look at the input mode.
bool unchanged(const game::GameSession &s)
{
    return s.game().values[40] == 0 && s.game().notes[40] == 0 && !s.isPaused()
        && s.selected() == 40;
}

// The open cells are 0, 1, 2, 40 and 80, so from 40 Tab reaches 80 and Backtab reaches 2. Shift+5
// arrives as a percent sign with the scan code of the plain 5, and must still become a note of 5;
// notes keep digit d in bit d - 1, hence 1 << 4. The last argument names each case, and GoogleTest
// requires those names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Keys, PlayViewKeys,
    testing::Values(KeyCase { "Digit", Qt::Key_5, Qt::NoModifier, 14, u"5", true,
                        [](const auto &s) { return s.game().values[40] == 5; } },
        KeyCase { "ShiftDigitTypesPercent", Qt::Key_Percent, Qt::ShiftModifier, 14, u"%", true,
            [](const auto &s) { return s.game().notes[40] == 1 << 4; } },
        KeyCase { "Space", Qt::Key_Space, Qt::NoModifier, 65, u" ", true,
            [](const auto &s) { return s.isPaused(); } },
        KeyCase { "Tab", Qt::Key_Tab, Qt::NoModifier, 23, u"\t", true,
            [](const auto &s) { return s.selected() == 80; } },
        KeyCase { "Backtab", Qt::Key_Backtab, Qt::ShiftModifier, 23, u"", true,
            [](const auto &s) { return s.selected() == 2; } },
        KeyCase { "NotesModeKey", Qt::Key_N, Qt::NoModifier, 57, u"n", true,
            [](const auto &s) { return s.mode() == game::InputMode::pencil; } },
        KeyCase {
            "UndoWithNothingToUndo", Qt::Key_Z, Qt::ControlModifier, 52, u"\x1a", true, unchanged },
        KeyCase {
            "ReturnWithoutHint", Qt::Key_Return, Qt::NoModifier, 36, u"\r", false, unchanged },
        KeyCase {
            "EscapeWithoutHint", Qt::Key_Escape, Qt::NoModifier, 9, u"\x1b", false, unchanged },
        KeyCase { "CtrlDigitBelongsToTheMenus", Qt::Key_5, Qt::ControlModifier, 14, u"5", false,
            unchanged },
        KeyCase { "UnmappedF5", Qt::Key_F5, Qt::NoModifier, 71, u"", false, unchanged }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PlayViewTest, MenuTargetFollowsSessionAndRestartAsksFirst)
{
    playPractice();
    show({ 1000, 900 });
    // Watches from after show(), so the changes of building and showing the screen are not
    // counted; the one notes-mode action must then give exactly one signal.
    QSignalSpy changed(view, &screens::play::PlayView::menuStateChanged);
    EXPECT_EQ(view->menuSession(), session.get());
    EXPECT_TRUE(view->menuState().isPractice);
    view->perform(game::PlayAction::of(game::PlayAction::Kind::toggleNotesMode));
    EXPECT_TRUE(view->menuState().notesMode);
    EXPECT_EQ(changed.count(), 1);
    view->setAutoNotes(true);
    EXPECT_TRUE(view->menuState().autoNotes);

    session->enter(session->game().solution[40] % 9 + 1); // pencil mode: a note
    view->restart();
    // restart() just raises the question. The game is reset by confirm(), which the cleared undo
    // history below shows.
    ASSERT_TRUE(view->isConfirmingRestart());
    view->restartConfirmation()->confirm();
    QApplication::processEvents();
    EXPECT_FALSE(view->isConfirmingRestart());
    EXPECT_FALSE(session->canUndo());
    // hasFocus() cannot be true in an inactive window, and a test run may not get the activation,
    // so the focus is demanded only when the window has it.
    EXPECT_TRUE(view->hasFocus() || !view->isActiveWindow());
}

TEST_F(PlayViewTest, MoreMenuOpensSettingsAndKeysWorkOnceItCloses)
{
    playPractice();
    // An empty widget is enough for the sheet's content; the test is about opening, closing and
    // the focus afterwards.
    view->setSettingsFactory([] { return new QWidget; });
    show({ 1000, 900 });
    QApplication::setActiveWindow(scope.get());
    QStringList titles;
    QAction *settingsItem = nullptr;
    for (QAction *action : view->moreMenu()->actions()) {
        titles << action->text();
        if (action->text() == QStringLiteral("Settings"))
            settingsItem = action;
    }
    EXPECT_EQ(titles,
        QStringList({ QStringLiteral("Auto notes"), QStringLiteral("Restart"),
            QStringLiteral("New puzzle"), QString(), QStringLiteral("Settings") }));
    // Stays null when no action carries exactly that text, so the test stops here rather than
    // trigger a null action.
    ASSERT_TRUE(settingsItem);
    settingsItem->trigger();
    ASSERT_TRUE(view->isShowingSettings());
    auto *sheet = scope->findChild<ui::Sheet *>();
    ASSERT_TRUE(sheet);
    sheet->close();
    QApplication::processEvents();
    EXPECT_FALSE(view->isShowingSettings());
    EXPECT_TRUE(view->hasFocus());
    session->select(40);
    // Sent to whatever holds the focus, not to the view by name: a key sent straight to the view
    // would arrive even if the closed sheet had left the focus elsewhere.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_4);
    EXPECT_EQ(session->game().values[40], 4);
}

TEST_F(PlayViewTest, InactiveStopsTheClockAndHidingPauses)
{
    playPractice();
    show({ 1000, 900 });
    session->setActive(true);
    // The signal is emitted by hand, which drives the view's handler without the real application
    // changing state. Losing activation stops the clock but leaves the board open; being hidden
    // also pauses, and that pause outlasts the return.
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(session->isActive());
    EXPECT_FALSE(session->isPaused());
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(session->isActive());
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationHidden);
    EXPECT_FALSE(session->isActive());
    EXPECT_TRUE(session->isPaused());

    // Lifts the pause left by the hidden state and makes the session active again, so that the
    // minimized window is tested from a running game.
    session->togglePause();
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
    scope->setWindowState(Qt::WindowMinimized);
    QApplication::processEvents();
    EXPECT_TRUE(session->isPaused());
    EXPECT_FALSE(session->isActive());
    scope->hide();
    EXPECT_FALSE(session->isActive());
}

TEST_F(PlayViewTest, ClockTicksOnlyWhileRunningAndShownAndNamesOnlyNewText)
{
    const QDateTime start = QDateTime::currentDateTimeUtc();
    QDateTime at = start;
    playPractice();
    // The lambda holds a reference, so assigning to at below moves the view's time without another
    // call.
    view->setNow([&at] { return at; });
    show({ 1000, 900 });
    screens::play::ClockLabel *clock = view->titleBlock()->clock();
    ASSERT_TRUE(clock->isVisible());
    EXPECT_TRUE(clock->isTicking());

    // The next tick takes the time then; a repaint alone names nothing.
    at = start.addSecs(65);
    // The expected text comes from the session at the same moment the next tick will read, so the
    // comparison does not depend on how long the wait takes.
    const double elapsed = session->elapsed(at);
    ASSERT_EVENTUALLY(clock->accessibleName() == screens::play::spokenClock(elapsed));
    // A marker that any renaming would overwrite. repaint() draws at once, and since at stands
    // still, a tick in between has no new text to announce.
    clock->setAccessibleName(QStringLiteral("unchanged"));
    clock->repaint();
    EXPECT_EQ(clock->accessibleName(), QStringLiteral("unchanged"));

    // From here each condition is taken away in turn: running, shown, active. The clock must stop
    // when any one of them is missing, and start again when the first two return.
    session->togglePause();
    EXPECT_FALSE(clock->isTicking());
    session->togglePause();
    EXPECT_TRUE(clock->isTicking());
    clock->hide();
    EXPECT_FALSE(clock->isTicking());
    clock->show();
    EXPECT_TRUE(clock->isTicking());
    session->setActive(false);
    EXPECT_FALSE(clock->isTicking());
}

TEST_F(PlayViewTest, NotQuiteBannerComesAndGoes)
{
    playPractice();
    show({ 1000, 900 });
    std::vector<int> wrong;
    // Fill every open cell with a digit that is not its own, without the mistake check.
    prefs.setCheckMistakes(false);
    // These five are the open cells of the practice board. The fifth entry fills it, and a full
    // board that is wrong counts as one "not quite".
    for (int cell : { 0, 1, 2, 40, 80 }) {
        session->select(cell);
        session->enter(session->game().solution[cell] % 9 + 1);
    }
    ASSERT_EQ(session->notQuite(), 1);
    // The banner's display time is the one delay asked for; the injected wait records it and does
    // not sleep.
    EXPECT_EQ(waits, std::vector<double> { 2.6 });
    EXPECT_TRUE(view->notQuiteBanner()->isVisible());
    // Two stages: the view first stops offering the banner, and the widget itself hides when its
    // fade has ended.
    ASSERT_EVENTUALLY(!view->isNotQuiteVisible()); // the test's wait returns at once
    ASSERT_EVENTUALLY(!view->notQuiteBanner()->isVisible()); // after its fade
}

TEST_F(PlayViewTest, ScreenAndKeyLegendFollowTheOfferedSize)
{
    playPractice();
    show({ 1200, 800 });
    EXPECT_TRUE(view->keyLegend()->isVisible());
    EXPECT_EQ(view->board()->width(), 736);
    session->requestHint();
    ASSERT_TRUE(view->hintBanner());
    ASSERT_EVENTUALLY(!view->keyLegend()->isVisible()); // 736 < 760 beside a hint, after its fade
    // The hint is still up, so the stacked layout has to find room for the banner as well as for
    // the board and the pad.
    scope->resize(700, 1000);
    QApplication::processEvents();
    EXPECT_EQ(view->currentLayout().kind, PlayLayout::Kind::stacked);
    EXPECT_LE(view->board()->geometry().right(), 700);
    EXPECT_LE(view->pad()->geometry().bottom(), 1000);
}

// Clicks the window at a point of the view, as the pointer would: the widget under it takes it.
void clickAt(screens::play::PlayView *view, QPoint at)
{
    // The click goes to the native window, so Qt picks the widget by position and anything lying
    // on top takes it. Clicking a widget directly would skip that choice. The window must have
    // been shown, or windowHandle() is null.
    QTest::mouseClick(
        view->window()->windowHandle(), Qt::LeftButton, {}, view->mapTo(view->window(), at));
}

TEST_F(PlayViewTest, OnlyThePausedCardResumesAndTheRestOfTheHiddenBoardIgnoresClicks)
{
    playPractice();
    show({ 1200, 800 });
    session->togglePause();
    const QRect board = view->board()->geometry();
    const QRect card = view->pausedCard()->geometry();
    EXPECT_TRUE(board.contains(card));
    EXPECT_LT(card.width(), board.width() / 2);
    // Centred to within two pixels in total, which leaves room for rounding when one size is odd
    // and the other even.
    EXPECT_LE((card.center() - board.center()).manhattanLength(), 2);

    const auto selected = session->selected();
    // One point in the board's corner and one six pixels left of the card: neither may resume the
    // game nor move the selection to a cell beneath.
    clickAt(view, board.topLeft() + QPoint(6, 6));
    clickAt(view, QPoint(card.left() - 6, card.center().y()));
    EXPECT_TRUE(session->isPaused());
    EXPECT_EQ(session->selected(), selected);
    clickAt(view, card.center());
    EXPECT_FALSE(session->isPaused());
}

TEST_F(PlayViewTest, PiecesLeaveAfterTheirExitAndTurnRoundWhenCalledBack)
{
    playPractice();
    show({ 1200, 800 });
    session->requestHint();
    // QPointer turns null when the banner is deleted, which separates a banner the view no longer
    // offers from one that is really gone.
    QPointer<screens::play::HintBanner> banner = view->hintBanner();
    ASSERT_TRUE(banner);
    ASSERT_EVENTUALLY(screens::play::opacityOf(banner) > 0.2); // on its way in
    session->dismissHint();
    // hintBanner() drops to null as soon as the hint is dismissed, while the widget lives on for
    // its exit.
    EXPECT_FALSE(view->hintBanner());
    ASSERT_TRUE(banner); // still on its way out
    EXPECT_TRUE(banner->isVisible());
    session->requestHint();
    // The same widget is called back in mid-exit; a second banner would overlap the one still
    // fading.
    EXPECT_EQ(view->hintBanner(), banner);
    // Every run, the dropped exit's too, has ended: the banner stays.
    ASSERT_EVENTUALLY(tavo_test::atRest(scope.get()));
    ASSERT_TRUE(banner);
    EXPECT_TRUE(banner->isVisible());
    // Fully opaque, not merely visible: an exit cut short must not leave the banner half faded.
    EXPECT_EQ(screens::play::opacityOf(banner), 1.0);
    EXPECT_LT(banner->geometry().bottom(), view->pad()->geometry().top());
    EXPECT_EQ(banner->geometry().left(), view->pad()->geometry().left());
    session->dismissHint();
    ASSERT_EVENTUALLY(!banner);

    // Unlike the banner, the card is one lasting widget that is shown and hidden, so a plain
    // pointer is enough and visibility is what gets checked.
    QWidget *card = view->pausedCard();
    session->togglePause();
    // The card's entrance is drawn by the view itself: wait until its spring has run a while (a
    // slow frame of the board's blur on a busy machine may carry it to its end in one step).
    ASSERT_EVENTUALLY(std::ranges::any_of(
        card->findChildren<QVariantAnimation *>(QString(), Qt::FindDirectChildrenOnly),
        [](const QVariantAnimation *spring) { return spring->currentTime() >= 40; })
        || (card->isVisible() && tavo_test::atRest(card)));
    session->togglePause();
    EXPECT_TRUE(card->isVisible()); // fading out
    // Paused again during the fade-out: the card has to return to full opacity, and the end of the
    // abandoned exit must not hide it.
    session->togglePause();
    ASSERT_EVENTUALLY(tavo_test::atRest(scope.get()));
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(screens::play::opacityOf(card), 1.0);
    session->togglePause();
    ASSERT_EVENTUALLY(!card->isVisible());
}

TEST_F(PlayViewTest, KeyLegendRowsReadCtrlOnLinux)
{
    const auto &rows = screens::play::KeyLegend::rows();
    // Asserted rather than expected, because the rows below are read by index.
    ASSERT_EQ(rows.size(), 7);
    EXPECT_EQ(rows[5].key, QStringLiteral("Ctrl+Z"));
    EXPECT_EQ(rows[5].action, QStringLiteral("Undo"));
    EXPECT_EQ(rows[1].key, QStringLiteral("⇧ 1–9"));
}

class PlayViewRender : public PlayViewTest, public testing::WithParamInterface<SizedLook>
{
};

TEST_P(PlayViewRender, MidGameWithHintAndPaused)
{
    const SizedLook &c = GetParam();
    playPractice();
    scope->setTheme(ui::Theme(c.style, c.tone, core::Tint::tangerine));
    show(c.size);
    session->select(0);
    // A wrong digit in the first cell, so the hint is asked for on a board that already holds a
    // mistake.
    session->enter(session->game().solution[0] % 9 + 1);
    session->requestHint();
    // The prefix keeps these pictures apart from those of the solved card, whose suite shares case
    // names such as book_light_min.
    const QString name = QStringLiteral("playview-") + QString::fromUtf8(c.name);
    const ui::Palette &p = scope->theme().palette;
    QImage image = settledPicture(name + QStringLiteral("-hint"));
    // The board's place in the window's coordinates, which are those of the picture.
    const QRect board = tavo_test::placeIn(view->board(), scope.get());
    EXPECT_TRUE(tavo_test::inked(image, board, p.givenInk, "the given digits", 200));
    ASSERT_TRUE(view->hintBanner());
    EXPECT_TRUE(tavo_test::inside(view->hintBanner(), scope.get(), "the hint banner"));
    EXPECT_TRUE(tavo_test::inked(
        image, tavo_test::placeIn(view->hintBanner(), scope.get()), p.ink, "the hint's text", 40));
    EXPECT_TRUE(tavo_test::inside(view->pad(), scope.get(), "the pad"));

    // The hint goes first, so the second picture has the paused card without the banner.
    session->dismissHint();
    session->togglePause();
    image = settledPicture(name + QStringLiteral("-paused"));
    const QRect card = tavo_test::placeIn(view->pausedCard(), scope.get());
    EXPECT_TRUE(tavo_test::inked(image, card, p.accent, "the paused card's circle", 200));
    EXPECT_TRUE(tavo_test::inked(image, card, p.ink, "\"Paused\"", 20));
}

INSTANTIATE_TEST_SUITE_P(Looks, PlayViewRender,
    testing::Values(
        SizedLook { "clean_light_wide", core::BoardStyle::clean, ui::Tone::light, { 1200, 800 } },
        SizedLook { "clean_night_min", core::BoardStyle::clean, ui::Tone::night, { 880, 620 } },
        SizedLook { "book_light_min", core::BoardStyle::book, ui::Tone::light, { 880, 620 } },
        SizedLook { "book_night_stacked", core::BoardStyle::book, ui::Tone::night, { 880, 900 } },
        SizedLook { "pixel_light_wide", core::BoardStyle::pixel, ui::Tone::light, { 1400, 900 } },
        SizedLook {
            "pixel_night_stacked", core::BoardStyle::pixel, ui::Tone::night, { 880, 1000 } }),
    [](const auto &info) { return std::string(info.param.name); });

// The solved card over a finished daily, after its reveal: new best, rank, a grown streak, and
// as many stickers and trophies as it shows (one more of each than fits).
class SolvedViewRender : public PlayViewTest, public testing::WithParamInterface<SizedLook>
{
};

TEST_P(SolvedViewRender, AfterTheReveal)
{
    const SizedLook &c = GetParam();
    screens::play::SolvedView *solved = showSolvedDaily(c.style, c.tone, c.size, 5, 4, 1);
    ASSERT_EVENTUALLY(solved->isRevealed());
    EXPECT_EQ(solved->stage(), 7);
    EXPECT_EQ(solved->shownStreak(), 4);
    EXPECT_TRUE(solved->nextAvailable());
    const QImage image = settledPicture(QStringLiteral("solved-") + QString::fromUtf8(c.name));
    // Rows at the scrolling content's edges lie under its fades.
    const auto *scroll = solved->findChild<QScrollArea *>();
    ASSERT_NE(scroll, nullptr);
    const QWidget *viewport = scroll->viewport();
    // The part of the viewport free of the fades, in window coordinates: 22 pixels off the top and
    // bottom, so a viewport 300 high leaves 256. A label under a fade is drawn paler than its ink
    // and would fail the probe.
    const QRect clear = QRect(viewport->mapTo(scope.get(), QPoint(0, 0)), viewport->size())
                            .adjusted(0, 22, 0, -22);
    // Receives the number of labels actually probed. Without the check on it, a picture in which
    // no label lay in the clear part would pass.
    int labels = 0;
    EXPECT_TRUE(
        tavo_test::labelsInked(image, scope.get(), solved, scope->theme(), &labels, clear));
    EXPECT_GE(labels, 2); // those clear of the fades
    // cardGeometry() is relative to the solved view, so it is moved into the window's coordinates
    // before the picture is probed.
    const QRect card = solved->cardGeometry().translated(solved->mapTo(scope.get(), QPoint(0, 0)));
    EXPECT_TRUE(tavo_test::shows(
        image, card.adjusted(20, 20, -20, -20), scope->theme().palette.surface, "the card", 0.3));
    EXPECT_LE(solved->cardGeometry().width(), 520);
    // However rich the reveal, the actions stay where the player sees them.
    for (QWidget *action : std::initializer_list<QWidget *> {
             solved->shareButton(), solved->doneButton(), solved->nextButton() }) {
        // The whole button must lie within the solved view. isVisibleTo() alone would not notice
        // one pushed past the edge.
        const QRect place(action->mapTo(solved, QPoint(0, 0)), action->size());
        EXPECT_TRUE(solved->rect().contains(place)) << action->accessibleName().toStdString();
        EXPECT_TRUE(action->isVisibleTo(solved));
    }
    // A card grown taller than its view would start above the top edge and give a negative value
    // here.
    EXPECT_GE(solved->cardGeometry().top(), 0);
    // The title is given all the room its look's letters take.
    auto *title = solved->findChild<ui::ThemedTitle *>();
    ASSERT_NE(title, nullptr);
    // Narrower than its size hint, the title would not have room for its full text.
    EXPECT_GE(title->width(), title->sizeHint().width());
    solved->share();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), solved->shareText());
}

// The small sizes matter most here, since the same rich card must keep its buttons in view when
// there is little height.
INSTANTIATE_TEST_SUITE_P(Looks, SolvedViewRender,
    testing::Values(
        SizedLook { "clean_light_wide", core::BoardStyle::clean, ui::Tone::light, { 1200, 900 } },
        SizedLook { "pixel_night_min", core::BoardStyle::pixel, ui::Tone::night, { 880, 620 } },
        SizedLook { "book_light_min", core::BoardStyle::book, ui::Tone::light, { 880, 620 } },
        // The play area of the smallest window, under the navigation bar.
        SizedLook { "clean_dark_window_min", core::BoardStyle::clean, ui::Tone::dark,
            { 880, 576 } }),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
