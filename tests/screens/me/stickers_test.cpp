// The sticker book, the sticker detail sheet, the chip picker and the progress bar: their rules,
// and the looks the detail sheet sends to the fake service.

#include "stickers_fixture.h"

#include "core/json_store.h"
#include "screens/me/flow_chips.h"
#include "screens/me/progress_bar.h"
#include "screens/me/sticker_book_view.h"
#include "screens/me/sticker_detail_sheet.h"
#include "screens/me/sticker_filter.h"
#include "screens/me/unseen_dot.h"
#include "ui/controls.h"
#include "ui/kit/press_button.h"
#include "ui/kit/sheet.h"
#include "ui/kit/themed_label.h"
#include "ui/theme_scope.h"

#include <QApplication>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

using namespace testing_me;
using me::StickerFilter;

const ui::Theme lightTheme(core::BoardStyle::clean, ui::Tone::light, core::Tint::ocean);

// Reduced to plain ids, two lists compare in one expectation that checks members, count and order
// together.
QStringList ids(const QList<core::Sticker> &stickers)
{
    QStringList out;
    for (const core::Sticker &sticker : stickers)
        out.append(sticker.id);
    return out;
}

// Read from the catalogue at run time, so expectations follow its content and order. Callers that
// index [1] need at least two holo stickers in it.
QStringList holoIds()
{
    QStringList out;
    for (const core::Sticker &sticker : core::StickerCatalog::all())
        if (sticker.rarity == core::Sticker::Rarity::holo)
            out.append(sticker.id);
    return out;
}

QStringList allIds()
{
    return ids(core::StickerCatalog::all());
}

// Parsing a raw value gives an optional: the text of a filter leads back to that filter, and
// anything else gives nullopt.
TEST(StickerFilterRules, RawValuesAreExactAndFiltersKeepCatalogueOrder)
{
    for (const StickerFilter filter : me::allStickerFilters())
        EXPECT_EQ(me::stickerFilterFromRawValue(me::rawValue(filter)), filter);
    // The enumerator is spelled all, yet that text is not its raw value, and a trailing blank is
    // not trimmed away.
    EXPECT_EQ(me::stickerFilterFromRawValue(u"all"), std::nullopt);
    EXPECT_EQ(me::stickerFilterFromRawValue(u"Holo "), std::nullopt);
    EXPECT_EQ(core::AvatarFrame::fromRawValue(u"Gold"), std::nullopt);

    // A hash set has no order of its own, so the order expected below can come only from the
    // catalogue. Three owned out of 32 leave 29 locked, which holds only while the second holo
    // sticker is neither pencil nor grid.
    const QSet<QString> owned { QStringLiteral("grid"), QStringLiteral("pencil"), holoIds()[1] };
    const auto owns = [&owned](const QString &id) { return owned.contains(id); };
    EXPECT_EQ(me::visibleStickers(StickerFilter::all, owns).size(), 32);
    // Catalogue order, whatever order ownership came in.
    EXPECT_EQ(ids(me::visibleStickers(StickerFilter::unlocked, owns)),
        (QStringList { QStringLiteral("pencil"), QStringLiteral("grid"), holoIds()[1] }));
    EXPECT_EQ(me::visibleStickers(StickerFilter::locked, owns).size(), 29);
    // Owned and unowned holo stickers together.
    EXPECT_EQ(ids(me::visibleStickers(StickerFilter::holo, owns)), holoIds());
}

// One width and the column count expected for it. GoogleTest finds PrintTo by argument-dependent
// lookup and prints the case by its name instead of dumping its bytes.
struct ColumnCase
{
    const char *name;
    double width;
    int columns;
    friend void PrintTo(const ColumnCase &c, std::ostream *out) { *out << c.name; }
};

class AdaptiveColumns : public testing::TestWithParam<ColumnCase>
{
};

// Two columns need 110 + 8 + 110 = 228 points, so 227 still gives one. At 600, five take 5 * 110 +
// 4 * 8 = 582 and a sixth would need 700. Widths below a single column, zero included, still give
// one, so a caller can divide by the result.
TEST_P(AdaptiveColumns, FitAsMany110PointColumnsAsTheWidthHolds)
{
    EXPECT_EQ(me::adaptiveColumns(GetParam().width), GetParam().columns);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Widths, AdaptiveColumns,
    testing::Values(ColumnCase { "zero", 0, 1 }, ColumnCase { "narrower_than_one", 60, 1 },
        ColumnCase { "one", 110, 1 }, ColumnCase { "just_short_of_two", 227, 1 },
        ColumnCase { "two", 228, 2 }, ColumnCase { "five", 600, 5 }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FlowChipsLayout, OneLineWhileTheChipsFitThenTheGridInTheSameOrder)
{
    // No chips means no frames and no height, with no stray gap or empty line left over.
    EXPECT_TRUE(me::layoutChips({}, 300).frames.isEmpty());
    EXPECT_EQ(me::layoutChips({}, 300).height, 0);

    // Each chip starts 8 points after the end of the one before: 0, then 80 + 8 = 88, then 188 + 8
    // = 196. The last ends at exactly 256, so a width equal to the sum still counts as fitting.
    const QList<QSizeF> three { { 80, 34 }, { 100, 34 }, { 60, 34 } };
    // 80 + 8 + 100 + 8 + 60 = 256.
    const me::ChipsLayout row = me::layoutChips(three, 256);
    ASSERT_TRUE(row.oneRow);
    EXPECT_EQ(
        row.frames, (QList<QRectF> { { 0, 0, 80, 34 }, { 88, 0, 100, 34 }, { 196, 0, 60, 34 } }));
    EXPECT_EQ(row.height, 34);

    // One point short: the grid of two 124-point columns, chips centred in their cells.
    const me::ChipsLayout grid = me::layoutChips(three, 255);
    ASSERT_FALSE(grid.oneRow);
    EXPECT_EQ(grid.columns, 2);
    // Each cell is (255 - 8) / 2 = 123.5 wide. The first chip is inset by (123.5 - 80) / 2 =
    // 21.75, the second starts at 131.5 + 11.75 = 143.25, and the third wraps to y = 34 + 8 = 42,
    // which makes the height 42 + 34 = 76.
    const double cell = (255 - 8) / 2.0;
    EXPECT_EQ(grid.frames[0], QRectF((cell - 80) / 2, 0, 80, 34));
    EXPECT_EQ(grid.frames[1], QRectF(cell + 8 + (cell - 100) / 2, 0, 100, 34));
    EXPECT_EQ(grid.frames[2], QRectF((cell - 60) / 2, 42, 60, 34));
    EXPECT_EQ(grid.height, 76);

    // A chip wider than its column is held to the column.
    const me::ChipsLayout narrow = me::layoutChips({ { 200, 34 }, { 20, 34 } }, 150);
    // In one line these chips would need 200 + 8 + 20 = 228, so 150 forces the grid. A frame of
    // 150 shows a single column across the full width, with the 200-point chip cut down to it.
    EXPECT_EQ(narrow.frames[0].width(), 150);
}

// A click only calls the callback with the chip's id. The checked state moves when the caller
// answers with setSelected, so a caller that ignores the callback leaves the chips as they were.
TEST(FlowChipsWidget, ReportsTapsAndLeavesTheSelectionToItsCaller)
{
    ui::ThemeScope scope(lightTheme);
    QStringList chosen;
    auto *chips = new me::FlowChips({ { QStringLiteral("none"), QStringLiteral("None") },
                                        { QStringLiteral("owl"), QStringLiteral("Night Owl") } },
        QStringLiteral("missing"), [&chosen](const QString &id) { chosen.append(id); });
    scope.setContent(chips);
    scope.resize(400, 100);
    scope.show();
    QApplication::processEvents();
    ASSERT_EQ(chips->chips().size(), 2);
    for (ui::PressButton *chip : chips->chips())
        EXPECT_FALSE(chip->isChecked()); // an unknown selection selects nothing
    // The same chip is clicked twice to show that repeats are reported too, and that neither click
    // checks it.
    chips->chips()[1]->click();
    chips->chips()[1]->click();
    EXPECT_EQ(chosen, (QStringList { QStringLiteral("owl"), QStringLiteral("owl") }));
    EXPECT_FALSE(chips->chips()[1]->isChecked());
    chips->setSelected(QStringLiteral("owl"));
    EXPECT_TRUE(chips->chips()[1]->isChecked());
    EXPECT_TRUE(chips->layoutAt(400).oneRow);
}

// The result is optional: no value means nothing is to be drawn, so it must be tested before it is
// dereferenced.
TEST(ProgressBarFill, IsSafeForEveryFraction)
{
    const QRectF narrow(0, 0, 4, 6);
    // A hundredth of 4 points is 0.04, yet the fill is 4 wide: tiny fractions are widened to a
    // minimum, and that minimum is itself held to the width of the bar.
    EXPECT_EQ(me::progressFill(narrow, 0.01)->width(), 4); // never wider than the bar
    EXPECT_FALSE(me::progressFill(narrow, -std::numeric_limits<double>::infinity()));
    EXPECT_EQ(
        me::progressFill(QRectF(0, 0, 200, 6), std::numeric_limits<double>::infinity())->width(),
        200);
}

// fraction() is the target and changes at once; shownFraction() is what is drawn and may lag
// behind while it eases. The steps build on each other, since each jump or ease starts from the
// value the step before left.
TEST(ProgressBarWidget, EasesToANewFractionOnScreenAndJumpsOtherwise)
{
    ui::ThemeScope scope(lightTheme);
    auto *bar = new me::ProgressBar(0.2, 6);
    bar->setFraction(0.4); // not on screen yet
    EXPECT_EQ(bar->shownFraction(), 0.4);
    scope.setContent(bar);
    scope.resize(200, 6);
    scope.show();
    bar->setFraction(0.9);
    EXPECT_EQ(bar->fraction(), 0.9);
    EXPECT_LT(bar->shownFraction(), 0.9);
    EXPECT_EVENTUALLY(bar->shownFraction() == 0.9);
    // NaN compares unequal to everything, itself included, hence isnan instead of EXPECT_EQ. The
    // widget passes on NaN and 1.5 unchanged; holding the fill inside the bar is left to
    // progressFill.
    bar->setFraction(std::nan(""));
    EXPECT_TRUE(std::isnan(bar->shownFraction()));
    bar->setFraction(1.5);
    EXPECT_EQ(bar->shownFraction(), 1.5); // from a NaN there is nothing to ease from
    // The bar is on screen and shows a finite 1.5, so it would ease here; reduced motion alone
    // accounts for the jump.
    scope.setReduceMotion(true);
    bar->setFraction(0.1);
    EXPECT_EQ(bar->shownFraction(), 0.1);
}

// The showcase holds at most three ids, oldest first. With a, b, c full, adding d drops a from the
// front and gives b, c, d. Toggling an id already there removes it and keeps the order of the
// rest.
TEST(ShowcaseToggle, AddsAtTheEndDropsTheOldestAndRemoves)
{
    const QString a = QStringLiteral("a"), b = QStringLiteral("b"), c = QStringLiteral("c"),
                  d = QStringLiteral("d");
    EXPECT_EQ(me::toggledShowcase({ a, b, c }, d), (QStringList { b, c, d }));
    EXPECT_EQ(me::toggledShowcase({ a, b, c }, b), (QStringList { a, c }));
    EXPECT_EQ(me::toggledShowcase({ a }, a), QStringList {});
    EXPECT_EQ(me::toggledShowcase({}, a), QStringList { a });
}

using StickerDetailTest = StickersTest;

// The state is worked out from sticker, profile, equip flag, motion and locale without building a
// sheet. It is a snapshot, so of() is called again after each change to the profile. The locale is
// passed wherever a date could be written, to keep the text independent of the machine. The height
// is 320 without the action buttons and 390 with them.
TEST_F(StickerDetailTest, StateFollowsOwnershipRarityDateAndEquipping)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const ui::FilmMotion clock = ui::FilmMotion::clock; // a desktop without a motion sensor
    const core::Sticker holo = sticker("trophy-holo");
    const core::Sticker starter = sticker("pencil");

    // Not owned: locked, badge, no status, no buttons.
    me::StickerDetailState locked = me::StickerDetailState::of(holo, profile, true, clock, english);
    EXPECT_FALSE(locked.owned);
    EXPECT_EQ(locked.title, QStringLiteral("Locked"));
    EXPECT_EQ(locked.badge, QStringLiteral("HOLO"));
    EXPECT_EQ(locked.status, QString());
    EXPECT_FALSE(locked.showsActions);
    EXPECT_EQ(locked.height, 320);

    // Another player's holo sticker, not owned here: drawn as owned with the line that names
    // what turns its foil on this machine, and none where nothing does.
    const me::StickerDetailState theirs
        = me::StickerDetailState::of(holo, profile, false, clock, english);
    EXPECT_TRUE(theirs.owned);
    EXPECT_EQ(theirs.title, holo.name);
    EXPECT_EQ(theirs.status, QStringLiteral("The foil turns with time — watch it catch the light"));
    EXPECT_FALSE(theirs.statusInAccent);
    EXPECT_FALSE(theirs.showsActions);
    EXPECT_EQ(theirs.height, 320);
    EXPECT_EQ(me::StickerDetailState::of(holo, profile, false, ui::FilmMotion::tilt).status,
        QStringLiteral("Tilt your device to catch the foil"));
    EXPECT_EQ(
        me::StickerDetailState::of(holo, profile, false, ui::FilmMotion::still).status, QString());

    // A starter: no date line, both buttons, and it is the avatar of the default look.
    const me::StickerDetailState pencil
        = me::StickerDetailState::of(starter, profile, true, clock, english);
    EXPECT_EQ(pencil.badge, QStringLiteral("COMMON"));
    EXPECT_EQ(pencil.status, QString());
    EXPECT_TRUE(pencil.showsActions);
    EXPECT_TRUE(pencil.isCurrentAvatar);
    EXPECT_EQ(pencil.height, 390);

    // Owned holo with a real date: the date line wins over the foil line, here and read-only.
    QTemporaryDir grantedDir;
    // A chosen unlock date is planted by writing the saved profile to disk first; the store built
    // afterwards on the same folder reads it. Noon UTC is still 5 March in zones from UTC-12 to
    // just short of UTC+12.
    core::ProfileSaved saved;
    saved.stickers.insert(holo.id, QDateTime(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC));
    core::JSONStore<core::ProfileSaved>(
        QStringLiteral("tavo"), QStringLiteral("profile"), grantedDir.path())
        .save(saved);
    core::ProfileStore granted(grantedDir.path());
    // All four pairings of equip flag and motion must give the same line, since either motion
    // would otherwise bring its own foil text.
    for (const bool allowEquip : { true, false })
        for (const ui::FilmMotion motion : { ui::FilmMotion::tilt, ui::FilmMotion::clock }) {
            const me::StickerDetailState owned
                = me::StickerDetailState::of(holo, granted, allowEquip, motion, english);
            EXPECT_EQ(owned.status, QStringLiteral("Unlocked Mar 5, 2026"));
            EXPECT_TRUE(owned.statusInAccent);
        }

    // While a photo is the avatar, no sticker is.
    profile.update([](core::ProfileLook &look) { look.avatarImageVersion = QStringLiteral("2"); });
    // Two things can each mark a photo as the avatar: a version in the look and image data kept
    // locally. The version is cleared before the data is saved, so the second check rests on the
    // local data alone.
    EXPECT_FALSE(me::StickerDetailState::of(starter, profile, true, clock).isCurrentAvatar);
    profile.update([](core::ProfileLook &look) { look.avatarImageVersion.reset(); });
    profile.saveLocalAvatar(QByteArray("jpeg"));
    EXPECT_FALSE(me::StickerDetailState::of(starter, profile, true, clock).isCurrentAvatar);
}

// Photo data is set up locally and a photo version in the look, so the action has both to clear as
// well as a sticker to set.
TEST_F(StickerDetailTest, AvatarActionSignedInDeletesTheServicePhotoThenSendsTheLook)
{
    signIn(QStringLiteral("ann"), QStringLiteral("4"));
    profile.saveLocalAvatar(QByteArray("jpeg"));
    profile.update([](core::ProfileLook &look) { look.avatarImageVersion = QStringLiteral("4"); });
    me::StickerDetailSheet sheet(sticker("grid"), profile, account, true);
    EXPECT_EQ(sheet.avatarButtonText(), QStringLiteral("Use as avatar"));
    // Counted after signing in, so requests made by that do not enter the comparison.
    const qsizetype before = service.requests().size();

    // The click runs its handler before it returns. The checks that follow pass without the event
    // loop turning, so they cannot depend on an answer from the service.
    sheet.avatarButton()->click();
    // The local change comes first and at once.
    EXPECT_EQ(profile.localAvatarData(), std::nullopt);
    EXPECT_EQ(profile.look().avatarSticker, QStringLiteral("grid"));
    EXPECT_EQ(profile.look().avatarImageVersion, std::nullopt);
    EXPECT_EQ(sheet.avatarButtonText(), QStringLiteral("Avatar"));
    EXPECT_FALSE(sheet.avatarButton()->isEnabled());

    ASSERT_TRUE(waitForRequests(before + 2));
    // The order matters as well as the content: the photo is deleted before the look naming the
    // sticker is sent.
    EXPECT_EQ(requestsSince(before),
        (QStringList { QStringLiteral("DELETE me/avatar"), QStringLiteral("PATCH me/profile") }));
    EXPECT_EQ(service.profile(QStringLiteral("ann"))
                  .value(QStringLiteral("avatar"))
                  .toObject()
                  .value(QStringLiteral("sticker"))
                  .toString(),
        QStringLiteral("grid"));
}

TEST_F(StickerDetailTest, AvatarActionWithoutAServicePhotoOnlySendsTheLook)
{
    signIn();
    const qsizetype before = service.requests().size();
    // The sheet is a temporary and is gone at the end of this statement, so the request has to
    // come from a sync that outlives it. The wait also lasts until the syncs have ended, so a
    // stray DELETE would show up in the list below.
    me::StickerDetailSheet(sticker("spark"), profile, account, true).useAsAvatar();
    ASSERT_TRUE(waitForRequests(before + 1));
    EXPECT_EQ(requestsSince(before), QStringList { QStringLiteral("PATCH me/profile") });
}

TEST_F(StickerDetailTest, SignedOutBothActionsStayOnThisDevice)
{
    const qsizetype before = service.requests().size();
    {
        me::StickerDetailSheet sheet(sticker("grid"), profile, account, true);
        sheet.useAsAvatar();
        sheet.toggleShowcase();
        EXPECT_EQ(sheet.showcaseButtonText(), QStringLiteral("In showcase"));
    }
    // Checked without waiting: a sync still pending here would fail the test.
    EXPECT_EQ(me::lookSyncsRunning(), 0); // signed out, they end at once
    EXPECT_EQ(profile.look().avatarSticker, QStringLiteral("grid"));
    EXPECT_EQ(profile.look().showcase, QStringList { QStringLiteral("grid") });
    EXPECT_EQ(requestsSince(before), QStringList {});
}

TEST_F(StickerDetailTest, AFailedSyncKeepsTheLocalChangeSilently)
{
    signIn();
    // The fault answers PATCH requests with a 500, so the look reaches the service but is refused.
    fake::Fault refuse;
    refuse.kind = fake::Fault::Kind::respond;
    refuse.response
        = { 500, R"({"error":{"code":"server_error","message":"down"}})", "application/json", {} };
    refuse.method = "PATCH";
    service.inject(refuse);
    const qsizetype before = service.requests().size();
    // Held by pointer so that the sheet can be destroyed while its sync is still under way.
    auto sheet = std::make_unique<me::StickerDetailSheet>(sticker("spark"), profile, account, true);
    sheet->toggleShowcase();
    sheet.reset(); // closing the sheet does not stop the sync
    ASSERT_TRUE(waitForRequests(before + 1));
    EXPECT_EQ(profile.look().showcase, QStringList { QStringLiteral("spark") });
    // A server error must not be taken for a lost session, nor undo the showcase change.
    EXPECT_TRUE(account.isSignedIn());
    // A second toggle takes it out again, sent as its own look.
    me::StickerDetailSheet(sticker("spark"), profile, account, true).toggleShowcase();
    // Still measured from the first count: one request for the refused look and one for this
    // toggle.
    ASSERT_TRUE(waitForRequests(before + 2));
    EXPECT_EQ(profile.look().showcase, QStringList {});
}

class StickerBookTest : public StickerBookFixture
{
protected:
    me::StickerBookView *show() { return showBook(576); }
};

// The three starters are owned without any unlock, so the fraction is 3 / 32 = 0.09375. Stickers
// not owned still get a cell, with a question mark in place of the name.
TEST_F(StickerBookTest, AFreshProfileCountsTheStartersAndShowsTheWholeCatalogue)
{
    show();
    EXPECT_EQ(book->collectedLine(), QStringLiteral("3 of 32 collected"));
    EXPECT_EQ(book->holoLine(),
        QStringLiteral("0/") + QString::number(holoIds().size()) + QStringLiteral(" holo"));
    EXPECT_DOUBLE_EQ(book->fraction(), 3.0 / 32);
    ASSERT_EQ(book->cells().size(), 32);
    EXPECT_EQ(cell(QStringLiteral("pencil"))->caption(), QStringLiteral("Pencil"));
    EXPECT_EQ(cell(QStringLiteral("trophy-holo"))->caption(), QStringLiteral("?"));
    EXPECT_EQ(book->emptyLine(), QString());

    book->setFilter(StickerFilter::unlocked);
    EXPECT_EQ(book->cells().size(), 3);
    book->setFilter(StickerFilter::holo);
    EXPECT_EQ(book->cells().size(), holoIds().size());
}

TEST_F(StickerBookTest, EmptyResultsSayWhy)
{
    show();
    profile.unlock(allIds(), {});
    book->setFilter(StickerFilter::locked);
    EXPECT_TRUE(book->cells().isEmpty());
    EXPECT_EQ(book->emptyLine(), QStringLiteral("You’ve collected every sticker!"));
    // An id the catalogue no longer knows still counts, and overfills nothing.
    core::ProfileSaved saved;
    // This copy is never saved; only its size is used. All 32 plus the unknown id make 33, and 33
    // / 32 is just above 1, so collectedFraction does not clamp and whatever draws the value must.
    saved.stickers = profile.stickers();
    saved.stickers.insert(QStringLiteral("retired"), QDateTime::currentDateTimeUtc());
    EXPECT_EQ(me::collectedFraction(saved.stickers.size(), 32), 33.0 / 32);
    EXPECT_EQ(me::emptyGridText(StickerFilter::holo), QStringLiteral("None here yet."));
    // An empty catalogue gives 0 instead of a division by zero.
    EXPECT_EQ(me::collectedFraction(3, 0), 0);
}

// The sticker is unlocked before the book is shown, so its dot is there from the start. The
// starters do not count as unseen, which is why one id is expected.
TEST_F(StickerBookTest, UnseenDotsStayWhileBrowsingAndGoWhenThePageIsLeft)
{
    profile.unlock({ QStringLiteral("trophy-holo") }, {});
    show();
    EXPECT_TRUE(me::UnseenDot::isOn(cell(QStringLiteral("trophy-holo"))));
    EXPECT_FALSE(me::UnseenDot::isOn(cell(QStringLiteral("pencil"))));
    book->setFilter(StickerFilter::holo);
    EXPECT_TRUE(me::UnseenDot::isOn(cell(QStringLiteral("trophy-holo"))));
    EXPECT_EQ(profile.unseen().size(), 1);

    // Hiding the page is what marks stickers as seen. Changing the filter must not do so, or the
    // dots would vanish while the player is still looking.
    book->hide();
    EXPECT_TRUE(profile.unseen().isEmpty());
    book->show();
    EXPECT_FALSE(me::UnseenDot::isOn(cell(QStringLiteral("trophy-holo"))));
}

TEST_F(StickerBookTest, EveryCellOpensItsDetailSheetWithTheEquipActions)
{
    show();
    cell(QStringLiteral("trophy-holo"))->click(); // locked ones too
    ASSERT_NE(book->sheet(), nullptr);
    // The cast gives null when the sheet holds some other widget, so it is asserted before use.
    auto *detail = qobject_cast<me::StickerDetailSheet *>(book->sheet()->content());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->sticker().id, QStringLiteral("trophy-holo"));
    EXPECT_EQ(detail->titleLabel()->text(), QStringLiteral("Locked"));

    // Clicked while the first sheet is still open. The content is fetched again because the
    // earlier pointer belongs to the sheet of the previous sticker.
    cell(QStringLiteral("grid"))->click();
    detail = qobject_cast<me::StickerDetailSheet *>(book->sheet()->content());
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(detail->state().showsActions);
    // The panel takes the height the state gives for a sticker with action buttons.
    EXPECT_EQ(book->sheet()->panelGeometry().height(), 390);

    // Closing the sheet from its own side must also clear the book's selection, or the two would
    // disagree.
    book->sheet()->close();
    EXPECT_EQ(book->selected(), std::nullopt);
}

} // namespace
