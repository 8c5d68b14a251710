/*
 * Checks the menu bar on two levels: first the plain list of entries that app::menuModel builds
 * from a play state, then the real QActions that app::AppMenus puts on a window. The model tests
 * need no widgets and compare each list with an expected summary or text. The window tests put a
 * fake root view and a fake play screen in a QMainWindow, send keys or trigger actions, and read
 * back what the fakes recorded. Because the fakes hold plain fields, a test that changes the play
 * state or shows the play screen asks for revalidation before it relies on the menus. The last
 * tests paint the Game menu in given themes and measure pixels.
 */
#include "app/app_menus.h"
#include "app/menu_model.h"
#include "ui/color.h"
#include "ui/kit/window_chrome.h"
#include "ui/theme.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using app::MenuCommand;

// The enabled commands and the checked ones, in menu order.
struct Summary
{
    QList<MenuCommand> enabled;
    QList<MenuCommand> checked;
    // Recorded whether or not the entry is enabled, because the title follows the paused state
    // even while a sheet covers the window.
    QString pauseTitle;
    bool operator==(const Summary &) const = default;
};

// The two lists are filled independently, so an entry can be checked yet disabled, as Notes Mode
// is in CoveredPausedPractice. Both keep the order of items, so a comparison also fails when
// commands change places.
Summary summarise(const QList<app::MenuItem> &items)
{
    Summary summary;
    for (const app::MenuItem &item : items) {
        // Must come before the uses of item.command below, which dereference it without a test.
        if (item.isSeparator())
            continue;
        if (item.enabled)
            summary.enabled.append(*item.command);
        if (item.checked)
            summary.checked.append(*item.command);
        if (*item.command == MenuCommand::pause)
            summary.pauseTitle = item.title;
    }
    return summary;
}

struct ModelCase
{
    const char *name;
    // Without a value there is no play screen. That differs from a default state, which is a fresh
    // daily game and already enables Pause, Hint and Restart.
    std::optional<shell::PlayMenuState> play;
    // Not the only way to enable Settings: PracticeMidGame passes false here and still expects it,
    // because a play state is enough.
    bool settingsTarget;
    bool covered; // a sheet, question or dialog over the window
    Summary expected;
};

class MenuModelTable : public testing::TestWithParam<ModelCase>
{
};

TEST_P(MenuModelTable, EnabledAndCheckedItems)
{
    const ModelCase &row = GetParam();
    const Summary summary = summarise(app::menuModel(row.play, row.settingsTarget, row.covered));
    EXPECT_EQ(summary.enabled, row.expected.enabled);
    EXPECT_EQ(summary.checked, row.expected.checked);
    EXPECT_EQ(summary.pauseTitle, row.expected.pauseTitle);
}

const QString pause = QStringLiteral("Pause");
const QString resume = QStringLiteral("Resume");

// The flags of a state do not map one to one onto entries. Paused has canUndo and canRedo set, yet
// expects Undo, Redo, Auto Notes and Hint off while Notes Mode and Restart stay on. SolvedPractice
// also loses Pause and Restart but keeps New Puzzle, and its title stays Pause because isPaused is
// false.
INSTANTIATE_TEST_SUITE_P(Menus, MenuModelTable,
    testing::Values(ModelCase { "NoTargets", std::nullopt, false, false,
                        { { MenuCommand::quit, MenuCommand::support }, {}, pause } },
        ModelCase { "RootViewOnly", std::nullopt, true, false,
            { { MenuCommand::settings, MenuCommand::quit, MenuCommand::support }, {}, pause } },
        ModelCase { "FreshDaily", shell::PlayMenuState {}, true, false,
            { { MenuCommand::settings, MenuCommand::quit, MenuCommand::pause,
                  MenuCommand::notesMode, MenuCommand::autoNotes, MenuCommand::hint,
                  MenuCommand::restart, MenuCommand::support },
                {}, pause } },
        ModelCase { "PracticeMidGame",
            shell::PlayMenuState { .notesMode = true,
                .autoNotes = true,
                .canUndo = true,
                .canRedo = true,
                .isPractice = true },
            false, false,
            { { MenuCommand::settings, MenuCommand::quit, MenuCommand::pause,
                  MenuCommand::notesMode, MenuCommand::autoNotes, MenuCommand::hint,
                  MenuCommand::restart, MenuCommand::undo, MenuCommand::redo,
                  MenuCommand::newPuzzle, MenuCommand::support },
                { MenuCommand::notesMode, MenuCommand::autoNotes }, pause } },
        ModelCase { "Paused",
            shell::PlayMenuState { .isPaused = true, .canUndo = true, .canRedo = true }, true,
            false,
            { { MenuCommand::settings, MenuCommand::quit, MenuCommand::pause,
                  MenuCommand::notesMode, MenuCommand::restart, MenuCommand::support },
                {}, resume } },
        ModelCase { "SolvedPractice",
            shell::PlayMenuState { .isSolved = true, .canUndo = true, .isPractice = true }, true,
            false,
            { { MenuCommand::settings, MenuCommand::quit, MenuCommand::notesMode,
                  MenuCommand::newPuzzle, MenuCommand::support },
                {}, pause } },
        // Behind a sheet or question only Quit and Support stay on; titles and checks hold.
        ModelCase { "CoveredPausedPractice",
            shell::PlayMenuState {
                .isPaused = true, .notesMode = true, .canUndo = true, .isPractice = true },
            true, true,
            { { MenuCommand::quit, MenuCommand::support }, { MenuCommand::notesMode }, resume } },
        ModelCase { "CoveredRootView", std::nullopt, true, true,
            { { MenuCommand::quit, MenuCommand::support }, {}, pause } }),
    [](const testing::TestParamInfo<ModelCase> &info) { return info.param.name; });

// Runs without any target, so it also shows that disabled entries stay in the list. Each line is
// menu, title and shortcut joined by spaces. An entry without a shortcut therefore ends in a
// space, which the expected text must keep, as in "Game Auto Notes ".
TEST(MenuModel, OrderTitlesAndShortcuts)
{
    QStringList lines;
    for (const app::MenuItem &item : app::menuModel(std::nullopt, false, false))
        lines << item.menu + u' '
                + (item.isSeparator() ? QStringLiteral("—")
                                      : item.title + u' ' + item.shortcut.toString());
    EXPECT_EQ(lines.join(u'\n'),
        QStringLiteral("Tavo Settings… Ctrl+,\nTavo —\nTavo Quit Ctrl+Q\n"
                       "Game Pause Space\nGame —\nGame Notes Mode N\nGame Auto Notes \n"
                       "Game Hint H\nGame —\nGame Restart… \nGame —\nGame Undo Ctrl+Z\n"
                       "Game Redo Ctrl+Shift+Z\nGame —\nGame New Puzzle Ctrl+N\n"
                       "Help Tavo Support "));
}

// Stand-ins for the root view and the play screen that record what the menu asked of them.
class FakeRoot : public QWidget, public shell::SettingsMenuTarget
{
public:
    using QWidget::QWidget;
    void showSettings() override { ++settings; }
    int settings = 0;
};

class FakePlay : public QWidget, public shell::PlayMenuTarget
{
public:
    using QWidget::QWidget;
    const game::GameSession *menuSession() const override { return nullptr; }
    // Hands out whatever the test last wrote to state. Writing the field notifies nobody, hence
    // the setNeedsRevalidate calls in the tests.
    shell::PlayMenuState menuState() const override { return state; }
    void perform(const game::PlayAction &action) override { actions.append(action.kind); }
    void setAutoNotes(bool on) override { autoNotes = on; }
    void restart() override { }
    void newPuzzle() override { ++newPuzzles; }
    void showSettings() override { ++settings; }

    shell::PlayMenuState state;
    QList<game::PlayAction::Kind> actions;
    // Empty until setAutoNotes is called, so a call with false can be told from no call.
    std::optional<bool> autoNotes;
    int settings = 0;
    int newPuzzles = 0;
};

class AppMenusTest : public testing::Test
{
protected:
    // The members are already built when this body runs, so menus exists before root is in the
    // window and has to find its targets later. The wait uses EXPECT because a constructor cannot
    // hold GoogleTest's ASSERT macros.
    AppMenusTest()
    {
        window.setCentralWidget(root);
        // Hidden explicitly before the window is shown; otherwise showing the window would show
        // this child too, and every test would start with a puzzle on screen.
        play->hide();
        window.resize(900, 640);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window, tavo_test::waitTimeoutMs));
    }
    void key(QKeyCombination combination)
    {
        QTest::keyClick(&window, combination.key(), combination.keyboardModifiers());
    }

    // The order of these members matters: play needs root as its parent, and menus refers to
    // window and its menu bar. Being last, menus is destroyed first, while both still exist. The
    // window owns root once it is the central widget, and root owns play.
    QMainWindow window;
    FakeRoot *root = new FakeRoot;
    FakePlay *play = new FakePlay(root);
    app::AppMenus menus { window, *window.menuBar(), QUrl() };
};

TEST_F(AppMenusTest, SettingsShortcutOpensTheRootsSheetWithoutAPuzzle)
{
    // The hidden play screen also implements showSettings, so both counters are checked to see
    // which target was chosen.
    key(Qt::CTRL | Qt::Key_Comma);
    EXPECT_EQ(root->settings, 1);
    EXPECT_EQ(play->settings, 0);
    // Play shortcuts stay off without a puzzle.
    key(QKeyCombination(Qt::Key_H));
    EXPECT_TRUE(play->actions.isEmpty());
}

TEST_F(AppMenusTest, WithAPuzzleItsOwnSettingsAndActionsRun)
{
    play->state.isPractice = true;
    play->show();
    shell::MenuSystem::main().setNeedsRevalidate();
    key(Qt::CTRL | Qt::Key_Comma);
    EXPECT_EQ(play->settings, 1);
    EXPECT_EQ(root->settings, 0);

    key(QKeyCombination(Qt::Key_H));
    key(QKeyCombination(Qt::Key_Space));
    EXPECT_EQ(play->actions,
        QList<game::PlayAction::Kind>(
            { game::PlayAction::Kind::hint, game::PlayAction::Kind::togglePause }));
    key(Qt::CTRL | Qt::Key_N);
    EXPECT_EQ(play->newPuzzles, 1);
    // Auto Notes has no shortcut, so the action is triggered directly. It starts unchecked, so one
    // trigger asks for true.
    menus.action(MenuCommand::autoNotes)->trigger();
    EXPECT_EQ(play->autoNotes, true);
}

TEST_F(AppMenusTest, NewPuzzleOnlyForPractice)
{
    play->show();
    shell::MenuSystem::main().setNeedsRevalidate();
    EXPECT_FALSE(menus.action(MenuCommand::newPuzzle)->isEnabled());
    // The shortcut is tried as well as the enabled flag, since it must not reach the play screen
    // by another way.
    key(Qt::CTRL | Qt::Key_N);
    EXPECT_EQ(play->newPuzzles, 0);
    play->state.isPractice = true;
    shell::MenuSystem::main().setNeedsRevalidate();
    EXPECT_TRUE(menus.action(MenuCommand::newPuzzle)->isEnabled());
}

// In a dark look the Game menu's check boxes stand out from the menu, ticked or not.
TEST_F(AppMenusTest, CheckBoxesShowInADarkLook)
{
    play->state.autoNotes = true;
    play->show();
    shell::MenuSystem::main().setNeedsRevalidate();
    menus.revalidate();
    const ui::Theme night(core::BoardStyle::clean, ui::Tone::night, core::Tint::tangerine);
    ui::applyChrome(window.menuBar(), night);
    QAction *notes = menus.action(MenuCommand::notesMode);
    QAction *autoNotes = menus.action(MenuCommand::autoNotes);
    ASSERT_TRUE(autoNotes->isChecked());
    ASSERT_FALSE(notes->isChecked());
    QMenu *game = nullptr;
    // An action can belong to objects other than menus, so the cast picks out the QMenu that holds
    // it.
    for (QObject *owner : notes->associatedObjects())
        if (auto *menu = qobject_cast<QMenu *>(owner))
            game = menu;
    ASSERT_TRUE(game);
    game->popup(window.mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(game, tavo_test::waitTimeoutMs));
    const QImage image = game->grab().toImage();
    const double ground = night.palette.surface.lightnessF();
    for (QAction *action : { notes, autoNotes }) {
        // The box sits in the row's leading gutter, before the title.
        const QRect row = game->actionGeometry(action);
        // The largest lightness difference in the first 28 pixels of the row, on a scale from 0 to
        // 1. With a ground of 0.1, a box pixel of 0.45 gives 0.35 and passes, while 0.35 gives
        // 0.25 and fails. The unticked entry is measured too, so a tick alone cannot carry the
        // test.
        double contrast = 0;
        for (int y = row.top(); y <= row.bottom(); ++y)
            for (int x = row.left(); x < row.left() + 28; ++x)
                contrast
                    = std::max(contrast, std::abs(image.pixelColor(x, y).lightnessF() - ground));
        EXPECT_GT(contrast, 0.3) << action->text().toStdString();
    }
    game->close();
}

struct SeparatorCase
{
    const char *name;
    core::BoardStyle style;
    ui::Tone tone;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const SeparatorCase &row, std::ostream *out)
{
    *out << row.name;
}

// AppMenusTest is a plain fixture, so the parameter comes in through WithParamInterface rather
// than TestWithParam.
class MenuSeparators : public AppMenusTest, public testing::WithParamInterface<SeparatorCase>
{
};

// Every divider of the Game menu shows as a line against the menu in every look: its strongest
// row stands out from the ground around it by a contrast of at least 1.5.
TEST_P(MenuSeparators, ShowInEveryLook)
{
    const SeparatorCase &row = GetParam();
    play->show();
    shell::MenuSystem::main().setNeedsRevalidate();
    const ui::Theme theme(row.style, row.tone, core::Tint::tangerine);
    ui::applyChrome(window.menuBar(), theme);
    QMenu *game = nullptr;
    for (QObject *owner : menus.action(MenuCommand::pause)->associatedObjects())
        if (auto *menu = qobject_cast<QMenu *>(owner))
            game = menu;
    ASSERT_TRUE(game);
    game->popup(window.mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(game, tavo_test::waitTimeoutMs));
    const QImage image = game->grab().toImage();
    int separators = 0;
    for (QAction *action : game->actions()) {
        if (!action->isSeparator())
            continue;
        ++separators;
        const QRect place = game->actionGeometry(action);
        const int x = place.center().x();
        // The top row of the divider's own area serves as the ground, so the measure does not
        // depend on a palette colour.
        const QColor ground = image.pixelColor(x, place.top());
        // Starts below the bound of 1.5, so a divider passes only if some pixel in the middle
        // column reaches it.
        double strongest = 1;
        for (int y = place.top(); y <= place.bottom(); ++y)
            strongest = std::max(strongest, ui::contrast(image.pixelColor(x, y), ground));
        EXPECT_GE(strongest, 1.5) << "divider " << separators << " at y " << place.top();
    }
    // Keeps the loop from passing on a menu without dividers. Four is also the number of Game
    // separators in OrderTitlesAndShortcuts; a change to the menu's groups must update both.
    EXPECT_EQ(separators, 4);
    game->close();
}

// Three board styles times three tones, nine looks in all; the tint stays the same throughout.
INSTANTIATE_TEST_SUITE_P(Looks, MenuSeparators,
    testing::Values(SeparatorCase { "CleanLight", core::BoardStyle::clean, ui::Tone::light },
        SeparatorCase { "CleanDark", core::BoardStyle::clean, ui::Tone::dark },
        SeparatorCase { "CleanNight", core::BoardStyle::clean, ui::Tone::night },
        SeparatorCase { "BookLight", core::BoardStyle::book, ui::Tone::light },
        SeparatorCase { "BookDark", core::BoardStyle::book, ui::Tone::dark },
        SeparatorCase { "BookNight", core::BoardStyle::book, ui::Tone::night },
        SeparatorCase { "PixelLight", core::BoardStyle::pixel, ui::Tone::light },
        SeparatorCase { "PixelDark", core::BoardStyle::pixel, ui::Tone::dark },
        SeparatorCase { "PixelNight", core::BoardStyle::pixel, ui::Tone::night }),
    [](const testing::TestParamInfo<SeparatorCase> &info) { return info.param.name; });

} // namespace
