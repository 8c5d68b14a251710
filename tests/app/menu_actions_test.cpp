#include "menu_window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using app::MenuCommand;
using engine::Difficulty;
using testing_menus::MenuActions;

// Receives the pages the menu opens in the browser.
class Browser : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl &url) { opened.append(url); }
};

// What the Game, Tavo and Help menus show as they open.
struct Shown
{
    QList<MenuCommand> enabled;
    QList<MenuCommand> checked;
    QString pauseTitle = QStringLiteral("Pause");
    bool operator==(const Shown &) const = default;
};

void PrintTo(const Shown &shown, std::ostream *out)
{
    *out << "enabled";
    for (MenuCommand command : shown.enabled)
        *out << ' ' << int(command);
    *out << ", checked";
    for (MenuCommand command : shown.checked)
        *out << ' ' << int(command);
    *out << ", " << shown.pauseTitle.toStdString();
}

const QList<MenuCommand> allCommands { MenuCommand::settings, MenuCommand::quit, MenuCommand::pause,
    MenuCommand::notesMode, MenuCommand::autoNotes, MenuCommand::hint, MenuCommand::restart,
    MenuCommand::undo, MenuCommand::redo, MenuCommand::newPuzzle, MenuCommand::support };

// One starting state of the window, reached by the player's own moves.
struct StateCase
{
    const char *name;
    std::optional<game::PuzzleKind> game; // absent: the Today tab, no puzzle
    std::function<void(MenuActions &)> moves;
    Shown expected;
};

void PrintTo(const StateCase &row, std::ostream *out)
{
    *out << row.name;
}

class MenuStates : public MenuActions, public testing::WithParamInterface<StateCase>
{
};

// Each entry is on exactly when its own condition holds: every row differs from a neighbour in
// one condition, so an entry reading the wrong one shows the wrong state somewhere.
TEST_P(MenuStates, GameMenuAsItOpens)
{
    const StateCase &row = GetParam();
    if (row.game)
        open(*row.game);
    if (row.moves)
        row.moves(*this);
    QApplication::processEvents();
    for (MenuCommand first : { MenuCommand::pause, MenuCommand::settings, MenuCommand::support }) {
        QMenu *menu = openMenuOf(first);
        ASSERT_TRUE(menu);
        Shown shown;
        for (MenuCommand command : allCommands) {
            QAction *entry = action(command);
            if (!menu->actions().contains(entry))
                continue;
            if (entry->isEnabled())
                shown.enabled.append(command);
            if (entry->isChecked())
                shown.checked.append(command);
        }
        Shown expected;
        for (MenuCommand command : row.expected.enabled)
            if (menu->actions().contains(action(command)))
                expected.enabled.append(command);
        for (MenuCommand command : row.expected.checked)
            if (menu->actions().contains(action(command)))
                expected.checked.append(command);
        if (menu->actions().contains(action(MenuCommand::pause))) {
            shown.pauseTitle = action(MenuCommand::pause)->text();
            expected.pauseTitle = row.expected.pauseTitle;
        }
        EXPECT_EQ(shown, expected) << menu->title().toStdString();
        menu->close();
        ASSERT_EVENTUALLY(!QApplication::activePopupWidget());
    }
}

using C = MenuCommand;
const game::PuzzleKind daily = game::PuzzleKind::daily({ 2026, 1, 15 });
const game::PuzzleKind practice = game::PuzzleKind::practice(1);

INSTANTIATE_TEST_SUITE_P(Window, MenuStates,
    testing::Values(StateCase { "TodayTab", std::nullopt, nullptr,
                        { { C::settings, C::quit, C::support }, {} } },
        StateCase { "FreshDaily", daily, nullptr,
            { { C::settings, C::quit, C::pause, C::notesMode, C::autoNotes, C::hint, C::restart,
                  C::support },
                {} } },
        // Differs from the fresh daily only in its kind.
        StateCase { "FreshPractice", practice, nullptr,
            { { C::settings, C::quit, C::pause, C::notesMode, C::autoNotes, C::hint, C::restart,
                  C::newPuzzle, C::support },
                {} } },
        StateCase { "DailyWithAMove", daily, [](MenuActions &t) { t.place(0); },
            { { C::settings, C::quit, C::pause, C::notesMode, C::autoNotes, C::hint, C::restart,
                  C::undo, C::support },
                {} } },
        // Its only move undone: something to redo, nothing to undo.
        StateCase { "DailyWithItsMoveUndone", daily,
            [](MenuActions &t) {
                t.place(0);
                t.key(Qt::CTRL | Qt::Key_Z);
            },
            { { C::settings, C::quit, C::pause, C::notesMode, C::autoNotes, C::hint, C::restart,
                  C::redo, C::support },
                {} } },
        StateCase { "PausedWithUndoAndRedo", practice,
            [](MenuActions &t) {
                t.place(0);
                t.place(1);
                t.key(Qt::CTRL | Qt::Key_Z);
                t.key(QKeyCombination(Qt::Key_Space));
            },
            { { C::settings, C::quit, C::pause, C::notesMode, C::restart, C::newPuzzle,
                  C::support },
                {}, QStringLiteral("Resume") } },
        StateCase { "NotesModeOn", daily, [](MenuActions &t) { t.key(QKeyCombination(Qt::Key_N)); },
            { { C::settings, C::quit, C::pause, C::notesMode, C::autoNotes, C::hint, C::restart,
                  C::support },
                { C::notesMode } } },
        StateCase { "AutoNotesOn", daily, [](MenuActions &t) { t.choose(MenuCommand::autoNotes); },
            { { C::settings, C::quit, C::pause, C::notesMode, C::autoNotes, C::hint, C::restart,
                  C::support },
                { C::autoNotes } } },
        StateCase { "SolvedPractice", practice, [](MenuActions &t) { t.solve(); },
            { { C::settings, C::quit, C::notesMode, C::newPuzzle, C::support }, {} } },
        StateCase { "SolvedDaily", daily, [](MenuActions &t) { t.solve(); },
            { { C::settings, C::quit, C::notesMode, C::support }, {} } }),
    [](const testing::TestParamInfo<StateCase> &info) { return info.param.name; });

// How the player reaches an entry: with the pointer through its menu, or with its shortcut.
enum class Via { menu, key };

// One entry chosen from a starting state that a wrong action would leave differently.
struct ActionCase
{
    const char *name;
    game::PuzzleKind kind;
    MenuCommand command;
    std::function<void(MenuActions &)> before;
    std::function<void(MenuActions &)> check;
    Via via = Via::menu;
};

void PrintTo(const ActionCase &row, std::ostream *out)
{
    *out << row.name << (row.via == Via::menu ? " (menu)" : " (key)");
}

class MenuEntryEffects : public MenuActions, public testing::WithParamInterface<ActionCase>
{
};

TEST_P(MenuEntryEffects, DoWhatTheyName)
{
    const ActionCase &row = GetParam();
    open(row.kind);
    if (row.before)
        row.before(*this);
    QApplication::processEvents();
    if (row.via == Via::menu) {
        choose(row.command);
    } else {
        ASSERT_FALSE(action(row.command)->shortcut().isEmpty());
        key(action(row.command)->shortcut()[0]);
    }
    row.check(*this);
}

bool hasCell(const game::SavedGame &game, int cell)
{
    return game.values[cell] != 0;
}

const QList<ActionCase> entryCases {
    // Two digits placed: undo takes back only the second, restart would clear both.
    { "Undo", daily, C::undo,
        [](MenuActions &t) {
            t.place(0);
            t.place(1);
        },
        [](MenuActions &t) {
            EXPECT_TRUE(hasCell(t.game(), 0));
            EXPECT_FALSE(hasCell(t.game(), 1));
            EXPECT_TRUE(t.session().canRedo());
            EXPECT_FALSE(hasCell(t.store->games().value(t.game().id), 1)) << "not saved";
        } },
    // Both undone: redo brings back only the first.
    { "Redo", daily, C::redo,
        [](MenuActions &t) {
            t.place(0);
            t.place(1);
            t.key(Qt::CTRL | Qt::Key_Z);
            t.key(Qt::CTRL | Qt::Key_Z);
        },
        [](MenuActions &t) {
            EXPECT_TRUE(hasCell(t.game(), 0));
            EXPECT_FALSE(hasCell(t.game(), 1));
            EXPECT_TRUE(t.session().canRedo());
            EXPECT_TRUE(hasCell(t.store->games().value(t.game().id), 0)) << "not saved";
        } },
    { "Pause", daily, C::pause, [](MenuActions &t) { t.place(0); },
        [](MenuActions &t) {
            EXPECT_TRUE(t.session().isPaused());
            EXPECT_EVENTUALLY(t.playView()->pausedCard()->isVisible());
            EXPECT_EQ(t.action(C::pause)->text(), QStringLiteral("Resume"));
            EXPECT_TRUE(hasCell(t.game(), 0));
        } },
    { "Resume", daily, C::pause,
        [](MenuActions &t) {
            t.place(0);
            t.key(QKeyCombination(Qt::Key_Space));
            ASSERT_TRUE(t.session().isPaused());
        },
        [](MenuActions &t) {
            EXPECT_FALSE(t.session().isPaused());
            EXPECT_EVENTUALLY(!t.playView()->pausedCard()->isVisible());
            EXPECT_EQ(t.action(C::pause)->text(), QStringLiteral("Pause"));
        } },
    // Notes Mode switches the input, not the automatic notes.
    { "NotesModeOn", daily, C::notesMode, nullptr,
        [](MenuActions &t) {
            EXPECT_EQ(t.session().mode(), game::InputMode::pencil);
            EXPECT_FALSE(t.game().autoNotes);
            EXPECT_TRUE(t.action(C::notesMode)->isChecked());
        } },
    { "NotesModeOff", daily, C::notesMode,
        [](MenuActions &t) { t.key(QKeyCombination(Qt::Key_N)); },
        [](MenuActions &t) {
            EXPECT_EQ(t.session().mode(), game::InputMode::pen);
            EXPECT_FALSE(t.action(C::notesMode)->isChecked());
        } },
    // Auto Notes switches the automatic notes, kept with the game, not the input.
    { "AutoNotesOn", daily, C::autoNotes, nullptr,
        [](MenuActions &t) {
            EXPECT_TRUE(t.game().autoNotes);
            EXPECT_TRUE(t.store->games().value(t.game().id).autoNotes);
            EXPECT_EQ(t.session().mode(), game::InputMode::pen);
            EXPECT_TRUE(t.action(C::autoNotes)->isChecked());
            EXPECT_FALSE(t.action(C::notesMode)->isChecked());
        } },
    { "AutoNotesOff", daily, C::autoNotes,
        [](MenuActions &t) {
            t.choose(C::autoNotes);
            ASSERT_TRUE(t.game().autoNotes);
        },
        [](MenuActions &t) {
            EXPECT_FALSE(t.game().autoNotes);
            EXPECT_FALSE(t.store->games().value(t.game().id).autoNotes);
            EXPECT_FALSE(t.action(C::autoNotes)->isChecked());
        } },
    { "Hint", daily, C::hint, nullptr,
        [](MenuActions &t) {
            EXPECT_TRUE(t.session().hint().has_value());
            EXPECT_EVENTUALLY(
                t.playView()->hintBanner() && t.playView()->hintBanner()->isVisible());
            EXPECT_FALSE(t.session().isPaused());
        } },
    // Restart asks first; its answer clears every placed digit, where undo would clear one.
    { "Restart", daily, C::restart,
        [](MenuActions &t) {
            t.place(0);
            t.place(1);
        },
        [](MenuActions &t) {
            ASSERT_TRUE(t.playView()->isConfirmingRestart());
            EXPECT_TRUE(hasCell(t.game(), 0) && hasCell(t.game(), 1)) << "restarted unasked";
            const ui::ConfirmationDialog *confirmation = t.playView()->restartConfirmation();
            ASSERT_NE(confirmation, nullptr);
            QAbstractButton *yes = confirmation->destructiveButton();
            ASSERT_NE(yes, nullptr);
            QTest::mouseClick(yes, Qt::LeftButton, {}, yes->rect().center());
            EXPECT_EVENTUALLY(!t.playView()->isConfirmingRestart());
            EXPECT_FALSE(hasCell(t.game(), 0) || hasCell(t.game(), 1));
            EXPECT_FALSE(t.session().canUndo());
            const game::SavedGame saved = t.store->games().value(t.game().id);
            EXPECT_FALSE(hasCell(saved, 0) || hasCell(saved, 1));
        } },
    // A new practice puzzle with the next number; the one under way stays saved as it was.
    { "NewPuzzle", practice, C::newPuzzle, [](MenuActions &t) { t.place(0); },
        [](MenuActions &t) {
            const QString next = QStringLiteral("practice:easy:2");
            EXPECT_EVENTUALLY(t.playView() && t.game().id == next && t.playView()->isVisible());
            ASSERT_EQ(t.router.path().size(), 1);
            EXPECT_EQ(t.router.path().last().id, next);
            EXPECT_FALSE(hasCell(t.game(), 0));
            EXPECT_TRUE(hasCell(t.store->games().value(QStringLiteral("practice:easy:1")), 0));
            EXPECT_EQ(t.store->practiceNumber(Difficulty::easy), 3);
        } },
    // With a puzzle on screen Settings opens the play screen's own sheet, not the root view's.
    { "SettingsOverAPuzzle", daily, C::settings, nullptr,
        [](MenuActions &t) {
            EXPECT_TRUE(t.playView()->isShowingSettings());
            EXPECT_FALSE(t.rootView()->isShowingSettings());
        } },
};

// Every case by the menu, and by its shortcut where it has one.
std::vector<ActionCase> byMenuAndKey()
{
    std::vector<ActionCase> rows;
    for (const ActionCase &row : entryCases) {
        rows.push_back(row);
        ActionCase byKey = row;
        byKey.via = Via::key;
        if (row.command != C::autoNotes && row.command != C::restart)
            rows.push_back(byKey);
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Window, MenuEntryEffects, testing::ValuesIn(byMenuAndKey()),
    [](const testing::TestParamInfo<ActionCase> &info) {
        return std::string(info.param.name) + (info.param.via == Via::menu ? "ByMenu" : "ByKey");
    });

// Without a puzzle, Settings opens the root view's sheet, by the menu and by Ctrl+,.
TEST_F(MenuActions, SettingsOnTheTodayTabOpensTheRootViewsSheet)
{
    choose(C::settings);
    EXPECT_TRUE(rootView()->isShowingSettings());
    QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_Escape);
    ASSERT_EVENTUALLY(!rootView()->isShowingSettings());
    key(Qt::CTRL | Qt::Key_Comma);
    EXPECT_TRUE(rootView()->isShowingSettings());
    EXPECT_FALSE(playView());
}

// Quit and Tavo Support stay on with no puzzle and behind a sheet.
TEST_F(MenuActions, QuitAndSupportReachPastASheet)
{
    Browser browser;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "open");
    QSignalSpy quit(&window->menus(), &app::AppMenus::quitRequested);

    choose(C::support);
    ASSERT_EQ(browser.opened.size(), 1);
    EXPECT_EQ(browser.opened[0].path(), QStringLiteral("/support/"));
    EXPECT_EQ(quit.count(), 0);

    key(Qt::CTRL | Qt::Key_Comma);
    ASSERT_TRUE(rootView()->isShowingSettings());
    choose(C::support);
    EXPECT_EQ(browser.opened.size(), 2);
    key(Qt::CTRL | Qt::Key_Q);
    EXPECT_EQ(quit.count(), 1);
    choose(C::quit);
    EXPECT_EQ(quit.count(), 2);
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
}

// The shortcuts of the entries that are off while paused do nothing, while Notes Mode beside them
// still acts. New Puzzle on the medium daily would move on to the easy one, which is unsolved.
TEST_F(MenuActions, ShortcutsOfEntriesThatAreOffDoNothing)
{
    open(daily, Difficulty::medium);
    const QString medium = game().id;
    place(0);
    key(QKeyCombination(Qt::Key_Space));
    ASSERT_TRUE(session().isPaused());
    for (QKeyCombination off : { QKeyCombination(Qt::Key_H), Qt::CTRL | Qt::Key_Z,
             Qt::CTRL | Qt::SHIFT | Qt::Key_Z, Qt::CTRL | Qt::Key_N })
        key(off);
    QApplication::processEvents();
    EXPECT_FALSE(session().hint());
    EXPECT_TRUE(hasCell(game(), 0));
    EXPECT_EQ(router.path().last().id, medium);
    EXPECT_EQ(game().id, medium);
    EXPECT_TRUE(session().isPaused());
    key(QKeyCombination(Qt::Key_N));
    EXPECT_EQ(session().mode(), game::InputMode::pencil);
}

// Once the player goes back from the puzzle its entries turn off, their shortcuts reach nothing,
// and Settings opens the root view's sheet again.
TEST_F(MenuActions, GoingBackFromThePuzzleTurnsItsEntriesOff)
{
    open(practice);
    place(0);
    const QString id = game().id;
    key(QKeySequence(QKeySequence::Back)[0]);
    ASSERT_EVENTUALLY(!playView() || !playView()->isVisible());
    QMenu *menu = openMenuOf(C::pause);
    ASSERT_TRUE(menu);
    for (MenuCommand command : allCommands) {
        if (menu->actions().contains(action(command))) {
            EXPECT_FALSE(action(command)->isEnabled()) << action(command)->text().toStdString();
        }
    }
    menu->close();
    ASSERT_EVENTUALLY(!QApplication::activePopupWidget());

    for (QKeyCombination shortcut : { Qt::CTRL | Qt::Key_Z, Qt::CTRL | Qt::Key_N })
        key(shortcut);
    QApplication::processEvents();
    EXPECT_TRUE(router.path().isEmpty());
    EXPECT_EQ(store->practiceNumber(Difficulty::easy), 2);
    EXPECT_TRUE(hasCell(store->games().value(id), 0));
    key(Qt::CTRL | Qt::Key_Comma);
    EXPECT_TRUE(rootView()->isShowingSettings());
}

// With every practice number of a difficulty taken, asking for a new puzzle tells the player so,
// by each way in; one number short of that, the last number is dealt.
enum class Way { shortcut, menuBar, moreMenu };

struct LimitCase
{
    const char *name;
    Way way;
    int counter; // the easy practice counter in the meta file
};

void PrintTo(const LimitCase &row, std::ostream *out)
{
    *out << row.name;
}

class PracticeLimit : public MenuActions, public testing::WithParamInterface<LimitCase>
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("sudoku")));
        QFile meta(root.filePath(QStringLiteral("sudoku/meta.json")));
        ASSERT_TRUE(meta.open(QIODevice::WriteOnly));
        meta.write(R"({"nextPractice":{"easy":)" + QByteArray::number(GetParam().counter)
            + R"(},"trophies":{}})");
        meta.close();
        MenuActions::SetUp();
    }

    void askForANewPuzzle(Way way)
    {
        switch (way) {
        case Way::shortcut:
            key(Qt::CTRL | Qt::Key_N);
            break;
        case Way::menuBar:
            choose(C::newPuzzle);
            break;
        case Way::moreMenu: {
            ASSERT_NE(playView(), nullptr);
            QWidget *more = playView()->moreButton();
            ASSERT_NE(more, nullptr);
            QTest::mouseClick(more, Qt::LeftButton, {}, more->rect().center());
            QMenu *menu = nullptr;
            ASSERT_EVENTUALLY(menu = qobject_cast<QMenu *>(QApplication::activePopupWidget()));
            QAction *entry = nullptr;
            for (QAction *action : menu->actions())
                if (action->text() == QStringLiteral("New puzzle"))
                    entry = action;
            ASSERT_NE(entry, nullptr);
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
            ASSERT_EVENTUALLY(!QApplication::activePopupWidget());
            // Without a window manager the closed popup may keep the activation.
            ASSERT_EVENTUALLY(
                (window->activateWindow(), QApplication::activeWindow() == window.get()));
            break;
        }
        }
    }

    // The notice's sentence as the window shows it; empty while none shows.
    QString shownNotice() const
    {
        for (auto *dialog : window->findChildren<ui::ConfirmationDialog *>()) {
            if (!dialog->isVisible() || dialog->isClosing())
                continue;
            for (auto *label : dialog->findChildren<QLabel *>())
                if (label->isVisible() && !label->visibleRegion().isEmpty())
                    return label->text();
        }
        return QString();
    }
};

const QString cannotBeMade = QStringLiteral("This puzzle couldn’t be made. Try another one.");

TEST_P(PracticeLimit, TheLastNumberIsDealtAndThenThePlayerIsTold)
{
    const LimitCase &row = GetParam();
    open(practice);
    place(0);
    session().select(1); // an open cell, for the digit typed after the notice
    const QMap<QString, game::SavedGame> before = store->games();
    ASSERT_NO_FATAL_FAILURE(askForANewPuzzle(row.way));

    if (row.counter < game::maxPracticeNumber) {
        const QString last
            = QStringLiteral("practice:easy:") + QString::number(game::maxPracticeNumber - 1);
        EXPECT_EVENTUALLY(playView() && game().id == last && playView()->isVisible());
        EXPECT_EQ(store->practiceNumber(Difficulty::easy), game::maxPracticeNumber);
        EXPECT_TRUE(shownNotice().isEmpty());
        return;
    }
    EXPECT_EVENTUALLY(shownNotice() == cannotBeMade);
    EXPECT_EQ(game().id, QStringLiteral("practice:easy:1")) << "the puzzle stays on screen";
    ASSERT_EQ(router.path().size(), 1);
    EXPECT_EQ(store->practiceNumber(Difficulty::easy), game::maxPracticeNumber);
    EXPECT_EQ(store->games().keys(), before.keys()) << "no game was dealt";
    EXPECT_FALSE(action(C::newPuzzle)->isEnabled()) << "the notice covers the game";

    // OK ends the notice and gives the keys back to the board: the next digit typed lands in the
    // selected cell. Asking again tells again.
    const ui::ConfirmationDialog *notice = window->findChild<ui::ConfirmationDialog *>();
    ASSERT_NE(notice, nullptr);
    QAbstractButton *ok = notice->cancelButton();
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->accessibleName(), QStringLiteral("OK"));
    QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
    ASSERT_EVENTUALLY(shownNotice().isEmpty());
    ASSERT_EQ(game().values[1], 0);
    const int digit = engine::Generator::baseGrid()[1];
    key(QKeyCombination(Qt::Key(Qt::Key_0 + digit)));
    EXPECT_EQ(game().values[1], digit) << "the digit went elsewhere";
    key(Qt::CTRL | Qt::Key_N);
    EXPECT_EVENTUALLY(shownNotice() == cannotBeMade);
}

INSTANTIATE_TEST_SUITE_P(Window, PracticeLimit,
    testing::Values(LimitCase { "OneLeftByShortcut", Way::shortcut, game::maxPracticeNumber - 1 },
        LimitCase { "OneLeftByMenuBar", Way::menuBar, game::maxPracticeNumber - 1 },
        LimitCase { "OneLeftByMoreMenu", Way::moreMenu, game::maxPracticeNumber - 1 },
        LimitCase { "NoneLeftByShortcut", Way::shortcut, game::maxPracticeNumber },
        LimitCase { "NoneLeftByMenuBar", Way::menuBar, game::maxPracticeNumber },
        LimitCase { "NoneLeftByMoreMenu", Way::moreMenu, game::maxPracticeNumber }),
    [](const testing::TestParamInfo<LimitCase> &info) { return info.param.name; });

} // namespace

#include "menu_actions_test.moc"
