#include "app/app_menus.h"
#include "app/main_window.h"

#include "real_window.h"

#include "../screens/play/play_fixture.h"

#include "screens/play/play_view.h"
#include "screens/play/solved_view.h"
#include "screens/shell/deep_link_router.h"
#include "screens/shell/play_host.h"
#include "screens/shell/play_stack.h"
#include "screens/shell/sudoku_root_view.h"
#include "screens/shell/sudoku_router.h"
#include "screens/shell/tavo_game.h"
#include "screens/today/sudoku_settings_view.h"

#include "game/sudoku_store.h"
#include "ui/controls.h"
#include "ui/kit/confirmation_dialog.h"
#include "ui/kit/navigation_stack.h"
#include "ui/kit/sheet.h"
#include "ui/kit/tab_view.h"
#include "ui/tavo_settings.h"
#include "ui/theme_scope.h"

#include "render_probes.h"

#include <QApplication>
#include <QCoroTask>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using core::Appearance;
using core::BoardStyle;

using tavo_test::countNear;

// Colours as the screen shows them may differ from the theme's by rounding and smoothing.
bool near(const QColor &seen, const QColor &expected)
{
    return tavo_test::near(seen, expected, 6);
}

// The real window at its smallest, whose Today tab is a play stack over a store on a temporary
// root: the menu bar, the theme host and the tabs as the program has them.
class WindowChrome : public testing::Test
{
protected:
    void SetUp() override
    {
        store = std::make_unique<game::SudokuStore>(
            root.path(), [] { return core::Day { 2026, 1, 15 }; });
        game = game::SavedGame(game::PuzzleKind::practice(1),
            testing_play::basePuzzleWithout({ 0, 1, 2, 40, 80 }), QDateTime::currentDateTimeUtc());
        store->save(game);

        shell::RootContext context;
        context.makePage = testing_window::todayPlayStack(
            *store, prefs, settings, router, [](screens::play::PlayView &view) {
                view.setSubmit([](game::SavedGame, game::SolveRecord)
                                   -> QCoro::Task<std::optional<online::ScoreResult>> {
                    co_return online::ScoreResult { true, 3, 41, {} };
                });
            });
        window = std::make_unique<app::MainWindow>(
            new shell::TavoRoot({ std::make_shared<shell::SudokuModule>(context) }), settings);
        window->resize(app::MainWindow::minimumFrame + QSize(0, window->menuBar()->sizeHint().height()));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), tavo_test::waitTimeoutMs));
    }

    void TearDown() override { window.reset(); }

    // Changes the look and waits for the window's cross-fade to it to end.
    void look(BoardStyle style, Appearance appearance)
    {
        settings.setStyle(style);
        settings.setAppearance(appearance);
        ASSERT_EVENTUALLY(tavo_test::atRest(window.get()));
    }

    ui::TabView *tabs() const { return window->rootView()->tabView(); }
    const ui::Theme &theme() const { return ui::themeOf(tabs()); }
    screens::play::PlayView *playView() const
    {
        return window->findChild<screens::play::PlayView *>();
    }
    void openGame() { router.setPath({ shell::PlayRoute { game.id } }); }

    QImage grab(QWidget *widget)
    {
        QApplication::processEvents();
        return widget->grab().toImage();
    }

    QTemporaryDir root;
    game::SudokuPreferences prefs { core::openPreferences(
        root.filePath(QStringLiteral("prefs.json"))) };
    ui::TavoSettings settings { core::openPreferences(
        root.filePath(QStringLiteral("settings.json"))) };
    shell::SudokuRouter router;
    std::unique_ptr<game::SudokuStore> store;
    game::SavedGame game;
    std::unique_ptr<app::MainWindow> window;
};

TEST_F(WindowChrome, TabBarHidesWhilePlayingAndComesBackAfter)
{
    EXPECT_FALSE(tabs()->isBarHidden());
    openGame();
    ASSERT_EVENTUALLY(playView() && playView()->isVisible());
    EXPECT_TRUE(tabs()->isBarHidden());
    EXPECT_FALSE(tabs()->tabBar()->isVisible());
    // Pause and More sit in the navigation bar above the game.
    auto *bar = ui::NavigationBar::of(playView());
    ASSERT_TRUE(bar);
    EXPECT_EQ(playView()->pauseButton()->parentWidget(), bar);
    EXPECT_EQ(playView()->moreButton()->parentWidget(), bar);

    router.removeLast();
    ASSERT_EVENTUALLY(!playView());
    EXPECT_FALSE(tabs()->isBarHidden());
    EXPECT_TRUE(tabs()->tabBar()->isVisible());
}

struct LookCase
{
    const char *name;
    BoardStyle style;
    Appearance appearance;
};

void PrintTo(const LookCase &row, std::ostream *out)
{
    *out << row.name;
}

class WindowChromeLooks : public WindowChrome, public testing::WithParamInterface<LookCase>
{
};

// The menu bar, the play screen's bar, the settings sheet and the restart question are all drawn
// in the chosen look: its page colour and its accent.
TEST_P(WindowChromeLooks, BarsMenusSheetsAndDialogsTakeTheTheme)
{
    const LookCase &row = GetParam();
    openGame();
    ASSERT_EVENTUALLY(playView() && playView()->isVisible());
    ASSERT_NO_FATAL_FAILURE(look(row.style, row.appearance));
    const ui::Palette &p = theme().palette;
    const QString name = QString::fromUtf8(row.name);

    // The menu bar is part of the page; its menus lie on the surface.
    QMenuBar *menus = window->menuBar();
    const QImage menuBar = grab(menus);
    EXPECT_TRUE(near(menuBar.pixelColor(menuBar.width() - 4, menuBar.height() / 2), p.background))
        << menuBar.pixelColor(menuBar.width() - 4, menuBar.height() / 2).name().toStdString();
    for (QMenu *menu : menus->findChildren<QMenu *>()) {
        EXPECT_EQ(menu->palette().color(QPalette::Window), p.surface);
        EXPECT_EQ(menu->palette().color(QPalette::Highlight), p.accent);
        EXPECT_EQ(menu->font().family(), theme().uiFont(13).family());
    }

    // The play screen's bar: the surface, with the back chevron, pause and More in the accent.
    auto *bar = ui::NavigationBar::of(playView());
    const QImage barImage = grab(bar);
    EXPECT_TRUE(near(barImage.pixelColor(barImage.width() / 2, barImage.height() / 2), p.surface));
    EXPECT_GT(countNear(barImage, QRect(0, 0, 60, barImage.height()), p.accent), 4);
    EXPECT_GT(countNear(barImage, QRect(barImage.width() - 110, 0, 110, barImage.height()), p.accent), 20);

    // The settings sheet: the page colour, "Done" in the accent.
    playView()->showSettings();
    ASSERT_EVENTUALLY(playView()->isShowingSettings());
    auto *sheet = window->findChild<ui::Sheet *>();
    ASSERT_TRUE(sheet);
    QImage screen = grab(window.get());
    tavo_test::keepPicture(screen, QStringLiteral("window-settings-") + name);
    const QRect panel(sheet->mapTo(window.get(), sheet->panelGeometry().topLeft()),
        sheet->panelGeometry().size());
    EXPECT_TRUE(near(screen.pixelColor(panel.left() + 20, panel.top() + 30), p.background));
    EXPECT_GT(countNear(screen, QRect(panel.right() - 80, panel.top(), 80, 50), p.accent), 10);
    sheet->close();
    ASSERT_EVENTUALLY(!playView()->isShowingSettings());

    // The restart question: a card on the surface.
    playView()->restart();
    ui::ConfirmationDialog *dialog = playView()->restartConfirmation();
    ASSERT_TRUE(dialog);
    screen = grab(window.get());
    tavo_test::keepPicture(screen, QStringLiteral("window-restart-") + name);
    const QPoint centre = dialog->mapTo(window.get(), dialog->rect().center());
    const auto *card = dialog->findChild<ui::Card *>();
    ASSERT_TRUE(card);
    const QRect cardRect(card->mapTo(window.get(), QPoint(0, 0)), card->size());
    EXPECT_TRUE(near(screen.pixelColor(cardRect.left() + 24, cardRect.top() + 6), p.surface))
        << screen.pixelColor(cardRect.left() + 24, cardRect.top() + 6).name().toStdString();
    EXPECT_TRUE(cardRect.contains(centre));
    dialog->cancel();
    tavo_test::keepPicture(grab(window.get()), QStringLiteral("window-play-") + name);

    // Solved: the card and its actions in the window.
    const auto *host = window->findChild<shell::PlayHost *>();
    ASSERT_NE(host, nullptr);
    game::GameSession *session = host->session();
    ASSERT_NE(session, nullptr);
    const engine::Grid solution = engine::Generator::baseGrid();
    for (int cell : { 0, 1, 2, 40, 80 }) {
        session->select(cell);
        session->enter(solution[cell]);
    }
    ASSERT_EVENTUALLY(playView()->solvedView() && playView()->solvedView()->isRevealed());
    screens::play::SolvedView *solved = playView()->solvedView();
    ASSERT_EVENTUALLY(tavo_test::atRest(window.get())); // the card's springs settle
    screen = grab(window.get());
    tavo_test::keepPicture(screen, QStringLiteral("window-solved-") + name);
    // The card's texts in the look's ink (the lowest rows fade under the actions: not each label).
    const QRect solvedCard
        = solved->cardGeometry().translated(solved->mapTo(window.get(), QPoint(0, 0)));
    EXPECT_TRUE(tavo_test::inked(screen, solvedCard, p.ink, "the solved card's text", 200));
    EXPECT_TRUE(tavo_test::inked(screen, solvedCard, p.accent, "the solved card's accent", 200));
    for (QWidget *action : std::initializer_list<QWidget *> {
             solved->shareButton(), solved->doneButton(), solved->nextButton() }) {
        const QRect place(action->mapTo(window.get(), QPoint(0, 0)), action->size());
        EXPECT_TRUE(window->rect().contains(place)) << action->accessibleName().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, WindowChromeLooks,
    testing::Values(LookCase { "clean_light", BoardStyle::clean, Appearance::light },
        LookCase { "clean_dark", BoardStyle::clean, Appearance::dark },
        LookCase { "clean_night", BoardStyle::clean, Appearance::night },
        LookCase { "pixel_light", BoardStyle::pixel, Appearance::light },
        LookCase { "pixel_dark", BoardStyle::pixel, Appearance::dark },
        LookCase { "pixel_night", BoardStyle::pixel, Appearance::night },
        LookCase { "book_light", BoardStyle::book, Appearance::light },
        LookCase { "book_night", BoardStyle::book, Appearance::night }),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

namespace {

// The top-level menu of the bar titled title.
QAction *menuTitled(QMenuBar *bar, const QString &title)
{
    for (QAction *action : bar->actions())
        if (action->text() == title)
            return action;
    return nullptr;
}

// A key as the keyboard sends it: to the popup, the grabber or the focused widget.
void press(Qt::Key key)
{
    QTest::keyClick(static_cast<QWidget *>(nullptr), key);
}

// The window with the keyboard (on X, with no window manager, nothing activates it).
::testing::AssertionResult activate(QWidget *window)
{
    window->activateWindow();
    if (QTest::qWaitForWindowActive(window, tavo_test::waitTimeoutMs))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the window never became active";
}

TEST_F(WindowChrome, EscapeFromAMenuOpenedWithThePointerGivesTheKeysBackToTheBoard)
{
    ASSERT_TRUE(activate(window.get()));
    openGame();
    ASSERT_EVENTUALLY(playView() && playView()->isVisible() && playView()->hasFocus());
    const auto *host = window->findChild<shell::PlayHost *>();
    ASSERT_NE(host, nullptr);
    game::GameSession *session = host->session();
    ASSERT_NE(session, nullptr);
    session->select(40);

    QMenuBar *bar = window->menuBar();
    QAction *gameMenu = menuTitled(bar, QStringLiteral("Game"));
    ASSERT_TRUE(gameMenu);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(gameMenu).center());
    ASSERT_EVENTUALLY(QApplication::activePopupWidget() == gameMenu->menu());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(gameMenu->menu(), tavo_test::waitTimeoutMs));
    press(Qt::Key_Escape);
    ASSERT_EVENTUALLY(!QApplication::activePopupWidget());
    // The very next keys act on the board: a digit, then moves.
    ASSERT_EVENTUALLY(QApplication::focusWidget() == playView());
    const int digit = engine::Generator::baseGrid()[40];
    press(Qt::Key(Qt::Key_0 + digit));
    EXPECT_EQ(session->game().values[40], digit);
    press(Qt::Key_Right);
    EXPECT_EQ(session->selected(), 41);
    press(Qt::Key_Down);
    EXPECT_EQ(session->selected(), 50);
    EXPECT_FALSE(QApplication::activePopupWidget()) << "a menu opened";
}

// The titles of the menu's play commands that are on, in menu order.
QStringList enabledPlayCommands(app::AppMenus &menus)
{
    using app::MenuCommand;
    QStringList on;
    for (MenuCommand command : { MenuCommand::settings, MenuCommand::pause, MenuCommand::notesMode,
             MenuCommand::autoNotes, MenuCommand::hint, MenuCommand::restart, MenuCommand::undo })
        if (menus.action(command)->isEnabled())
            on.append(menus.action(command)->text());
    return on;
}

// While the restart question or the settings sheet covers the game, its shortcuts reach what
// covers it, not the game, and the menu shows them off.
TEST_F(WindowChrome, PlayShortcutsStayOffTheGameBehindAQuestionOrASheet)
{
    using app::MenuCommand;
    ASSERT_TRUE(activate(window.get()));
    openGame();
    ASSERT_EVENTUALLY(playView() && playView()->isVisible() && playView()->hasFocus());
    const auto *host = window->findChild<shell::PlayHost *>();
    ASSERT_NE(host, nullptr);
    game::GameSession *session = host->session();
    ASSERT_NE(session, nullptr);
    session->select(40);
    const int digit = engine::Generator::baseGrid()[40];
    press(Qt::Key(Qt::Key_0 + digit));
    ASSERT_EQ(session->game().values[40], digit);
    app::AppMenus &menus = window->menus();
    const QStringList open { QStringLiteral("Settings…"), QStringLiteral("Pause"),
        QStringLiteral("Notes Mode"), QStringLiteral("Auto Notes"), QStringLiteral("Hint"),
        QStringLiteral("Restart…"), QStringLiteral("Undo") };
    ASSERT_EQ(enabledPlayCommands(menus), open);

    // The restart question: Space goes to its focused button, Cancel.
    menus.action(MenuCommand::restart)->trigger();
    ASSERT_TRUE(playView()->isConfirmingRestart());
    EXPECT_EQ(enabledPlayCommands(menus), QStringList());
    for (Qt::Key key : { Qt::Key_N, Qt::Key_H })
        press(key);
    EXPECT_EQ(session->mode(), game::InputMode::pen);
    EXPECT_FALSE(session->hint());
    // Tab goes between the two answers, never to the game.
    ui::ConfirmationDialog *question = playView()->restartConfirmation();
    EXPECT_TRUE(question->cancelButton()->hasFocus());
    press(Qt::Key_Tab);
    EXPECT_TRUE(question->destructiveButton()->hasFocus());
    press(Qt::Key_Tab);
    EXPECT_TRUE(question->cancelButton()->hasFocus());
    press(Qt::Key_Space);
    EXPECT_FALSE(session->isPaused());
    ASSERT_EVENTUALLY(!playView()->isConfirmingRestart());
    EXPECT_EQ(session->game().values[40], digit) << "the question was answered with Restart";
    ASSERT_EVENTUALLY(enabledPlayCommands(menus) == open);

    // The settings sheet: the play keys do nothing to the game behind it.
    QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_Comma, Qt::ControlModifier);
    ASSERT_TRUE(playView()->isShowingSettings());
    EXPECT_EQ(enabledPlayCommands(menus), QStringList());
    for (Qt::Key key : { Qt::Key_N, Qt::Key_Space, Qt::Key_H, Qt::Key_Backspace })
        press(key);
    QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(session->mode(), game::InputMode::pen);
    EXPECT_FALSE(session->isPaused());
    EXPECT_FALSE(session->hint());
    EXPECT_EQ(session->game().values[40], digit);

    // Once it closes the keys are the game's again.
    press(Qt::Key_Escape);
    ASSERT_EVENTUALLY(!playView()->isShowingSettings());
    ASSERT_EVENTUALLY(enabledPlayCommands(menus) == open);
    press(Qt::Key_N);
    EXPECT_EQ(session->mode(), game::InputMode::pencil);
}

} // namespace
