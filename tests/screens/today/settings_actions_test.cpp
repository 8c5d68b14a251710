// The settings sheet as the play screen shows it inside the window's theme host: every control
// pressed where it is drawn (a switch, a menu entry, a tile, a segment, an icon), from a state
// where the press must change something, and checked by the preference it writes and by the play
// screen behind it.

#include "settings_sheet.h"
#include "today_fixture.h"

#include "social/social_actions.h"

#include "screens/play/board_view.h"
#include "screens/play/pad_controls.h"
#include "screens/play/pad_view.h"
#include "screens/play/play_view.h"
#include "screens/play/play_view_parts.h"
#include "screens/shell/sudoku_router.h"
#include "screens/today/sudoku_settings_view.h"
#include "ui/controls.h"
#include "ui/kit/press_button.h"
#include "ui/kit/segmented_control.h"
#include "ui/kit/sheet.h"
#include "ui/kit/switch.h"
#include "ui/system_color_scheme.h"
#include "ui/theme_host.h"

#include <QApplication>
#include <QMenu>
#include <QTest>

#include <functional>

namespace {

using namespace testing_today;
using screens::play::PlayView;
using socialtest::press;

class SettingsActions : public TodayTest
{
protected:
    // A practice game with its open cells, shown wide in the host, with the sheet opened from it.
    void open(const std::function<void(game::GameSession &)> &prepare = {})
    {
        SavedGame game(PuzzleKind::practice(1), puzzle(Difficulty::easy));
        store.save(game);
        session = std::make_unique<game::GameSession>(
            game, prefs, [](game::HapticEvent) {},
            [this](const SavedGame &saved) { store.save(saved); });
        if (prepare)
            prepare(*session);
        view = new PlayView(*session, store, prefs, settings, router);
        view->setSettingsFactory([this] { return new today::SudokuSettingsView(settings, prefs); });
        host.setContent(view);
        host.resize(1200, 900);
        host.show();
        QApplication::setActiveWindow(&host);
        view->showSettings();
        ASSERT_EVENTUALLY(sheet() && sheet()->isVisible());
        QApplication::processEvents();
    }

    ~SettingsActions() override
    {
        host.setContent(nullptr); // the view goes before its session
    }

    ui::Sheet *sheet() const { return host.findChild<ui::Sheet *>(); }
    today::SudokuSettingsView *sheetView() const
    {
        return sheet() ? qobject_cast<today::SudokuSettingsView *>(sheet()->content()) : nullptr;
    }
    QVariant stored(const QString &key) const { return preferences->value(key); }
    const ui::Theme &boardTheme() const { return ui::themeOf(view->board()); }
    const screens::play::CellInputs &cell(int index) const
    {
        return view->board()->state().cells[std::size_t(index)];
    }

public:
    // What the play screen shows of each switch; true: as when it is on.
    bool clockShown() const { return view->titleBlock()->clock()->isVisibleTo(view); }
    bool wrongMarked() const { return cell(0).isWrong; }
    // A cell of the selected cell's row (41) against one that shares nothing with it (10).
    bool houseWashed() const { return cell(41).fill != cell(10).fill; }
    bool sameDigitWashed() const { return cell(sameAsSelected()).focusDigit.has_value(); }
    bool keyDimmed() const { return view->pad()->key(finishedDigit())->face().isFinished; }
    // A digit of no open cell: all nine of it are on the board.
    int finishedDigit() const
    {
        for (int digit = 1; digit <= 9; ++digit)
            if (std::none_of(openCells.begin(), openCells.end(),
                    [&](int cell) { return session->game().solution[cell] == digit; }))
                return digit;
        return 0;
    }
    // Places cell 0's digit: whether its note in cell 1, a cell of its row, goes.
    bool notesTidied()
    {
        const int digit = session->game().solution[0];
        session->select(0);
        session->enter(digit);
        return (session->game().notes[1] & (1 << (digit - 1))) == 0;
    }
    // A cell beyond the houses of the selected given (cell 3) with the same digit.
    int sameAsSelected() const
    {
        const auto &solution = session->game().solution;
        for (int other = 0; other < 81; ++other)
            if (other / 9 != 0 && other % 9 != 3 && other / 27 != 0
                && solution[other] == solution[3] && session->game().givens[other] != 0)
                return other;
        return 3;
    }

protected:
    ui::SystemColorScheme scheme { nullptr, QStringLiteral("org.tavo.test.NoPortal") };
    ui::ThemeHost host { settings, scheme };
    shell::SudokuRouter router;
    std::unique_ptr<game::GameSession> session;
    PlayView *view = nullptr; // owned by the host
};

// One play switch: its row, its key, how to set its model, a game prepared so the board or pad
// shows the switch's effect, and that effect as the screen shows it now (true: as when on).
struct SwitchCase
{
    const char *name;
    int row;
    const char *key;
    void (game::SudokuPreferences::*set)(bool);
    std::function<void(game::GameSession &)> prepare;
    std::function<bool(SettingsActions &)> showsOn;
};

class SettingsSwitches : public SettingsActions,
                         public testing::WithParamInterface<std::tuple<SwitchCase, bool>>
{
};

TEST_P(SettingsSwitches, PressWritesThePreferenceAndChangesThePlayScreen)
{
    const SwitchCase &c = std::get<0>(GetParam());
    const bool from = std::get<1>(GetParam());
    (prefs.*c.set)(from);
    ASSERT_NO_FATAL_FAILURE(open(c.prepare));
    ui::SettingToggle *toggle = sheetView()->toggles()[std::size_t(c.row)];
    ASSERT_EQ(toggle->isOn(), from);
    auto *control = toggle->findChild<ui::Switch *>();
    ASSERT_NE(control, nullptr);
    ASSERT_NO_FATAL_FAILURE(press(control));

    EXPECT_EQ(toggle->isOn(), !from);
    EXPECT_EQ(stored(QString::fromLatin1(c.key)), QVariant(!from));
    QApplication::processEvents();
    EXPECT_EQ(c.showsOn(*this), !from);
}

const SwitchCase switchCases[] = {
    { "showTimer", 0, "sudoku.showTimer", &game::SudokuPreferences::setShowTimer, {},
        [](SettingsActions &t) { return t.clockShown(); } },
    { "checkMistakes", 1, "sudoku.checkMistakes", &game::SudokuPreferences::setCheckMistakes,
        [](game::GameSession &s) {
            s.select(0);
            s.enter(s.game().solution[0] % 9 + 1);
        },
        [](SettingsActions &t) { return t.wrongMarked(); } },
    { "highlightHouse", 2, "sudoku.highlightHouse", &game::SudokuPreferences::setHighlightHouse,
        [](game::GameSession &s) { s.select(40); },
        [](SettingsActions &t) { return t.houseWashed(); } },
    { "highlightSame", 3, "sudoku.highlightSame", &game::SudokuPreferences::setHighlightSame,
        [](game::GameSession &s) { s.select(3); },
        [](SettingsActions &t) { return t.sameDigitWashed(); } },
    { "autoCleanNotes", 4, "sudoku.autoCleanNotes", &game::SudokuPreferences::setAutoCleanNotes,
        [](game::GameSession &s) {
            s.select(1);
            s.note(s.game().solution[0]);
        },
        [](SettingsActions &t) { return t.notesTidied(); } },
    { "dimFinishedDigits", 5, "sudoku.dimFinishedDigits",
        &game::SudokuPreferences::setDimFinishedDigits, {},
        [](SettingsActions &t) { return t.keyDimmed(); } },
};

INSTANTIATE_TEST_SUITE_P(Settings, SettingsSwitches,
    testing::Combine(testing::ValuesIn(switchCases), testing::Bool()), [](const auto &info) {
        return std::string(std::get<0>(info.param).name)
            + (std::get<1>(info.param) ? "FromOn" : "FromOff");
    });

// The number count, chosen in its menu, from another count than the one chosen: the pad's keys
// count what it says (cell 0's digit is placed eight times).
struct CountCase
{
    const char *name;
    game::KeyCount from;
    int entry;
    const char *stored;
    std::optional<QString> count;
};

class SettingsCount : public SettingsActions, public testing::WithParamInterface<CountCase>
{
};

TEST_P(SettingsCount, MenuEntryWritesTheCountAndThePadShowsIt)
{
    const CountCase &c = GetParam();
    prefs.setKeyCount(c.from);
    ASSERT_NO_FATAL_FAILURE(open());
    QMenu *menu = sheetView()->keyCountMenu();
    ui::PressButton *opener = nullptr;
    for (ui::PressButton *button : sheetView()->findChildren<ui::PressButton *>())
        if (button->accessibleName() == QStringLiteral("Number count"))
            opener = button;
    ASSERT_NO_FATAL_FAILURE(socialtest::choose(opener, menu, menu->actions()[c.entry]));

    EXPECT_EQ(stored(QStringLiteral("sudoku.keyCount")), QVariant(QString::fromLatin1(c.stored)));
    EXPECT_EQ(sheetView()->keyCountText(), menu->actions()[c.entry]->text());
    EXPECT_TRUE(menu->actions()[c.entry]->isChecked());
    const int digit = session->game().solution[0];
    EXPECT_EQ(view->pad()->key(digit)->countText(), c.count);
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingsCount,
    testing::Values(
        CountCase { "placed", game::KeyCount::remaining, 1, "placed", QStringLiteral("8") },
        CountCase { "off", game::KeyCount::remaining, 2, "off", std::nullopt },
        CountCase { "remaining", game::KeyCount::placed, 0, "remaining", QStringLiteral("1") }),
    [](const auto &info) { return std::string(info.param.name); });

// The look: a style tile, an appearance segment or a tint icon pressed from another look writes
// its preference and the board behind the sheet takes the new theme.
struct LookCase
{
    const char *name;
    core::BoardStyle style;
    core::Appearance appearance;
    core::Tint tint;
    // Presses the control in the sheet.
    std::function<void(today::SudokuSettingsView &)> choose;
    const char *key;
    const char *stored;
    core::BoardStyle shownStyle;
    std::optional<ui::Tone> shownTone; // absent: the desktop's own
    core::Tint shownTint;
};

class SettingsLook : public SettingsActions, public testing::WithParamInterface<LookCase>
{
};

TEST_P(SettingsLook, AChoiceWritesItsPreferenceAndRestylesTheBoard)
{
    const LookCase &c = GetParam();
    settings.setStyle(c.style);
    settings.setAppearance(c.appearance);
    settings.setTint(c.tint);
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_NO_FATAL_FAILURE(c.choose(*sheetView()));

    EXPECT_EQ(stored(QString::fromLatin1(c.key)), QVariant(QString::fromLatin1(c.stored)));
    const ui::Tone tone = c.shownTone.value_or(
        scheme.scheme() == ui::ColorScheme::dark ? ui::Tone::dark : ui::Tone::light);
    const ui::Theme expected(c.shownStyle, tone, c.shownTint);
    const ui::Theme &shown = boardTheme();
    EXPECT_EQ(shown.style, expected.style);
    EXPECT_EQ(shown.tone, expected.tone);
    EXPECT_EQ(shown.palette.accent, expected.palette.accent);
    // The sheet itself takes the look as well.
    EXPECT_EQ(ui::themeOf(sheetView()).palette.surface, expected.palette.surface);
}

void pressStyle(today::SudokuSettingsView &sheet, core::BoardStyle style)
{
    press(sheet.styleButton(style));
}

void pressTint(today::SudokuSettingsView &sheet, int index)
{
    press(sheet.tintButtons()[index]);
}

using S = core::BoardStyle;
using A = core::Appearance;
using T = core::Tint;

INSTANTIATE_TEST_SUITE_P(Settings, SettingsLook,
    testing::Values(LookCase { "cleanToBook", S::clean, A::light, T::tangerine,
                        [](auto &s) { pressStyle(s, S::book); }, "tavo.style", "book", S::book,
                        ui::Tone::light, T::tangerine },
        LookCase { "cleanToPixel", S::clean, A::light, T::tangerine,
            [](auto &s) { pressStyle(s, S::pixel); }, "tavo.style", "pixel", S::pixel,
            ui::Tone::light, T::tangerine },
        LookCase { "pixelToClean", S::pixel, A::dark, T::ocean,
            [](auto &s) { pressStyle(s, S::clean); }, "tavo.style", "clean", S::clean,
            ui::Tone::dark, T::ocean },
        LookCase { "lightToNight", S::book, A::light, T::tangerine,
            [](auto &s) { socialtest::pressSegment(s.appearancePicker(), 3); }, "tavo.appearance",
            "night", S::book, ui::Tone::night, T::tangerine },
        LookCase { "nightToDark", S::clean, A::night, T::iris,
            [](auto &s) { socialtest::pressSegment(s.appearancePicker(), 2); }, "tavo.appearance",
            "dark", S::clean, ui::Tone::dark, T::iris },
        LookCase { "darkToLight", S::clean, A::dark, T::tangerine,
            [](auto &s) { socialtest::pressSegment(s.appearancePicker(), 1); }, "tavo.appearance",
            "light", S::clean, ui::Tone::light, T::tangerine },
        LookCase { "nightToAuto", S::clean, A::night, T::tangerine,
            [](auto &s) { socialtest::pressSegment(s.appearancePicker(), 0); }, "tavo.appearance",
            "system", S::clean, std::nullopt, T::tangerine },
        LookCase { "tangerineToOcean", S::clean, A::light, T::tangerine,
            [](auto &s) { pressTint(s, 1); }, "tavo.tint", "ocean", S::clean, ui::Tone::light,
            T::ocean },
        LookCase { "roseToTangerine", S::clean, A::night, T::rose, [](auto &s) { pressTint(s, 0); },
            "tavo.tint", "tangerine", S::clean, ui::Tone::night, T::tangerine },
        LookCase { "keptAmberToGraphite", S::book, A::light, T::amber,
            [](auto &s) { pressTint(s, 4); }, "tavo.tint", "graphite", S::book, ui::Tone::light,
            T::graphite }),
    [](const auto &info) { return std::string(info.param.name); });

// Done and Esc close the sheet and change nothing.
TEST_F(SettingsActions, DoneAndEscapeCloseTheSheetAndWriteNothing)
{
    ASSERT_NO_FATAL_FAILURE(open());
    const QStringList keys = preferences->allKeys();
    ASSERT_NO_FATAL_FAILURE(press(sheetDone(sheet())));
    ASSERT_EVENTUALLY(!view->isShowingSettings());
    EXPECT_EQ(preferences->allKeys(), keys);

    view->showSettings();
    ASSERT_EVENTUALLY(sheet() && sheet()->isVisible());
    QApplication::processEvents();
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key_Escape);
    ASSERT_EVENTUALLY(!view->isShowingSettings());
    EXPECT_EQ(preferences->allKeys(), keys);
}

} // namespace
