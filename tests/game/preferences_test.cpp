/*
 * Checks the game's settings against a real file: defaults on a fresh store, tolerance of bad
 * values, and when a setter writes or signals. A preferences object reads its values once and then
 * answers from memory, so the tests change the file through another handle and build a new object
 * to see the effect.
 */
#include "game/sudoku_preferences.h"

#include "core/preferences.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace game;

namespace {

class PreferencesTest : public testing::Test
{
protected:
    // Opens the same path on each call. The directory belongs to the fixture, and GoogleTest makes
    // a new fixture for each test, so no test sees another's values.
    std::shared_ptr<QSettings> store()
    {
        return core::openPreferences(m_dir.filePath(QStringLiteral("prefs.json")));
    }

private:
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(PreferencesTest, FreshStoreReadsDefaultsAndWritesNothing)
{
    const SudokuPreferences prefs(store());
    EXPECT_TRUE(prefs.showTimer() && prefs.checkMistakes() && prefs.highlightHouse()
        && prefs.highlightSame() && prefs.autoCleanNotes() && prefs.dimFinishedDigits());
    EXPECT_EQ(prefs.keyCount(), KeyCount::remaining);
    EXPECT_TRUE(store()->allKeys().isEmpty());
}

TEST_F(PreferencesTest, MistypedOrUnknownValuesReadAsDefaults)
{
    {
        // The scope lets this handle go before the preferences are built, and QSettings writes
        // pending changes when it is destroyed.
        auto settings = store();
        settings->setValue(QStringLiteral("sudoku.showTimer"), QStringLiteral("false"));
        // A number is not taken for a boolean: 0 reads as the default true, while the real false
        // below is honoured.
        settings->setValue(QStringLiteral("sudoku.checkMistakes"), 0);
        settings->setValue(QStringLiteral("sudoku.highlightSame"), false);
        settings->setValue(QStringLiteral("sudoku.keyCount"), QStringLiteral("Placed"));
    }
    const SudokuPreferences prefs(store());
    EXPECT_TRUE(prefs.showTimer());
    EXPECT_TRUE(prefs.checkMistakes());
    EXPECT_FALSE(prefs.highlightSame());
    EXPECT_EQ(prefs.keyCount(), KeyCount::remaining);

    for (const auto &[raw, count] :
        { std::pair { "off", KeyCount::off }, std::pair { "placed", KeyCount::placed },
            std::pair { "remaining", KeyCount::remaining } }) {
        store()->setValue(QStringLiteral("sudoku.keyCount"), QString::fromUtf8(raw));
        EXPECT_EQ(SudokuPreferences(store()).keyCount(), count) << raw;
    }
    // An index is no raw value either, so 1 falls back to remaining.
    store()->setValue(QStringLiteral("sudoku.keyCount"), 1);
    EXPECT_EQ(SudokuPreferences(store()).keyCount(), KeyCount::remaining);
}

TEST_F(PreferencesTest, WritesThroughEveryTimeButNotifiesOnlyChanges)
{
    SudokuPreferences prefs(store());
    QSignalSpy dim(&prefs, &SudokuPreferences::dimFinishedDigitsChanged);
    QSignalSpy count(&prefs, &SudokuPreferences::keyCountChanged);

    prefs.setDimFinishedDigits(false);
    EXPECT_EQ(dim.count(), 1);
    EXPECT_EQ(core::preferenceBool(*store(), QStringLiteral("sudoku.dimFinishedDigits")), false);

    // Junk in the store leaves the object's own value at false, so setting false again is no
    // change and sends no signal, but it still has to overwrite the junk.
    store()->setValue(QStringLiteral("sudoku.dimFinishedDigits"), QStringLiteral("junk"));
    prefs.setDimFinishedDigits(false);
    EXPECT_EQ(dim.count(), 1);
    EXPECT_EQ(core::preferenceBool(*store(), QStringLiteral("sudoku.dimFinishedDigits")), false);

    prefs.setKeyCount(KeyCount::off);
    prefs.setKeyCount(KeyCount::off);
    EXPECT_EQ(count.count(), 1);
    EXPECT_EQ(
        core::preferenceString(*store(), QStringLiteral("sudoku.keyCount")), QStringLiteral("off"));

    // Read once: a change behind the object's back waits for the next launch.
    store()->setValue(QStringLiteral("sudoku.showTimer"), false);
    EXPECT_TRUE(prefs.showTimer());
    EXPECT_FALSE(SudokuPreferences(store()).showTimer());
}

TEST(KeyCount, RawValuesAndNames)
{
    QStringList names;
    for (const KeyCount count : KeyCount::allCases()) {
        EXPECT_EQ(KeyCount::fromRawValue(count.rawValue()), count);
        names << count.name();
    }
    EXPECT_EQ(names,
        (QStringList {
            QStringLiteral("Remaining"), QStringLiteral("Placed"), QStringLiteral("Off") }));
    // Display names are not raw values: the stored form is off, in lower case.
    EXPECT_FALSE(KeyCount::fromRawValue(u"Off"));
}
