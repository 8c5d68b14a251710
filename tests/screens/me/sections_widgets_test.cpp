// The Me screen's sections as widgets: they follow the store when a solve lands, open their
// sheets, switch layouts by width and report stickers and the sticker book.

#include "sections_fixture.h"

#include "screens/me/accomplishment_detail_sheet.h"
#include "screens/me/accomplishment_progress.h"
#include "screens/me/accomplishment_row.h"
#include "screens/me/me_sections.h"
#include "screens/me/me_texts.h"
#include "screens/me/personal_bests.h"
#include "screens/me/streak_card.h"
#include "screens/me/trophy_detail.h"
#include "screens/me/trophy_grid.h"
#include "ui/controls.h"
#include "ui/kit/press_button.h"
#include "ui/sticker_view.h"
#include "ui/theme_scope.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

using namespace testing_me;
using core::Day;

// Puts the real sections into a shown window, then lands solves, clicks, scrolls or resizes, and
// reads back texts, accessible names, colours and positions. Column builds all five sections over
// the fixture's one store and one profile, which outlive it. Some tests build the window first and
// solve afterwards, to see that widgets already on screen follow the records; others write records
// first, to see what a section shows when it opens. Expected colours are taken from this shared
// theme, the same one Column gives its window.
const ui::Theme lightTheme(core::BoardStyle::clean, ui::Tone::light, core::Tint::ocean);

// The texts of the labels under widget that show when it does.
QStringList shownTexts(const QWidget *widget)
{
    QStringList texts;
    for (const QLabel *label : widget->findChildren<QLabel *>())
        if (label->isVisibleTo(widget) && !label->text().isEmpty())
            texts.append(label->text());
    return texts;
}

// The colour of the name's pixel that stands farthest from the tile's surface: the name's ink
// where a stroke covers a whole pixel.
QColor nameInk(QWidget *tile, const QColor &surface)
{
    // Image pixels are read as widget units, which holds at a device pixel ratio of 1.
    const QImage image = tile->grab().toImage();
    // Stays the answer when nothing was drawn, so a missing name comes back as the surface colour
    // and fails the comparison with the ink.
    QColor farthest = surface;
    int distance = 0;
    // Below the medal (padding 14, medal 52, spacing 10), inside the tile's side padding.
    for (int y = 76; y < image.height() - 2; ++y)
        for (int x = 8; x < image.width() - 8; ++x) {
            const QColor c = image.pixelColor(x, y);
            const int d = std::abs(c.red() - surface.red()) + std::abs(c.green() - surface.green())
                + std::abs(c.blue() - surface.blue());
            if (d > distance) {
                distance = d;
                farthest = c;
            }
        }
    return farthest;
}

// The sum of the three channel differences, from 0 for equal colours to 765 between black and
// white.
int colourDistance(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green())
        + std::abs(a.blue() - b.blue());
}

// The five sections in a column inside a shown window.
struct Column
{
    Column(game::SudokuStore &store, core::ProfileStore &profile)
        : scope(lightTheme)
    {
        auto *page = new ui::ThemedBackground;
        auto *column = new QVBoxLayout(page);
        accomplishments = new me::AccomplishmentsSection(store);
        // The callback keeps this Column's address, so a Column has to stay where it was built and
        // cannot be copied or moved.
        stickers = new me::StickersSection(profile, [this] { ++bookOpened; });
        streak = new me::StreakCard(store);
        bests = new me::PersonalBests(store);
        trophies = new me::TrophyGrid(store);
        // The list needs one common element type, hence the casts to the base class.
        for (QWidget *section : { static_cast<QWidget *>(accomplishments),
                 static_cast<QWidget *>(stickers), static_cast<QWidget *>(streak),
                 static_cast<QWidget *>(bests), static_cast<QWidget *>(trophies) })
            column->addWidget(section);
        scope.setContent(page);
        // Wide enough for the bests to stand as cards and tall enough for the whole column, so the
        // tiles clicked by the tests lie inside the window.
        scope.resize(700, 2600);
        scope.show();
        // Layouts are applied through posted events; without this pass the sizes and click
        // positions could still be provisional.
        QApplication::processEvents();
    }

    // The colour of the strip's last tile, read from a fresh grab at each call, so it can be
    // compared before and after a solve.
    QColor todayTile()
    {
        auto *strip = streak->findChild<QWidget *>(QStringLiteral("streak.strip"));
        const QImage image = strip->grab().toImage();
        // Fourteen tiles share what thirteen gaps of 5 leave over. A strip 625 wide has tiles of
        // (625 - 65) / 14 = 40, and today's centre lies half a tile from the right edge, at 605.
        const double column = (strip->width() - 5.0 * 13) / 14;
        return image.pixelColor(int(strip->width() - column / 2), 13);
    }
    QString best(const char *name) const
    {
        // The name is that of a card or a row, such as "best.card.easy". Both sets exist at once,
        // whichever layout shows, and the name must match one of them because the result is not
        // checked.
        return bests->findChild<QWidget *>(QString::fromLatin1(name))->accessibleName();
    }
    // Gives null for an id without a row. The callers use the result at once, so they pass ids
    // that are in the list.
    me::AccomplishmentRow *row(const char *id) const
    {
        for (me::AccomplishmentRow *row : accomplishments->rows())
            if (row->accomplishment().id == QLatin1String(id))
                return row;
        return nullptr;
    }
    QStringList stripIds() const
    {
        QStringList ids;
        for (const core::Sticker &sticker : stickers->stripStickers())
            ids.append(sticker.id);
        return ids;
    }

    ui::ThemeScope scope;
    // The page's layout makes the sections children of the page; these pointers only give the
    // tests access and delete nothing.
    me::AccomplishmentsSection *accomplishments;
    me::StickersSection *stickers;
    me::StreakCard *streak;
    me::PersonalBests *bests;
    me::TrophyGrid *trophies;
    int bookOpened = 0;
};

TEST_F(SectionsTest, FreshProfileShowsStartersAndNothingReached)
{
    Column column(store(), profile());
    EXPECT_EQ(column.stickers->countText(), QStringLiteral("3 of 32"));
    EXPECT_EQ(column.stripIds(),
        QStringList({ QStringLiteral("pencil"), QStringLiteral("grid"), QStringLiteral("spark") }));
    // The starters come with the profile and are not news, so they carry no dot.
    for (const ui::PressButton *tile : column.stickers->tiles())
        EXPECT_FALSE(me::StickersSection::hasDot(tile));
    EXPECT_EQ(column.accomplishments->countText(), QStringLiteral("0 of 30"));
    EXPECT_EQ(column.accomplishments->rows().size(), 10);
    // Rules stand between rows, not around them, so ten rows have nine.
    EXPECT_EQ(column.accomplishments->ruleCount(), 9);
    EXPECT_EQ(column.trophies->countText(), QStringLiteral("0 of 24"));
    EXPECT_EQ(column.streak->currentStreak(), 0);
    EXPECT_EQ(column.streak->longestStreak(), 0);
    // A difficulty without solves shows dashes for its times but a plain 0 for its count.
    EXPECT_EQ(column.best("best.card.easy"), QStringLiteral("Easy, best —, Average — · Solved 0"));
}

TEST_F(SectionsTest, ASolveChangesTheStreakBestsTrophiesAccomplishmentsAndStickers)
{
    // Built before the solve, so every later change has to reach widgets that already exist.
    Column column(store(), profile());
    const QColor accent = lightTheme.palette.accent;
    EXPECT_NE(column.todayTile(), accent);
    EXPECT_EQ(column.row("deep")->accessibleDescription(), QStringLiteral("Tier 0 of 3"));
    // The pointer is used again after the solve, which requires the grid to update its tiles in
    // place instead of making new ones.
    me::TrophyTile *first = column.trophies->tiles().first();
    EXPECT_EQ(first->accessibleName(), QStringLiteral("First grid, locked"));

    // 1234 seconds are 20:34, which is both best and average after this single hard solve.
    finish(PuzzleKind::daily(marchFifth), Difficulty::hard, 1234);

    EXPECT_EQ(column.streak->currentStreak(), 1);
    EXPECT_EQ(column.streak->longestStreak(), 1);
    EXPECT_EQ(column.todayTile(), accent);
    EXPECT_EQ(column.best("best.card.hard"),
        QStringLiteral("Hard, best 20:34, Average 20:34 · Solved 1"));
    // The row layout is hidden at this width but must follow the store too, or a later resize
    // would bring up old figures.
    EXPECT_EQ(column.best("best.row.hard"), column.best("best.card.hard"));
    EXPECT_EQ(first->accessibleName(), QStringLiteral("First grid, earned"));
    // First grid, Deep water, Today done, Clean sheet, On your own, Ink only.
    EXPECT_EQ(column.trophies->countText(), QStringLiteral("6 of 24"));
    // The accessor could be right while the label is stale, so the text on screen is checked as
    // well.
    EXPECT_TRUE(shownTexts(column.trophies).contains(QStringLiteral("6 of 24")));
    EXPECT_EQ(column.row("deep")->accessibleDescription(), QStringLiteral("Tier 1 of 3"));
    // The first hard solve already meets the first tier, so the text aims at the next threshold,
    // 10.
    EXPECT_EQ(column.row("deep")->progress().progressText, QStringLiteral("1/10"));
    // Deep Water and Inkslinger reach their first tiers.
    EXPECT_EQ(column.accomplishments->countText(), QStringLiteral("2 of 30"));

    // The stickers just granted lead the strip, each with its dot; the starters come last.
    // The three starters, the first grid's star, and Deep Water's and Inkslinger's stickers.
    EXPECT_EQ(column.stickers->countText(), QStringLiteral("6 of 32"));
    // Asked for after the solve, because the strip has gained stickers since it was built.
    const QList<ui::PressButton *> tiles = column.stickers->tiles();
    // Makes sure there is a new sticker besides the three starters before the first and last tiles
    // are compared.
    ASSERT_GT(tiles.size(), 3);
    EXPECT_TRUE(column.stripIds().contains(QStringLiteral("deep")));
    EXPECT_TRUE(me::StickersSection::hasDot(tiles.first()));
    EXPECT_FALSE(me::StickersSection::hasDot(tiles.last()));
    // The last three ids, in the same order as in a fresh profile.
    EXPECT_EQ(column.stripIds().mid(column.stripIds().size() - 3),
        QStringList({ QStringLiteral("pencil"), QStringLiteral("grid"), QStringLiteral("spark") }));
}

TEST_F(SectionsTest, ANewDayShiftsTheStripAndKeepsYesterdaysStreak)
{
    finish(PuzzleKind::daily(marchFifth), Difficulty::easy, 300);
    Column column(store(), profile());
    const QColor accent = lightTheme.palette.accent;
    EXPECT_EQ(column.todayTile(), accent);

    // The store's clock is a lambda that reads this member, so assigning it moves the store's
    // today. The widgets learn of it only through refreshDay below.
    day = Day(2026, 3, 6);
    ASSERT_TRUE(store().refreshDay());
    EXPECT_EQ(column.streak->strip().last().day, day);
    // Index 13 is the new today, so yesterday's solve has moved from there to 12.
    EXPECT_TRUE(column.streak->strip().at(12).solved);
    // A today still unsolved does not end the streak; yesterday's solve keeps it at 1.
    EXPECT_EQ(column.streak->currentStreak(), 1);
    EXPECT_NE(column.todayTile(), accent);
}

TEST_F(SectionsTest, PressingATrophyOpensItsSheetAndClosingClearsTheSelection)
{
    // Any first solve earns the "first" trophy, practice included, so the first tile opens with a
    // date.
    finish(PuzzleKind::practice(1), Difficulty::easy, 100);
    Column column(store(), profile());
    // Attached before the first click, so the count at the end covers every change of the
    // selection.
    QSignalSpy changes(column.trophies, &me::TrophyGrid::selectedTrophyChanged);

    me::TrophyTile *first = column.trophies->tiles().first();
    QTest::mouseClick(first, Qt::LeftButton);
    ASSERT_TRUE(column.trophies->selectedTrophy());
    EXPECT_EQ(column.trophies->selectedTrophy()->id, QStringLiteral("first"));
    ASSERT_NE(column.trophies->sheet(), nullptr);
    // qobject_cast gives null for content of another class, which the check below turns into a
    // clear failure.
    auto *detail = qobject_cast<me::TrophyDetail *>(column.trophies->sheet()->content());
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(detail->earnedLine().startsWith(QStringLiteral("Earned ")));

    // Another trophy replaces the sheet; a locked one has no date line.
    me::TrophyTile *hundred = column.trophies->tiles().last();
    // Selected in code while the first sheet is still open, to go straight from one trophy to
    // another.
    column.trophies->setSelectedTrophy(hundred->trophy());
    // Fetched again because the earlier pointer belongs to the sheet that was replaced.
    detail = qobject_cast<me::TrophyDetail *>(column.trophies->sheet()->content());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->trophy().id, hundred->trophy().id);
    EXPECT_EQ(detail->earnedLine(), QString());

    QTest::keyClick(column.trophies->sheet(), Qt::Key_Escape);
    EXPECT_FALSE(column.trophies->selectedTrophy());
    EXPECT_EQ(column.trophies->sheet(), nullptr);
    // One change for the click, one for the replacement and one for closing. Replacing must not
    // report a cleared selection in between, which would make four.
    EXPECT_EQ(changes.count(), 3);
}

TEST_F(SectionsTest, AnOpenTrophySheetShowsItsTrophyWonMeanwhile)
{
    Column column(store(), profile());
    QTest::mouseClick(column.trophies->tiles().first(), Qt::LeftButton);
    ASSERT_NE(column.trophies->sheet(), nullptr);
    auto *detail = qobject_cast<me::TrophyDetail *>(column.trophies->sheet()->content());
    ASSERT_NE(detail, nullptr);
    ASSERT_EQ(detail->trophy().id, QStringLiteral("first"));
    EXPECT_EQ(detail->earnedLine(), QString());
    // The detail pointer is deliberately not fetched again: the open sheet itself has to take up
    // the date.
    finish(PuzzleKind::practice(1), Difficulty::easy, 100);
    EXPECT_TRUE(detail->earnedLine().startsWith(QStringLiteral("Earned ")))
        << detail->earnedLine().toStdString();
}

TEST_F(SectionsTest, AnAccomplishmentSheetMeasuresTheRecordsAndFollowsThem)
{
    Column column(store(), profile());
    QTest::mouseClick(column.row("deep"), Qt::LeftButton);
    // The selection is checked before the sheet's content is used, since a click that missed would
    // leave no sheet to ask.
    ASSERT_TRUE(column.accomplishments->selectedAccomplishment());
    auto *sheet
        = qobject_cast<me::AccomplishmentDetailSheet *>(column.accomplishments->sheet()->content());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->subtitle(), QStringLiteral("Current: 0 · Tier 0 of 3"));
    ASSERT_EQ(sheet->tierRows().size(), 3);

    // The sheet stays open during the solve and must measure the records again by itself.
    finish(PuzzleKind::daily(marchFifth), Difficulty::hard, 600);
    EXPECT_EQ(sheet->subtitle(), QStringLiteral("Current: 1 · Tier 1 of 3"));
    const auto rows = sheet->tierRows();
    // tierRows hands out the rows as plain widgets. static_cast does not check the type, so this
    // relies on every one being a TierRow.
    auto *bronze = static_cast<me::TierRow *>(rows[0]);
    EXPECT_TRUE(bronze->isReached());
    EXPECT_EQ(bronze->rewardLine(), QStringLiteral("Unlocks “Swordfish” sticker"));
    // The kind of badge depends on the tier: a sticker for the first and third, a title for the
    // second.
    auto *sticker = qobject_cast<ui::StickerView *>(bronze->badge());
    ASSERT_NE(sticker, nullptr);
    EXPECT_FALSE(sticker->isLocked());
    auto *silver = static_cast<me::TierRow *>(rows[1]);
    EXPECT_FALSE(silver->isReached());
    ASSERT_NE(qobject_cast<me::TitleBadge *>(silver->badge()), nullptr);
    EXPECT_EQ(silver->badge()->accessibleName(), QStringLiteral("Title Deep Diver"));
    auto *gold = static_cast<me::TierRow *>(rows[2]);
    ASSERT_NE(qobject_cast<ui::StickerView *>(gold->badge()), nullptr);
    // The third tier's sticker is already visible in the sheet, but locked until the tier is
    // reached.
    EXPECT_TRUE(qobject_cast<ui::StickerView *>(gold->badge())->isLocked());

    // findChild returns the first button it meets, so this relies on the closing button being the
    // one found in the sheet.
    auto *done = column.accomplishments->sheet()->findChild<QAbstractButton *>();
    ASSERT_NE(done, nullptr);
    done->click();
    // Closing by the button has to clear the selection, or the section would still count the
    // accomplishment as open.
    EXPECT_FALSE(column.accomplishments->selectedAccomplishment());
}

// Three easy dailies ten days back, the first in 1:25, then today's hard daily: a streak that
// ended (3) beside today's (1), and Quickdraw at its third tier beside three other first tiers.
class SectionsHistoryTest : public SectionsTest
{
protected:
    void SetUp() override
    {
        // Offsets from 5 March, which make 21, 22 and 23 February: three days in a row, then a gap
        // of nine days before today's solve.
        const std::pair<int, double> easyDailies[] = { { -12, 85 }, { -11, 100 }, { -10, 100 } };
        for (const auto &[offset, seconds] : easyDailies) {
            // Moved before each finish, because a solve is recorded on the store's current day and
            // only dailies solved on their own day form this streak.
            day = marchFifth.adding(offset, core::Calendar::current());
            finish(PuzzleKind::daily(day), Difficulty::easy, seconds);
        }
        // Back to 5 March, so the widgets built by the tests show that day as today.
        day = marchFifth;
        finish(PuzzleKind::daily(marchFifth), Difficulty::hard, 1234);
    }
};

// Dates read in English while it lives.
struct EnglishDates
{
    // Must be made before the widgets, since a date already turned into text does not change with
    // the default locale.
    EnglishDates() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // Runs even when an ASSERT leaves the test early, so the later tests do not inherit English.
    // It sets the system's locale, not whatever default was there before.
    ~EnglishDates() { QLocale::setDefault(QLocale::system()); }
};

TEST_F(SectionsHistoryTest, TheSectionsCountWhatThePlayerReached)
{
    Column column(store(), profile());
    // The two figures differ on purpose; with a single unbroken streak, one shown in place of the
    // other would go unnoticed.
    EXPECT_EQ(column.streak->currentStreak(), 1);
    EXPECT_EQ(column.streak->longestStreak(), 3);
    // Tiers, not accomplishments: Habit 1, Deep Water 1, Quickdraw 3, Inkslinger 1.
    EXPECT_EQ(column.accomplishments->countText(), QStringLiteral("6 of 30"));
    EXPECT_TRUE(shownTexts(column.accomplishments).contains(QStringLiteral("6 of 30")))
        << shownTexts(column.accomplishments).join(u'|').toStdString();
    // The best easy time of 85 seconds meets all three thresholds at once, so one record adds
    // three to the count.
    EXPECT_EQ(column.row("quick")->accessibleDescription(), QStringLiteral("Tier 3 of 3"));
    // First grid, Warm up, Today done, Clean sheet, Quick, Three days, Deep water, On your own,
    // Ink only.
    EXPECT_EQ(column.trophies->countText(), QStringLiteral("9 of 24"));
    // Best and average differ: 1:25 and (85 + 100 + 100) / 3 seconds.
    EXPECT_EQ(column.best("best.card.easy"),
        QString::fromUtf16(u"Easy, best 1:25, Average 1:35 \u00b7 Solved 3"));
}

TEST_F(SectionsHistoryTest, AnAccomplishmentSheetOpensOnTheMeasuredValue)
{
    Column column(store(), profile());
    QTest::mouseClick(column.row("quick"), Qt::LeftButton);
    ASSERT_NE(column.accomplishments->sheet(), nullptr);
    auto *sheet
        = qobject_cast<me::AccomplishmentDetailSheet *>(column.accomplishments->sheet()->content());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->subtitle(), QString::fromUtf16(u"Best Easy: 1:25 \u00b7 Tier 3 of 3"));
    // Looks for the subtitle among the visible labels, so the value is known to be on screen and
    // not only in the accessor.
    EXPECT_TRUE(shownTexts(sheet).contains(sheet->subtitle()));
    for (QWidget *row : sheet->tierRows())
        EXPECT_TRUE(static_cast<me::TierRow *>(row)->isReached());
}

TEST_F(SectionsTest, AnEarnedTrophyShowsItsDateAndALockedOneNone)
{
    // Named, so that it lives to the end of the test; an unnamed temporary would restore the
    // locale at once.
    const EnglishDates english;
    // Written before Column's call to store() creates the store. Noon UTC is still 5 March in any
    // zone less than twelve hours away, so the local date matches.
    writeTrophies(
        { { QStringLiteral("first"), QDateTime(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC) } });
    Column column(store(), profile());
    me::TrophyTile *first = column.trophies->tiles().first();
    QTest::mouseClick(first, Qt::LeftButton);
    auto *detail = qobject_cast<me::TrophyDetail *>(column.trophies->sheet()->content());
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(shownTexts(detail).contains(QStringLiteral("Earned Mar 5, 2026")))
        << shownTexts(detail).join(u'|').toStdString();

    column.trophies->setSelectedTrophy(column.trophies->tiles().last()->trophy());
    detail = qobject_cast<me::TrophyDetail *>(column.trophies->sheet()->content());
    ASSERT_NE(detail, nullptr);
    // No visible label may begin with the word, which also rules out an "Earned" line without a
    // date.
    for (const QString &text : shownTexts(detail))
        EXPECT_FALSE(text.startsWith(QStringLiteral("Earned"))) << text.toStdString();
}

TEST_F(SectionsHistoryTest, ALockedTrophysNameIsFaintAndAnEarnedOnesInked)
{
    Column column(store(), profile());
    const ui::Palette &palette = lightTheme.palette;
    // In this history the first trophy is earned and the last is not, so one window holds both
    // states. The two assertions below guard that choice.
    me::TrophyTile *earned = column.trophies->tiles().first();
    me::TrophyTile *locked = column.trophies->tiles().last();
    ASSERT_TRUE(earned->isEarned());
    ASSERT_FALSE(locked->isEarned());
    const QColor earnedInk = nameInk(earned, palette.surface);
    const QColor lockedInk = nameInk(locked, palette.surface);
    // Thin strokes may not cover any pixel completely, so the darkest one found can fall a little
    // short of the pure ink; 40 allows for that.
    EXPECT_LT(colourDistance(earnedInk, palette.ink), 40) << earnedInk.name().toStdString();
    EXPECT_LT(colourDistance(lockedInk, palette.inkFaint), 40) << lockedInk.name().toStdString();
    // Also demands a clear distance from the full ink, so a locked name drawn like an earned one
    // cannot pass.
    EXPECT_GT(colourDistance(lockedInk, palette.ink), 120) << lockedInk.name().toStdString();
}

TEST(MeAccomplishmentRow, WithoutAnActionItTakesNoPressesButKeepsItsValue)
{
    ui::ThemeScope scope(lightTheme);
    const game::Accomplishment &solver = game::Accomplishments::all().first();
    int taps = 0;
    // No callback is given, which makes this row display only. Both rows get the value 30, past
    // the first threshold of 10 and short of 50, so they stand at tier 1.
    auto *quiet = new me::AccomplishmentRow(solver, 30);
    auto *pressable = new me::AccomplishmentRow(solver, 30, [&taps] { ++taps; });
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->addWidget(quiet);
    column->addWidget(pressable);
    scope.setContent(page);
    scope.resize(500, 300);
    scope.show();
    QApplication::processEvents();

    EXPECT_FALSE(quiet->hasAction());
    // The attribute lets mouse events pass to whatever lies beneath, so a row without an action
    // does not swallow a click.
    EXPECT_TRUE(quiet->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(quiet->accessibleDescription(), QStringLiteral("Tier 1 of 3"));
    QTest::mouseClick(pressable, Qt::LeftButton);
    EXPECT_EQ(taps, 1);
    // The detail wraps rather than being cut: a narrow row grows.
    EXPECT_GT(pressable->heightForWidth(120), pressable->heightForWidth(480));
}

TEST_F(SectionsTest, StickerTilesReportTheirStickerAndTheLinkOpensTheBook)
{
    // The only sticker besides the starters, so it is the newest and takes the first tile.
    profile().unlock({ QStringLiteral("deep") }, {});
    Column column(store(), profile());
    QSignalSpy selected(column.stickers, &me::StickersSection::stickerSelected);
    ui::PressButton *newest = column.stickers->tiles().first();
    QTest::mouseClick(newest, Qt::LeftButton);
    ASSERT_EQ(selected.count(), 1);
    // The spy stores signal arguments as QVariant, so the sticker has to be taken out by its type.
    EXPECT_EQ(selected.first().first().value<core::Sticker>().id, QStringLiteral("deep"));
    // Opening a sticker leaves its dot; only the book marks stickers seen.
    EXPECT_TRUE(me::StickersSection::hasDot(column.stickers->tiles().first()));

    QTest::mouseClick(column.stickers->bookLink(), Qt::LeftButton);
    EXPECT_EQ(column.bookOpened, 1);
    // Column's callback only counts openings, so the marking that goes with the book is done here
    // by hand.
    profile().markSeen();
    // The tiles are asked for again, and the dot must have gone without the section being rebuilt
    // by the test.
    EXPECT_FALSE(me::StickersSection::hasDot(column.stickers->tiles().first()));
}

// What of the strip's stickers and "new" dots shows cut at the strip's edges: a sticker showing
// less than half of itself, or a dot showing only part of itself, named; empty when none does.
QStringList cutPieces(me::StickersSection *stickers)
{
    auto *scroller = stickers->findChild<QScrollArea *>();
    // The visible window in the viewport's own coordinates; tiles and dots are mapped into the
    // same coordinates below.
    const QRect view(QPoint(0, 0), scroller->viewport()->size());
    QStringList cut;
    for (ui::PressButton *tile : stickers->tiles()) {
        // The mapped position includes the scroll offset, so a tile scrolled off to the left has a
        // negative x.
        const QRect place(tile->mapTo(scroller->viewport(), QPoint(0, 0)), tile->size());
        // Zero for a tile wholly outside, which is fine, as is half a tile or more. A tile 60 wide
        // is reported when 1 to 29 pixels of it show.
        const int shown = place.intersected(view).width();
        if (shown > 0 && shown < place.width() / 2)
            cut.append(tile->objectName() + QStringLiteral(" shows %1 px").arg(shown));
        // A seen sticker may have no dot, in which case there is nothing to measure.
        if (const QWidget *dot = tile->findChild<QWidget *>(QStringLiteral("unseenDot"))) {
            const QRect spot(dot->mapTo(scroller->viewport(), QPoint(0, 0)), dot->size());
            const int dotShown = spot.intersected(view).width();
            // Dots are held to a stricter rule than stickers: either the whole dot shows or none
            // of it.
            if (dotShown > 0 && dotShown < spot.width())
                cut.append(tile->objectName() + QStringLiteral(" dot shows %1 px").arg(dotShown));
        }
    }
    return cut;
}

// However wide the column and wherever a sideways scroll leaves the strip, no sticker shows as a
// sliver and no "new" dot shows in part.
TEST_F(SectionsTest, TheStickerStripShowsNoSliverAndNoHalfDot)
{
    QStringList ids;
    // Twelve stickers from past the start of the catalogue, enough to make the strip wider than
    // its view. Being newly unlocked, they bring dots along.
    for (const core::Sticker &sticker : core::StickerCatalog::all().mid(3, 12))
        ids.append(sticker.id);
    profile().unlock(ids, {});
    Column column(store(), profile());
    auto *scroller = column.stickers->findChild<QScrollArea *>();
    ASSERT_TRUE(scroller);
    // Every width over two tiles' pitch, so the trailing edge falls on every point of a tile.
    for (int width = 560; width < 560 + 2 * 74; width += 3) {
        // The width grows by 3, which does not divide the pitch of 74, so the second pitch puts
        // the edge on other points of a tile than the first.
        column.scope.resize(width, 2600);
        QApplication::processEvents();
        // A strip that fits entirely has nothing to cut, and the check below would then pass
        // without testing anything.
        ASSERT_GT(scroller->widget()->width(), scroller->viewport()->width());
        const QStringList cut = cutPieces(column.stickers);
        EXPECT_TRUE(cut.isEmpty()) << width << " wide: " << cut.join(u", ").toStdString();
    }
    // Sideways, by wheel notches and by a touchpad's small turns, on and back.
    QWidget *viewport = scroller->viewport();
    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    // 120 units are one wheel notch. Three turns of 40 add up to one, while 50 and 70 leave
    // remainders that a strip moving by whole tiles has to deal with. The turns on, 890 in all,
    // outweigh the 430 back, so the strip should not end where it began.
    for (const int turn : { -120, -120, -40, -40, -40, -50, -120, 70, 120, -360, 240 }) {
        // The turn is in the x part of the angle delta and the pixel delta is empty, so only the
        // angle can move the strip.
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(turn, 0), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
        // Lets the strip finish work it posted for itself before the pieces are measured.
        QApplication::processEvents();
        const QStringList cut = cutPieces(column.stickers);
        EXPECT_TRUE(cut.isEmpty())
            << "after a turn of " << turn << ", at " << scroller->horizontalScrollBar()->value()
            << ": " << cut.join(u", ").toStdString();
    }
    // It moved, and rests where a sticker begins or at its end.
    const QScrollBar *bar = scroller->horizontalScrollBar();
    // Without this, a strip that ignored the wheel would pass every check in the loop above.
    EXPECT_GT(bar->value(), 0);
    // Tiles begin at multiples of 74. The far end need not be such a multiple, so the maximum is
    // allowed as a second resting place.
    EXPECT_TRUE(bar->value() % 74 == 0 || bar->value() == bar->maximum()) << bar->value();
}

TEST_F(SectionsTest, AnOwnedIdTheCatalogueLacksCountsButShowsNoTile)
{
    // The profile is written straight to its file, since this id is not one the catalogue offers.
    // This happens before Column's call to profile() creates the store.
    core::ProfileSaved saved;
    saved.stickers.insert(QStringLiteral("retired"), QDateTime::fromSecsSinceEpoch(1'772'000'000));
    core::JSONStore<core::ProfileSaved>(
        QStringLiteral("tavo"), QStringLiteral("profile"), dir.path())
        .save(saved);
    Column column(store(), profile());
    // The three starters and the retired one. The total of 32 does not grow, and only stickers the
    // catalogue can draw get a tile.
    EXPECT_EQ(column.stickers->countText(), QStringLiteral("4 of 32"));
    EXPECT_EQ(column.stickers->tiles().size(), 3);
}

TEST_F(SectionsTest, BestsShowCardsWhenTheyFitAndRowsOtherwise)
{
    ui::ThemeScope scope(lightTheme);
    auto *bests = new me::PersonalBests(store());
    scope.setContent(bests);
    scope.resize(640, 400);
    scope.show();
    QApplication::processEvents();
    // Choice 0 is the cards in one line and 1 the rows.
    EXPECT_EQ(bests->layoutChoice(), 0);
    scope.resize(300, 400);
    QApplication::processEvents();
    EXPECT_EQ(bests->layoutChoice(), 1);
    // Rows stand taller than the cards' line.
    EXPECT_GT(bests->fits()->heightForWidth(300), bests->fits()->heightForWidth(640));
    // Widened again to show that the choice is made anew at each width and the rows do not stick
    // once chosen.
    scope.resize(640, 400);
    QApplication::processEvents();
    EXPECT_EQ(bests->layoutChoice(), 0);
}

} // namespace

namespace {

TEST_F(SectionsTest, BestsMeasureAgainWhenTheLookChanges)
{
    // Over an hour, so the hard card has to hold the long form 1:02:05.
    finish(PuzzleKind::daily(marchFifth), Difficulty::hard, 3725);
    // Built outside any scope, the parts first measure in the fallback look.
    ui::ThemeScope scope(ui::Theme(core::BoardStyle::pixel, ui::Tone::night, core::Tint::rose)
                             .scaled(ui::TextSize::extraExtraExtraLarge));
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    auto *bests = new me::PersonalBests(store());
    column->addWidget(bests);
    // Takes up the window's spare height, so the card's height comes from its contents and not
    // from the 800 available.
    column->addStretch(1);
    scope.setContent(page);
    scope.resize(700, 800);
    scope.show();
    auto *content = bests->findChild<QWidget *>(QStringLiteral("best.card.hard"));
    // Every pass of the event loop may post the next measure; wait until the card stands tall
    // enough for its figures.
    const auto fitsItsFigures = [content] {
        // Stops as soon as the height matches the hint. The limit of 50 passes makes a card that
        // does not settle fail the test instead of hanging it.
        for (int i = 0; i < 50 && content->height() != content->sizeHint().height(); ++i)
            QApplication::processEvents();
        // Compared once more, because the loop may also have ended by running out of passes.
        return content->height() == content->sizeHint().height();
    };
    // Must hold before the height is noted, or a provisional measure would be compared with the
    // later one.
    ASSERT_TRUE(fitsItsFigures());
    const int before = content->height();

    // From the pixel style with very large text to the clean style at normal size, so the figures
    // need less room and a card that kept its old measure would stay too tall.
    scope.setTheme(lightTheme);
    EXPECT_TRUE(fitsItsFigures());
    EXPECT_LT(content->height(), before);
}

} // namespace
