/*
 * Drives the settings view by clicks, menu actions and segment changes, then checks the live
 * settings object, the value stored under its key and, mostly, the control's own state. The
 * fixture sets the view in a theme scope wired to the settings, so a change of style, tint or
 * appearance restyles the view under test. Preferences and settings share one QSettings, which
 * lets a test read a key back whichever object wrote it. Several tests also change the object
 * directly, to see that the control follows. The last one draws the view in each style, light and
 * night, and probes the pixels.
 */
#include "today_fixture.h"

#include "render_probes.h"

#include "screens/today/sudoku_settings_view.h"
#include "ui/controls.h"
#include "ui/kit/press_button.h"
#include "ui/kit/segmented_control.h"
#include "ui/kit/switch.h"

#include <QMenu>
#include <QTest>

namespace {

using namespace testing_today;
using Prefs = game::SudokuPreferences;

// The sheet's content in a theme scope that follows the settings, as the window's host does.
class SettingsTest : public TodayTest
{
protected:
    SettingsTest()
    {
        view = new today::SudokuSettingsView(settings, prefs);
        scope.setContent(view);
        scope.resize(520, 1400);
        // The scope is the context object of these connections and is destroyed before the base
        // class's settings, so no signal can reach a scope that is gone.
        QObject::connect(&settings, &ui::TavoSettings::styleChanged, &scope, [this] { follow(); });
        QObject::connect(&settings, &ui::TavoSettings::tintChanged, &scope, [this] { follow(); });
        QObject::connect(&settings, &ui::TavoSettings::appearanceChanged, &scope, [this] { follow(); });
        // The signals tell only of later changes, so the first theme is set by hand.
        follow();
    }
    // The scheme is fixed at light, so the theme does not depend on the desktop the test runs on.
    void follow() { scope.setTheme(settings.theme(ui::ColorScheme::light)); }
    // No default is passed: a key that was never written reads as an invalid QVariant instead of a
    // plausible value.
    QVariant stored(const char *key) const { return preferences->value(QString::fromLatin1(key)); }

    ui::ThemeScope scope;
    today::SudokuSettingsView *view;
};

// Ties one toggle to the key and the getter it must drive, so two toggles wired crosswise fail.
struct ToggleCase
{
    const char *name;
    // Position in the view's toggles(); reordering them there means renumbering the table below.
    int index;
    const char *key;
    bool (Prefs::*get)() const;
};

class SettingsToggles : public SettingsTest, public testing::WithParamInterface<ToggleCase>
{
};

TEST_P(SettingsToggles, WriteTheirPreferenceAtOnceAndFollowIt)
{
    ui::SettingToggle *toggle = view->toggles()[std::size_t(GetParam().index)];
    // The temporary directory starts without stored preferences, so this checks the default; the
    // single click below then has to turn the toggle off.
    ASSERT_TRUE(toggle->isOn());
    // The click goes to the switch inside the toggle, the part that takes it.
    auto *control = toggle->findChild<ui::Switch *>();
    ASSERT_NE(control, nullptr);
    control->click();
    EXPECT_FALSE((prefs.*GetParam().get)());
    EXPECT_EQ(stored(GetParam().key), QVariant(false));

    // A change made elsewhere (the play screen's sheet) shows here too.
    prefs.setShowTimer(true);
    // The setters run in full for each case: one of them turns the clicked toggle on again, and
    // the other five preferences were never turned off.
    prefs.setCheckMistakes(true);
    prefs.setHighlightHouse(true);
    prefs.setHighlightSame(true);
    prefs.setAutoCleanNotes(true);
    prefs.setDimFinishedDigits(true);
    EXPECT_TRUE(toggle->isOn());
}

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Today, SettingsToggles,
    testing::Values(ToggleCase { "showTimer", 0, "sudoku.showTimer", &Prefs::showTimer },
        ToggleCase { "checkMistakes", 1, "sudoku.checkMistakes", &Prefs::checkMistakes },
        ToggleCase { "highlightHouse", 2, "sudoku.highlightHouse", &Prefs::highlightHouse },
        ToggleCase { "highlightSame", 3, "sudoku.highlightSame", &Prefs::highlightSame },
        ToggleCase { "autoCleanNotes", 4, "sudoku.autoCleanNotes", &Prefs::autoCleanNotes },
        ToggleCase { "dimFinishedDigits", 5, "sudoku.dimFinishedDigits",
            &Prefs::dimFinishedDigits }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SettingsTest, NumberCountOffersItsThreeChoices)
{
    const QList<QAction *> actions = view->keyCountMenu()->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Remaining"));
    EXPECT_EQ(actions[1]->text(), QStringLiteral("Placed"));
    EXPECT_EQ(actions[2]->text(), QStringLiteral("Off"));
    EXPECT_TRUE(actions[0]->isChecked());
    // Triggering the action stands in for picking it from an open menu, so no popup has to be
    // shown.
    actions[1]->trigger();
    EXPECT_EQ(prefs.keyCount(), game::KeyCount::placed);
    // The choice is stored as a word, not as its position in the menu.
    EXPECT_EQ(stored("sudoku.keyCount"), QVariant(QStringLiteral("placed")));
    EXPECT_EQ(view->keyCountText(), QStringLiteral("Placed"));
    EXPECT_TRUE(actions[1]->isChecked());
}

TEST_F(SettingsTest, StyleTilesSelectOneStyle)
{
    ui::PressButton *book = view->styleButton(core::BoardStyle::book);
    EXPECT_EQ(book->objectName(), QStringLiteral("style.book"));
    QTest::mouseClick(book, Qt::LeftButton);
    EXPECT_EQ(settings.style(), core::BoardStyle::book);
    EXPECT_EQ(stored("tavo.style"), QVariant(QStringLiteral("book")));
    EXPECT_TRUE(book->isChecked());
    // Choosing one tile must release the others; the second click below then shows that a tile
    // does not toggle itself off.
    EXPECT_FALSE(view->styleButton(core::BoardStyle::clean)->isChecked());
    EXPECT_FALSE(view->styleButton(core::BoardStyle::pixel)->isChecked());
    // Clicking the chosen tile keeps it chosen.
    QTest::mouseClick(book, Qt::LeftButton);
    EXPECT_TRUE(book->isChecked());
}

TEST_F(SettingsTest, AppearanceSegmentsWriteTheAppearance)
{
    ui::SegmentedControl *picker = view->appearancePicker();
    ASSERT_EQ(picker->count(), 4);
    // Segments go by position: 3 is night and 1 is light. The picker writes the setting here, and
    // below the setting moves the picker.
    picker->setCurrentIndex(3);
    EXPECT_EQ(settings.appearance(), core::Appearance::night);
    EXPECT_EQ(stored("tavo.appearance"), QVariant(QStringLiteral("night")));
    settings.setAppearance(core::Appearance::light);
    EXPECT_EQ(picker->currentIndex(), 1);
}

TEST_F(SettingsTest, TintIconsOfferOnlyTheSelectableTints)
{
    const QList<ui::PressButton *> &tints = view->tintButtons();
    ASSERT_EQ(tints.size(), 5);
    EXPECT_EQ(tints[1]->accessibleName(), QStringLiteral("Ocean icon and color"));
    // The third icon is iris; the second was ocean above, so the order of the icons matters to
    // this test.
    QTest::mouseClick(tints[2], Qt::LeftButton);
    EXPECT_EQ(settings.tint(), core::Tint::iris);
    EXPECT_EQ(stored("tavo.tint"), QVariant(QStringLiteral("iris")));
    EXPECT_TRUE(tints[2]->isChecked());
    EXPECT_EQ(view->tintName(), QStringLiteral("Iris"));

    // A tint kept from before that the settings no longer offer: no icon is chosen.
    settings.setTint(core::Tint::amber);
    for (ui::PressButton *button : tints)
        EXPECT_FALSE(button->isChecked());
    // The name comes from the tint itself, not from a chosen icon, so it still shows when no icon
    // matches.
    EXPECT_EQ(view->tintName(), QStringLiteral("Amber"));
}

TEST(TodaySettingsVersion, FallsBackToOnePointZero)
{
    EXPECT_EQ(today::settingsVersion(QString()), QStringLiteral("1.0"));
    // A version of blanks alone counts as none.
    EXPECT_EQ(today::settingsVersion(QStringLiteral(" ")), QStringLiteral("1.0"));
    EXPECT_EQ(today::settingsVersion(QStringLiteral("2.3")), QStringLiteral("2.3"));
}

TEST_F(SettingsTest, RendersInEveryStyleLightAndNight)
{
    for (core::BoardStyle style : core::BoardStyle::allCases()) {
        for (core::Appearance appearance : { core::Appearance::light, core::Appearance::night }) {
            settings.setStyle(style);
            settings.setAppearance(appearance);
            scope.setTheme(settings.theme(ui::ColorScheme::light));
            // The height of 1500 is used again in the probe below: its 12-pixel square starts at y
            // 1486 and ends 2 pixels above the bottom edge. Change both together.
            scope.resize(520, 1500);
            SCOPED_TRACE(
                style.rawValue().toStdString() + " " + appearance.rawValue().toStdString());
            const QImage image = tavo_test::grabSettled(scope);
            tavo_test::expectLook(
                image, &scope, &scope, scope.theme(), QRect(2, 1500 - 14, 12, 12), 0, false);
            EXPECT_TRUE(tavo_test::inked(
                image, scope.rect(), scope.theme().palette.ink, "the rows' text", 500));
            EXPECT_TRUE(tavo_test::inked(
                image, scope.rect(), scope.theme().palette.accent, "the chosen look", 100));
            // Style and appearance make each picture's name its own, such as settings-book-night.
            tavo_test::keepPicture(image,
                QStringLiteral("settings-") + style.rawValue() + QStringLiteral("-")
                    + appearance.rawValue());
        }
    }
}

} // namespace
