/*
 * Checks how the player's settings are read from a preferences file, written back and announced,
 * and how they reach the haptics player and the theme. Most tests build a settings object on a
 * store in a temporary folder, assign values and look at the store, the signals or the resulting
 * tone. The last one puts a theme host on top and reads the theme from a label inside it.
 */
#include "core/haptics.h"
#include "core/preferences.h"
#include "ui/system_color_scheme.h"
#include "ui/tavo_settings.h"
#include "ui/theme_host.h"

#include <QLabel>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using core::Appearance;
using core::BoardStyle;
using core::Tint;
using ui::TavoSettings;

// GoogleTest makes a new fixture for each test, so each starts with an empty folder.
class Settings : public testing::Test
{
protected:
    // Each call opens the same path, so a second call within a test reads what the first one's
    // settings have written.
    std::shared_ptr<QSettings> store()
    {
        return core::openPreferences(m_folder.filePath(QStringLiteral("preferences.json")));
    }

    QTemporaryDir m_folder;
};

TEST_F(Settings, EmptyStoreGivesDefaultsAndSwitchesHapticsOn)
{
    // Switched off first, so the last check holds only if building the settings turns it on. The
    // player is shared by the whole process and keeps its state from one test to the next.
    core::Haptics::shared().setEnabled(false);
    const TavoSettings settings(store());
    EXPECT_EQ(settings.style(), BoardStyle::clean);
    EXPECT_EQ(settings.appearance(), Appearance::system);
    EXPECT_EQ(settings.tint(), Tint::tangerine);
    EXPECT_TRUE(settings.haptics());
    EXPECT_TRUE(core::Haptics::shared().isEnabled());
}

TEST_F(Settings, ReadsStoredValuesExactlyAndRewritesNothing)
{
    auto prefs = store();
    // Only the appearance is a value the settings accept. "Pixel" fails on its capital and "teal"
    // is no tint, so both fall back to the defaults, clean and tangerine.
    prefs->setValue(QStringLiteral("tavo.style"), QStringLiteral("Pixel"));
    prefs->setValue(QStringLiteral("tavo.appearance"), QStringLiteral("night"));
    prefs->setValue(QStringLiteral("tavo.tint"), QStringLiteral("teal"));
    prefs->setValue(QStringLiteral("tavo.haptics"), QStringLiteral("false"));
    prefs->sync();
    const TavoSettings settings(prefs);
    EXPECT_EQ(settings.style(), BoardStyle::clean);
    EXPECT_EQ(settings.appearance(), Appearance::night);
    EXPECT_EQ(settings.tint(), Tint::tangerine);
    EXPECT_TRUE(settings.haptics()); // a string is no boolean
    // Falling back leaves the stored text as it was.
    EXPECT_EQ(prefs->value(QStringLiteral("tavo.style")).toString(), QStringLiteral("Pixel"));

    prefs->setValue(QStringLiteral("tavo.style"), QStringLiteral("book"));
    prefs->setValue(QStringLiteral("tavo.haptics"), false);
    const TavoSettings again(prefs);
    EXPECT_EQ(again.style(), BoardStyle::book);
    EXPECT_FALSE(again.haptics());
}

TEST_F(Settings, WritesEveryAssignmentButNotifiesOnlyChanges)
{
    auto prefs = store();
    TavoSettings settings(prefs);
    QSignalSpy styles(&settings, &TavoSettings::styleChanged);
    QSignalSpy tints(&settings, &TavoSettings::tintChanged);
    // Clean is already the style, so this assignment reaches the store but sends no signal. The
    // change to pixel below is the one that counts.
    settings.setStyle(BoardStyle::clean);
    EXPECT_EQ(prefs->value(QStringLiteral("tavo.style")).toString(), QStringLiteral("clean"));
    EXPECT_EQ(styles.count(), 0);
    settings.setStyle(BoardStyle::pixel);
    settings.setTint(Tint::iris);
    EXPECT_EQ(styles.count(), 1);
    EXPECT_EQ(tints.count(), 1);

    // A fresh store on the same file reads what was written.
    const TavoSettings reread(store());
    EXPECT_EQ(reread.style(), BoardStyle::pixel);
    EXPECT_EQ(reread.tint(), Tint::iris);
}

TEST_F(Settings, HapticsSwitchGoesToThePlayerAtOnce)
{
    auto prefs = store();
    TavoSettings settings(prefs);
    QSignalSpy changes(&settings, &TavoSettings::hapticsChanged);
    settings.setHaptics(false);
    EXPECT_FALSE(core::Haptics::shared().isEnabled());
    EXPECT_EQ(core::preferenceBool(*prefs, QStringLiteral("tavo.haptics")), false);
    settings.setHaptics(true);
    EXPECT_TRUE(core::Haptics::shared().isEnabled());
    // On to off and back to on: two changes.
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(Settings, ToneFollowsTheSchemeOnlyForSystem)
{
    TavoSettings settings(store());
    EXPECT_EQ(settings.theme(ui::ColorScheme::dark).tone, ui::Tone::dark);
    EXPECT_EQ(settings.theme(ui::ColorScheme::light).tone, ui::Tone::light);
    // Following the system means asking for no scheme. Night, below, asks for dark, as it has no
    // scheme of its own.
    EXPECT_FALSE(settings.preferredScheme());
    settings.setAppearance(Appearance::night);
    EXPECT_EQ(settings.theme(ui::ColorScheme::light).tone, ui::Tone::night);
    EXPECT_EQ(settings.preferredScheme(), ui::ColorScheme::dark);
    settings.setAppearance(Appearance::light);
    EXPECT_EQ(settings.theme(ui::ColorScheme::dark).tone, ui::Tone::light);
    EXPECT_EQ(settings.preferredScheme(), ui::ColorScheme::light);
}

TEST(SystemScheme, PortalValues)
{
    EXPECT_EQ(ui::SystemColorScheme::fromPortalValue(1), ui::ColorScheme::dark);
    EXPECT_EQ(ui::SystemColorScheme::fromPortalValue(2), ui::ColorScheme::light);
    EXPECT_FALSE(ui::SystemColorScheme::fromPortalValue(0));
    // Values outside the known ones count as no preference, just like 0.
    EXPECT_FALSE(ui::SystemColorScheme::fromPortalValue(7));
}

TEST_F(Settings, HostHandsItsThemeToEverythingBelow)
{
    TavoSettings settings(store());
    ui::SystemColorScheme scheme;
    ui::ThemeHost host(settings, scheme);
    auto *label = new QLabel;
    host.setContent(label);
    // The expected tone is worked out from the scheme found, since the desktop running the test
    // may be light or dark.
    EXPECT_EQ(ui::themeOf(label).tone,
        scheme.scheme() == ui::ColorScheme::dark ? ui::Tone::dark : ui::Tone::light);

    settings.setAppearance(Appearance::night);
    settings.setTint(Tint::mint);
    // Read straight after the setters with no event loop turn between, so the host has to pass
    // changes on at once.
    EXPECT_EQ(ui::themeOf(label).tone, ui::Tone::night);
    EXPECT_EQ(ui::themeOf(label).tint, Tint::mint);
    EXPECT_EQ(label->palette().color(QPalette::Highlight), ui::themeOf(label).palette.accent);

    host.setTextSize(ui::TextSize::extraExtraLarge);
    EXPECT_DOUBLE_EQ(ui::themeOf(label).textScale, 1.16);

    // A widget outside the host gets the default tint, not the mint set above.
    const QLabel outside;
    EXPECT_EQ(ui::themeOf(&outside).tint, Tint::tangerine);
}

} // namespace
