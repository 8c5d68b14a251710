// The sticker book and its detail sheet as a player uses them: the filter's segments clicked, a
// cell clicked open, the detail sheet's two buttons clicked with what the profile holds and what
// the service receives, their silent failures, and the open page and sheet following a sticker
// won or a look changed elsewhere.

#include "render_looks.h"
#include "stickers_fixture.h"

#include "screens/me/sticker_book_view.h"
#include "screens/me/sticker_detail_sheet.h"
#include "screens/me/unseen_dot.h"
#include "ui/kit/press_button.h"
#include "ui/kit/segmented_control.h"
#include "ui/kit/sheet.h"
#include "ui/kit/themed_label.h"
#include "ui/theme_scope.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

namespace {

using namespace testing_me;
using me::StickerFilter;

// The middle of segment index of control.
QPoint segmentCentre(const ui::SegmentedControl *control, int index)
{
    // A scan along the control's middle row asks segmentAt about each x and keeps the first and
    // last hit, so the point follows the real layout, whatever the segments' widths. A segment
    // covering x = 100 to 179 gives 139. If no x belongs to index, both ends stay -1 and so does
    // the returned x, which lies outside the control.
    const int y = control->height() / 2;
    int first = -1;
    int last = -1;
    for (int x = 0; x < control->width(); ++x) {
        if (control->segmentAt(QPointF(x, y)) != index)
            continue;
        if (first < 0)
            first = x;
        last = x;
    }
    return QPoint((first + last) / 2, y);
}

// Counted from the catalogue by adding each comparison as 0 or 1, so the expected holo totals
// below move with the catalogue, while the totals of 32 are written out by hand.
int holoCount()
{
    int count = 0;
    for (const core::Sticker &sticker : core::StickerCatalog::all())
        count += sticker.rarity == core::Sticker::Rarity::holo;
    return count;
}

// The parameterized suites below derive from this class too, so a change to a helper here reaches
// all of them.
class StickerActions : public StickerBookFixture
{
protected:
    // Clicks the book's cell of id and returns the detail sheet it opened.
    me::StickerDetailSheet *openDetail(const QString &id)
    {
        // Without a cell there is nothing to click; the null goes back to the test, whose
        // ASSERT_NE then stops it before the pointer is used.
        me::StickerCell *shown = cell(id);
        if (!shown)
            return nullptr;
        QTest::mouseClick(shown, Qt::LeftButton);
        // No open sheet and a sheet with some other content both come back as null, because
        // qobject_cast gives null for a different type.
        return book->sheet() ? qobject_cast<me::StickerDetailSheet *>(book->sheet()->content())
                             : nullptr;
    }
    // The showcase lists the service received in PATCH me/profile from index from on.
    QList<QJsonValue> sentShowcases(qsizetype from) const
    {
        // Requests keep their order of arrival. A PATCH whose body has no showcase still takes a
        // place, as an undefined value, so it cannot pass for one that sent an empty list.
        QList<QJsonValue> sent;
        for (qsizetype i = from; i < service.requests().size(); ++i)
            if (service.requests()[i].method == "PATCH")
                sent.append(service.requests()[i].json().toObject().value(u"showcase"));
        return sent;
    }
    void pin(const QStringList &showcase)
    {
        // The whole list is replaced straight in the profile, without the sheet's button, so a
        // test can start from any showcase it needs.
        profile.update([&showcase](core::ProfileLook &look) { look.showcase = showcase; });
    }
};

struct FilterCase
{
    const char *name;
    StickerFilter filter;
    // The count expected once trophy-holo is unlocked on top of the stickers the fixture starts
    // with.
    qsizetype cells;
    friend void PrintTo(const FilterCase &c, std::ostream *out) { *out << c.name; }
};

class StickerBookFilter : public StickerActions, public testing::WithParamInterface<FilterCase>
{
};

TEST_P(StickerBookFilter, ItsSegmentShowsWhatItKeeps)
{
    // The fixture starts with three stickers owned, so this one makes 4 unlocked and leaves 28 of
    // the 32 locked. It is also the one holo sticker owned.
    profile.unlock({ QStringLiteral("trophy-holo") }, {});
    showBook();
    ui::SegmentedControl *control = book->filterControl();
    // The position in allStickerFilters doubles as the segment's index, so the control has to show
    // its segments in that order. The detour goes through segment 2, or through 1 when 2 itself is
    // under test: 0, 1 and 3 start from 2, and 2 starts from 1.
    const int index = int(me::allStickerFilters().indexOf(GetParam().filter));
    // From another segment, so that every click is a change.
    const int other = index == 2 ? 1 : 2;
    QTest::mouseClick(control, Qt::LeftButton, {}, segmentCentre(control, other));
    // The book opens on the all filter, so without this check the "All" case would pass even if
    // neither click did anything.
    ASSERT_EQ(book->filter(), me::allStickerFilters()[other]);

    QTest::mouseClick(control, Qt::LeftButton, {}, segmentCentre(control, index));
    EXPECT_EQ(book->filter(), GetParam().filter);
    // The book's filter and the control's own index are separate states; both have to follow the
    // click.
    EXPECT_EQ(control->currentIndex(), index);
    EXPECT_EQ(book->cells().size(), GetParam().cells);
    // The counts do not follow the filter.
    EXPECT_EQ(book->collectedLine(), QStringLiteral("4 of 32 collected"));
}

// Unlocked and locked split the catalogue, 4 + 28 = 32, while holo cuts across both. These values
// are computed when the tests are registered, before any fixture exists, so they can use the
// static catalogue but not the profile.
INSTANTIATE_TEST_SUITE_P(StickerActions, StickerBookFilter,
    testing::Values(FilterCase { "All", StickerFilter::all, 32 },
        FilterCase { "Unlocked", StickerFilter::unlocked, 4 },
        FilterCase { "Locked", StickerFilter::locked, 28 },
        FilterCase { "Holo", StickerFilter::holo, holoCount() }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(StickerActions, TheFilterStepsWithTheArrowKeysAndStopsAtItsEnds)
{
    profile.unlock({ QStringLiteral("trophy-holo") }, {});
    showBook();
    // A widget gets the keyboard focus only in an active window, so the activation is awaited
    // before setFocus.
    scope.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&scope, tavo_test::waitTimeoutMs));
    ui::SegmentedControl *control = book->filterControl();
    control->setFocus();
    ASSERT_EQ(book->filter(), StickerFilter::all);
    QTest::keyClick(control, Qt::Key_Left); // already the first
    EXPECT_EQ(book->filter(), StickerFilter::all);
    // Four presses of Right over four segments: from index 0 they lead to 1, 2, 3 and 3 again, so
    // a control that wrapped round to the first segment would fail on the last step.
    const QList<std::pair<StickerFilter, qsizetype>> steps { { StickerFilter::unlocked, 4 },
        { StickerFilter::locked, 28 }, { StickerFilter::holo, holoCount() },
        { StickerFilter::holo, holoCount() } }; // the last stays
    for (const auto &[filter, cells] : steps) {
        QTest::keyClick(control, Qt::Key_Right);
        EXPECT_EQ(book->filter(), filter);
        EXPECT_EQ(book->cells().size(), cells);
    }
    // One Left is enough to go from 3 to 2, which shows that the surplus Right was not remembered
    // as a step past the end.
    QTest::keyClick(control, Qt::Key_Left);
    EXPECT_EQ(book->filter(), StickerFilter::locked);
    EXPECT_EQ(control->currentIndex(), 2);
}

TEST_F(StickerActions, TheOpenBookShowsAStickerWonMeanwhile)
{
    showBook();
    // Under this filter a newly won sticker has to add a cell, 3 becoming 4; under the all filter
    // the count would be 32 before and after and prove nothing.
    book->setFilter(StickerFilter::unlocked);
    ASSERT_EQ(book->cells().size(), 3);
    // Won in a game while the page is on screen.
    profile.unlock({ QStringLiteral("trophy-holo") }, {});
    // Nothing waits between the unlock and these checks, so the book has to be up to date by the
    // time unlock returns.
    EXPECT_EQ(book->collectedLine(), QStringLiteral("4 of 32 collected"));
    // The 1 is trophy-holo itself: none of the three stickers owned at the start is holo.
    EXPECT_EQ(book->holoLine(),
        QStringLiteral("1/") + QString::number(holoCount()) + QStringLiteral(" holo"));
    EXPECT_DOUBLE_EQ(book->fraction(), 4.0 / 32);
    ASSERT_EQ(book->cells().size(), 4);
    // An ASSERT, because the lines after it use the cell without checking it again.
    ASSERT_NE(cell(QStringLiteral("trophy-holo")), nullptr);
    EXPECT_TRUE(cell(QStringLiteral("trophy-holo"))->isOwned());
    EXPECT_NE(cell(QStringLiteral("trophy-holo"))->caption(), QStringLiteral("?"));
    EXPECT_TRUE(me::UnseenDot::isOn(cell(QStringLiteral("trophy-holo"))));
}

TEST_F(StickerActions, TheShowcaseButtonPinsAndUnpinsEachTimeItIsPressed)
{
    signIn();
    showBook();
    me::StickerDetailSheet *detail = openDetail(QStringLiteral("spark"));
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->showcaseButtonText(), QStringLiteral("Showcase"));
    // Taken after signing in and opening the sheet, so that only requests made after this point
    // are counted.
    const qsizetype before = service.requests().size();

    QTest::mouseClick(detail->showcaseButton(), Qt::LeftButton);
    // The local look and the button's text are read before any wait for the service, so neither
    // may depend on its answer.
    EXPECT_EQ(profile.look().showcase, QStringList { QStringLiteral("spark") });
    EXPECT_EQ(detail->showcaseButtonText(), QStringLiteral("In showcase"));
    // The first PATCH has to arrive before the second press; this fixes the order of the two
    // bodies compared at the end.
    ASSERT_TRUE(waitForRequests(before + 1));
    QTest::mouseClick(detail->showcaseButton(), Qt::LeftButton);
    EXPECT_EQ(profile.look().showcase, QStringList {});
    EXPECT_EQ(detail->showcaseButtonText(), QStringLiteral("Showcase"));
    ASSERT_TRUE(waitForRequests(before + 2));

    EXPECT_EQ(requestsSince(before),
        (QStringList { QStringLiteral("PATCH me/profile"), QStringLiteral("PATCH me/profile") }));
    // Unpinning the last sticker has to send an empty array. Leaving the key out would give an
    // undefined value here and fail the comparison.
    EXPECT_EQ(sentShowcases(before),
        (QList<QJsonValue> { QJsonArray { QStringLiteral("spark") }, QJsonArray {} }));
    EXPECT_EQ(book->sheet()->content(), detail); // the sheet stays open
}

// The detail sheet's showcase takes a third sticker as it is, and makes room for a fourth by
// dropping the oldest.
struct ShowcaseEdge
{
    const char *name;
    // Order matters in both lists: the oldest sticker comes first and the newest last.
    QStringList held;
    QStringList after;
    friend void PrintTo(const ShowcaseEdge &edge, std::ostream *out) { *out << edge.name; }
};

class DetailShowcaseEdge : public StickerActions, public testing::WithParamInterface<ShowcaseEdge>
{
};

TEST_P(DetailShowcaseEdge, TheButtonKeepsAtMostThree)
{
    signIn();
    // Unlocked before the book opens, so that the sheet for star comes up in its owned form and
    // not as a locked sticker.
    profile.unlock({ QStringLiteral("star"), QStringLiteral("trophy-holo") }, {});
    // The held list has to be in place before the press, since the button works out the new
    // showcase from it.
    pin(GetParam().held);
    showBook();
    me::StickerDetailSheet *detail = openDetail(QStringLiteral("star"));
    ASSERT_NE(detail, nullptr);
    const qsizetype before = service.requests().size();
    QTest::mouseClick(detail->showcaseButton(), Qt::LeftButton);
    EXPECT_EQ(profile.look().showcase, GetParam().after);
    ASSERT_TRUE(waitForRequests(before + 1));
    // The service gets the complete new list in a single PATCH, not just the sticker added or
    // dropped.
    EXPECT_EQ(
        sentShowcases(before), QList<QJsonValue> { QJsonArray::fromStringList(GetParam().after) });
}

// In the first case two held stickers plus star make three and all stay. In the second, three plus
// star would make four, so pencil at the front goes, the other two move up and star is appended.
INSTANTIATE_TEST_SUITE_P(StickerActions, DetailShowcaseEdge,
    testing::Values(
        ShowcaseEdge { "third", { QStringLiteral("pencil"), QStringLiteral("trophy-holo") },
            { QStringLiteral("pencil"), QStringLiteral("trophy-holo"), QStringLiteral("star") } },
        ShowcaseEdge { "fourth_drops_the_oldest",
            { QStringLiteral("pencil"), QStringLiteral("trophy-holo"), QStringLiteral("grid") },
            { QStringLiteral("trophy-holo"), QStringLiteral("grid"), QStringLiteral("star") } }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(StickerActions, TheAvatarButtonMakesTheStickerTheAvatarHereAndThere)
{
    signIn();
    showBook();
    me::StickerDetailSheet *detail = openDetail(QStringLiteral("spark"));
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(detail->avatarButton()->isEnabled());
    const qsizetype before = service.requests().size();
    QTest::mouseClick(detail->avatarButton(), Qt::LeftButton);
    EXPECT_EQ(profile.look().avatarSticker, QStringLiteral("spark"));
    EXPECT_EQ(detail->avatarButtonText(), QStringLiteral("Avatar"));
    EXPECT_FALSE(detail->avatarButton()->isEnabled());
    ASSERT_TRUE(waitForRequests(before + 1));
    EXPECT_EQ(requestsSince(before), QStringList { QStringLiteral("PATCH me/profile") });
    // Index before is the first request after the baseline, which is the PATCH checked just above.
    EXPECT_EQ(service.requests()[before].json()[u"avatar"][u"sticker"].toString(),
        QStringLiteral("spark"));
    // Pressing the disabled button again sends nothing.
    QTest::mouseClick(detail->avatarButton(), Qt::LeftButton);
    // A request that has only just started may not have reached the service yet, so the running
    // syncs are checked as well as the number of requests received.
    EXPECT_EQ(me::lookSyncsRunning(), 0);
    EXPECT_EQ(service.requests().size(), before + 1);
}

// How the detail sheet's sync can fail: either way nothing is said and the local change stands.
struct SyncFailure
{
    const char *name;
    fake::Fault fault;
    friend void PrintTo(const SyncFailure &failure, std::ostream *out) { *out << failure.name; }
};

class DetailSyncFails : public StickerActions, public testing::WithParamInterface<SyncFailure>
{
};

TEST_P(DetailSyncFails, BothButtonsKeepTheirLocalChangeSilently)
{
    signIn();
    showBook();
    me::StickerDetailSheet *detail = openDetail(QStringLiteral("grid"));
    ASSERT_NE(detail, nullptr);
    // A snapshot from before the presses; comparing it again at the end shows that neither failed
    // PATCH changed anything on the service.
    const QJsonObject served = service.profile(QStringLiteral("ann"));
    service.inject(GetParam().fault);
    const qsizetype before = service.requests().size();
    // The presses follow each other without a wait, so the second change is made while the first
    // one's sync may still be under way, and both have to survive.
    QTest::mouseClick(detail->avatarButton(), Qt::LeftButton);
    QTest::mouseClick(detail->showcaseButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForRequests(before + 2));
    EXPECT_EQ(profile.look().avatarSticker, QStringLiteral("grid"));
    EXPECT_EQ(profile.look().showcase, QStringList { QStringLiteral("grid") });
    EXPECT_EQ(detail->avatarButtonText(), QStringLiteral("Avatar"));
    EXPECT_EQ(detail->showcaseButtonText(), QStringLiteral("In showcase"));
    EXPECT_EQ(service.profile(QStringLiteral("ann")), served);
    EXPECT_TRUE(account.isSignedIn());
    EXPECT_EQ(book->sheet()->content(), detail); // still open, with no message
}

// The fault has to last for both buttons: two errors cover one PATCH each, and six drops cover two
// PATCHes of up to three tries. With fewer, a later try could get through and the service's
// profile would no longer match the snapshot.
INSTANTIATE_TEST_SUITE_P(StickerActions, DetailSyncFails,
    testing::Values(
        SyncFailure { "service_error",
            fake::Fault::error(500, QStringLiteral("server_error"), QStringLiteral("down")).times(2) },
        // Every try of both PATCHes is dropped (Qt may send each again).
        SyncFailure { "dropped_connection", fake::Fault::drop().times(6) }),
    [](const auto &info) { return std::string(info.param.name); });

// "Use as avatar" over a photo the service holds: the photo is deleted there first. If that
// fails, nothing is said, the look still goes and this device keeps the sticker.
struct PhotoDeleteCase
{
    const char *name;
    // Empty means that the DELETE succeeds.
    std::optional<fake::Fault> fault;
    std::optional<QString> servedVersion; // the service's photo afterwards
    friend void PrintTo(const PhotoDeleteCase &c, std::ostream *out) { *out << c.name; }
};

class DetailAvatarOverAPhoto : public StickerActions,
                               public testing::WithParamInterface<PhotoDeleteCase>
{
};

TEST_P(DetailAvatarOverAPhoto, DropsThePhotoHereAndSendsTheLook)
{
    // The version given here matches the one put in the local look below, so the device and the
    // service start out with the same photo.
    signIn(QStringLiteral("ann"), QStringLiteral("v3"));
    profile.saveLocalAvatar(QByteArray("jpeg"));
    profile.update([](core::ProfileLook &look) { look.avatarImageVersion = QStringLiteral("v3"); });
    showBook();
    me::StickerDetailSheet *detail = openDetail(QStringLiteral("grid"));
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(detail->avatarButton()->isVisible());
    // The fault is tied to the DELETE alone. The PATCH that follows must get through, or the
    // sticker could not be found on the service afterwards.
    if (GetParam().fault)
        service.inject(GetParam().fault->on("DELETE", QStringLiteral("me/avatar")));
    const qsizetype before = service.requests().size();
    QTest::mouseClick(detail->avatarButton(), Qt::LeftButton);
    EXPECT_EQ(profile.localAvatarData(), std::nullopt);
    EXPECT_EQ(profile.look().avatarSticker, QStringLiteral("grid"));
    EXPECT_EQ(profile.look().avatarImageVersion, std::nullopt);
    // The number of requests is no use as a signal, because a dropped DELETE may arrive more than
    // once. The test waits for the PATCH to be seen and also for the syncs to end, so that the
    // service's profile is read only when the exchange is over.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return requestsSince(before).contains(QStringLiteral("PATCH me/profile"))
                && me::lookSyncsRunning() == 0;
        },
        tavo_test::waitTimeoutMs));
    // Removing duplicates keeps the first of each, so DELETE, DELETE, PATCH becomes DELETE, PATCH
    // and the order can still be checked.
    QStringList sent = requestsSince(before);
    sent.removeDuplicates(); // Qt may send a dropped DELETE again
    EXPECT_EQ(sent,
        (QStringList { QStringLiteral("DELETE me/avatar"), QStringLiteral("PATCH me/profile") }));
    const QJsonObject avatar = service.profile(QStringLiteral("ann")).value(u"avatar").toObject();
    EXPECT_EQ(avatar.value(u"sticker").toString(), QStringLiteral("grid"));
    // After a failed DELETE the service holds both the sticker and version v3; after a successful
    // one the version's key must be gone altogether, which the string comparison below could not
    // show by itself.
    EXPECT_EQ(avatar.contains(u"imageVersion"), GetParam().servedVersion.has_value());
    EXPECT_EQ(avatar.value(u"imageVersion").toString(), GetParam().servedVersion.value_or(QString()));
    EXPECT_TRUE(account.isSignedIn());
    EXPECT_EQ(detail->avatarButtonText(), QStringLiteral("Avatar"));
    EXPECT_EQ(book->sheet()->content(), detail); // still open, with no message
}

INSTANTIATE_TEST_SUITE_P(StickerActions, DetailAvatarOverAPhoto,
    testing::Values(PhotoDeleteCase { "deleted", std::nullopt, std::nullopt },
        PhotoDeleteCase { "service_error",
            fake::Fault::error(500, QStringLiteral("server_error"), QStringLiteral("down")),
            QStringLiteral("v3") },
        // Every try of the DELETE is dropped.
        PhotoDeleteCase { "dropped_connection", fake::Fault::drop().times(3),
            QStringLiteral("v3") }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(StickerActions, TheOpenDetailFollowsALookChangedElsewhere)
{
    showBook();
    me::StickerDetailSheet *detail = openDetail(QStringLiteral("grid"));
    ASSERT_NE(detail, nullptr);
    // The starting text is pinned down so that the change to "Avatar" below is known to come from
    // the update.
    ASSERT_EQ(detail->avatarButtonText(), QStringLiteral("Use as avatar"));
    // The profile editor saves a look with this sticker as avatar and in the showcase.
    profile.update([](core::ProfileLook &look) {
        // Both fields change in a single update, so one notice from the profile has to refresh
        // both buttons.
        look.avatarSticker = QStringLiteral("grid");
        look.showcase = { QStringLiteral("grid") };
    });
    EXPECT_EQ(detail->avatarButtonText(), QStringLiteral("Avatar"));
    EXPECT_FALSE(detail->avatarButton()->isEnabled());
    EXPECT_EQ(detail->showcaseButtonText(), QStringLiteral("In showcase"));
    // A photo becomes the avatar: the sticker is not the avatar any more.
    profile.saveLocalAvatar(QByteArray("jpeg"));
    // The test does not touch the look's sticker here: saving the photo's bytes is enough to turn
    // the button back.
    EXPECT_EQ(detail->avatarButtonText(), QStringLiteral("Use as avatar"));
    EXPECT_TRUE(detail->avatarButton()->isEnabled());
}

// Another player's holo sticker: no motion sensor here, so the line names the clock that turns
// its foil, and there is no line where reduced motion keeps the foil still.
TEST_F(StickerActions, AHoloStickersLineNamesWhatTurnsItsFoilHere)
{
    const core::Sticker holo = sticker("trophy-holo");
    for (const bool still : { false, true }) {
        SCOPED_TRACE(still ? "reduced motion" : "motion");
        // This scope hides the fixture's own and lasts for one pass, so the reduced motion setting
        // does not carry over between passes.
        ui::ThemeScope scope;
        scope.setReduceMotion(still);
        // The sheet is built directly, without the book. The profile has not unlocked trophy-holo,
        // so the foil's line has to appear without the sticker being owned here.
        auto *detail = new me::StickerDetailSheet(holo, profile, account, false);
        scope.setContent(detail);
        scope.resize(420, 320);
        scope.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&scope, tavo_test::waitTimeoutMs));
        if (still) {
            // isVisibleTo asks whether the label would show if the sheet does, so the answer
            // depends on the label's own hiding and not on the window's state.
            EXPECT_FALSE(detail->statusLabel()->isVisibleTo(detail));
        } else {
            EXPECT_TRUE(detail->statusLabel()->isVisibleTo(detail));
            EXPECT_EQ(detail->statusLabel()->text(),
                QStringLiteral("The foil turns with time — watch it catch the light"));
        }
    }
}

TEST_F(StickerActions, ALockedStickersSheetTurnsOwnedWhenItIsWon)
{
    showBook();
    me::StickerDetailSheet *detail = openDetail(QStringLiteral("trophy-holo"));
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->titleLabel()->text(), QStringLiteral("Locked"));
    EXPECT_FALSE(detail->avatarButton()->isVisibleTo(detail));
    // The sheet stays open through the unlock, and the same detail object is checked before and
    // after, so it has to change in place.
    profile.unlock({ QStringLiteral("trophy-holo") }, {});
    EXPECT_EQ(detail->titleLabel()->text(), detail->sticker().name);
    EXPECT_TRUE(detail->avatarButton()->isVisibleTo(detail));
    // Only the beginning is compared; the rest of the line is left open by this test.
    EXPECT_TRUE(detail->statusLabel()->text().startsWith(QStringLiteral("Unlocked ")));
}

} // namespace
