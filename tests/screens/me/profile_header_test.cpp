/*
 * Checks the profile card: which rows and chips it shows for a given content, how new content
 * changes a card already on display, and how text from the service is cleaned before it is drawn.
 * The tests build a content value, make a card from it and read the card's widgets back; some then
 * pass a changed content to setContent on the same card. The card gets its timers from a clock
 * that the test moves by hand, so the time limits are checked without waiting. Rows taken off a
 * card may be deleted later through the event loop, so tests that replace rows end by running
 * those deletions themselves.
 */
#include "screens/me/profile_header.h"

#include "avatar_fixture.h"

#include "screens/me/avatar_geometry.h"
#include "screens/me/avatar_view.h"
#include "ui/theme_scope.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QLayout>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

using me::ProfileHeader;

// A hand-driven clock for the card's timers: actions run when the test moves time past them.
class ManualClock
{
public:
    // The returned function refers to this clock, so the clock has to outlive the cards that use
    // it. A delay counts from the clock's time at the moment of the call.
    ProfileHeader::Schedule schedule()
    {
        return [this](int ms, QObject *context, std::function<void()> action) {
            m_pending.push_back({ m_now + ms, QPointer<QObject>(context), std::move(action) });
        };
    }
    // Moves to t milliseconds, running every action due by then in the order they fall due.
    void advanceTo(int t)
    {
        // The list is searched again on each turn because an action may add timers. For equal
        // times min_element gives the first, so they run in the order they were added.
        for (;;) {
            auto next = std::min_element(m_pending.begin(), m_pending.end(),
                [](const Timer &a, const Timer &b) { return a.due < b.due; });
            if (next == m_pending.end() || next->due > t)
                break;
            // The timer is copied and taken out before it runs: its action may add to the list,
            // which would make the iterator invalid.
            const Timer timer = *next;
            m_pending.erase(next);
            // Time stops at the timer's own moment first, so a delay started inside an action
            // counts from there. On the way to 2000, an action due at 1600 that asks for 100 more
            // has its follow-up run at 1700.
            m_now = timer.due;
            // A timer whose context has been destroyed is dropped without a run.
            if (timer.context)
                timer.action();
        }
        // Sets the time even if nothing was due. Pass a time no earlier than the current one, or
        // the clock goes back.
        m_now = t;
    }

private:
    struct Timer
    {
        int due;
        // Turns null by itself when the object is destroyed, which is how the clock knows that a
        // card has gone.
        QPointer<QObject> context;
        std::function<void()> action;
    };
    int m_now = 0;
    std::vector<Timer> m_pending;
};

class ProfileHeaderTest : public testing::Test, public testing_me::AvatarServerFixture
{
protected:
    std::unique_ptr<ProfileHeader> header(ProfileHeader::Content content)
    {
        // The card has no parent, so the returned pointer is its sole owner. The content comes by
        // value, so a test can go on changing its own copy for the next card.
        return std::make_unique<ProfileHeader>(
            std::move(content), account, *cache, nullptr, clock.schedule());
    }
    // The least a card needs: a name, with no chips, bio, title or showcase. Tests add just the
    // field they look at.
    static ProfileHeader::Content ann()
    {
        ProfileHeader::Content content;
        content.name = QStringLiteral("ann");
        return content;
    }

    ManualClock clock;
};

TEST_F(ProfileHeaderTest, CopyChipShowsCopiedFor1600MsAfterTheFirstTap)
{
    ProfileHeader::Content content = ann();
    content.copyableHandle = QStringLiteral("ann");
    const auto card = header(content);
    ASSERT_TRUE(card->copyChip());
    EXPECT_EQ(card->editChip(), nullptr);
    EXPECT_EQ(card->copyChipText(), QStringLiteral("@ann"));
    EXPECT_EQ(card->copyChip()->accessibleName(), QStringLiteral("Copy username ann"));

    // Puts other text on the clipboard first, so the check below can pass only if the click wrote
    // the name.
    QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
    card->copyChip()->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ann"));
    EXPECT_TRUE(card->isCopied());
    EXPECT_EQ(card->copyChipText(), QStringLiteral("Copied"));

    clock.advanceTo(1000);
    // This tap starts a timer of its own, due at 1000 + 1600 = 2600, while the first one still
    // ends the message at 1600.
    card->copyChip()->click(); // a second tap does not extend the first
    EXPECT_TRUE(card->isCopied());
    // One millisecond before the end and the end itself: the text is still "Copied" at 1599 and
    // back to the handle at 1600.
    clock.advanceTo(1599);
    EXPECT_TRUE(card->isCopied());
    clock.advanceTo(1600);
    EXPECT_FALSE(card->isCopied());
    EXPECT_EQ(card->copyChipText(), QStringLiteral("@ann"));
    clock.advanceTo(2600); // the second timer sets it back to false once more
    EXPECT_FALSE(card->isCopied());
}

TEST_F(ProfileHeaderTest, ATimerThatOutlivesTheCardDoesNothing)
{
    ProfileHeader::Content content = ann();
    content.copyableHandle = QStringLiteral("@ann");
    auto card = header(content);
    card->copyHandle(*content.copyableHandle);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ann")); // without the at sign
    card.reset();
    // Goes past the 1600 at which the timer was due. The card is gone by then, so running its
    // action would reach into freed memory.
    clock.advanceTo(2000);
}

TEST_F(ProfileHeaderTest, ChipsAppearOnlyForTheirActions)
{
    const auto none = header(ann());
    EXPECT_EQ(none->actionRow(), nullptr);

    int edits = 0;
    ProfileHeader::Content content = ann();
    content.onEdit = [&edits] { ++edits; };
    const auto editOnly = header(content);
    ASSERT_TRUE(editOnly->editChip());
    EXPECT_EQ(editOnly->copyChip(), nullptr);
    editOnly->editChip()->click();
    EXPECT_EQ(edits, 1);

    content.copyableHandle = QStringLiteral("ann");
    // The card is a temporary that lives to the end of this line, long enough to ask it for its
    // chip.
    EXPECT_TRUE(header(content)->copyChip());

    // A caller may show new content from inside the chip's own action.
    std::unique_ptr<ProfileHeader> card;
    // Captured by reference because the card is made after this handler. The new content has no
    // onEdit, so showing it removes the very chip whose click is still running; that button has to
    // survive until the click returns.
    content.onEdit = [&card] {
        ProfileHeader::Content next = ann();
        next.name = QStringLiteral("ann b");
        card->setContent(next);
    };
    card = header(content);
    card->editChip()->click();
    EXPECT_EQ(card->nameLabel()->text(), QStringLiteral("ann b"));
    EXPECT_EQ(card->actionRow(), nullptr);
    // No event loop runs here, so this carries out the deferred deletions now, while the card
    // still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ProfileHeaderTest, ShowcaseKeepsTheKnownStickersInOrder)
{
    ProfileHeader::Content content = ann();
    std::optional<core::Sticker> chosen;
    content.onSelectSticker = [&chosen](const core::Sticker &sticker) { chosen = sticker; };
    // The unknown id in the middle is skipped without leaving a gap, so the second cell is grid.
    content.look.showcase
        = { QStringLiteral("spark"), QStringLiteral("no-such-sticker"), QStringLiteral("grid") };
    const auto card = header(content);
    ASSERT_TRUE(card->showcaseRow());
    const QList<QAbstractButton *> cells = card->showcaseCells();
    ASSERT_EQ(cells.size(), 2);
    cells[1]->click();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->id, QStringLiteral("grid"));

    content.look.showcase = {};
    EXPECT_EQ(header(content)->showcaseRow(), nullptr);

    // Only unknown ids: the row stays, empty, with its 2-point space above.
    content.look.showcase = { QStringLiteral("nope") };
    // An empty list gives no row at all, but a list with an id in it gives a row even if no
    // sticker matches.
    const auto empty = header(content);
    ASSERT_TRUE(empty->showcaseRow());
    EXPECT_TRUE(empty->showcaseCells().isEmpty());
    EXPECT_EQ(empty->showcaseRow()->sizeHint().height(), 2);

    // Without a handler a tap does nothing.
    content = ann();
    content.look.showcase = { QStringLiteral("spark") };
    header(content)->showcaseCells().constFirst()->click();
}

TEST_F(ProfileHeaderTest, TitleBioAndSubtitleShowOnlyWithText)
{
    ProfileHeader::Content content = ann();
    // Spaces, tabs and line breaks alone count as no bio, and a title id that is not in the
    // catalogue counts as no title.
    content.look.bio = QStringLiteral("  \n \t ");
    content.look.title = QStringLiteral("no-such-title");
    auto card = header(content);
    EXPECT_EQ(card->titleLabel(), nullptr);
    EXPECT_EQ(card->bioLabel(), nullptr);
    EXPECT_EQ(card->subtitleLabel(), nullptr);

    // Takes whatever title comes first, so the test does not depend on the catalogue's contents.
    // The label shows its name in capitals.
    const core::Title title = core::TitleCatalog::all().constFirst();
    content.look.title = title.id;
    content.look.bio = QStringLiteral("Line one\nline two");
    content.look.avatarColor = core::Tint::iris;
    content.subtitle = QStringLiteral("Sign in to keep your profile");
    // The same card gains the three rows it lacked, without being built anew.
    card->setContent(content);
    ASSERT_TRUE(card->titleLabel());
    EXPECT_EQ(card->titleLabel()->text(), title.name.toUpper());
    ASSERT_TRUE(card->bioLabel());
    EXPECT_EQ(card->bioLabel()->text(), QStringLiteral("Line one line two"));
    ASSERT_TRUE(card->subtitleLabel());
}

TEST_F(ProfileHeaderTest, NewContentBuildsAgainOnlyTheRowsItChanges)
{
    ProfileHeader::Content content = ann();
    content.look.bio = QStringLiteral("First");
    content.look.showcase = { QStringLiteral("spark") };
    // An empty handler is enough: the edit chip depends on there being one, not on what it does.
    content.onEdit = [] {};
    const auto card = header(content);
    // These pointers follow the widgets themselves: if a row is rebuilt, the old pointer is null
    // or differs from the new row, and the comparisons below show it.
    const QPointer<ui::ThemedLabel> bio = card->bioLabel();
    const QPointer<QWidget> showcase = card->showcaseRow();
    const QPointer<QWidget> actions = card->actionRow();
    ASSERT_TRUE(bio && showcase && actions);

    content.look.bio = QStringLiteral("Second");
    card->setContent(content);
    EXPECT_EQ(card->bioLabel(), bio);
    EXPECT_EQ(bio->text(), QStringLiteral("Second"));
    EXPECT_EQ(card->showcaseRow(), showcase);
    EXPECT_EQ(card->actionRow(), actions);

    // A new showcase takes the old one's place, between the texts and the chips.
    content.look.showcase = { QStringLiteral("spark"), QStringLiteral("grid") };
    card->setContent(content);
    ASSERT_TRUE(card->showcaseRow());
    EXPECT_NE(card->showcaseRow(), showcase);
    EXPECT_EQ(card->showcaseCells().size(), 2);
    EXPECT_EQ(card->bioLabel(), bio);
    EXPECT_EQ(card->actionRow(), actions);
    QLayout *column = card->layout();
    // The column runs texts, showcase, chips. The bio sits in a widget of its own with the other
    // texts, so its parent is what has a place in the column.
    EXPECT_EQ(column->indexOf(card->showcaseRow()), column->indexOf(actions) - 1);
    EXPECT_EQ(column->indexOf(bio->parentWidget()), column->indexOf(actions) - 2);

    // A bio that comes or goes, a new name or new chips change their own rows.
    content.look.bio.reset();
    content.name = QStringLiteral("ann b");
    content.copyableHandle = QStringLiteral("ann");
    card->setContent(content);
    EXPECT_EQ(card->bioLabel(), nullptr);
    EXPECT_EQ(card->nameLabel()->text(), QStringLiteral("ann b"));
    ASSERT_TRUE(card->copyChip());
    EXPECT_NE(card->actionRow(), actions);
    content.look.showcase = {};
    card->setContent(content);
    EXPECT_EQ(card->showcaseRow(), nullptr);
    // With the showcase gone the chips move up to directly follow the texts, with no empty row
    // left between them.
    EXPECT_EQ(
        column->indexOf(card->actionRow()), column->indexOf(card->nameLabel()->parentWidget()) + 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A name and bio from the service that would read backwards, ring, escape or break the line.
TEST_F(ProfileHeaderTest, NamesAndBiosAreDrawnCleanOnOneLine)
{
    ProfileHeader::Content content = ann();
    const QChar nul(0);
    // fromUtf16 stops at the first null character, so the null is added separately. The direction
    // mark, bell, escape and null vanish, while CR and LF each become a space: hence two spaces
    // between "yx" and "zz", and one for each of the Unicode line and paragraph separators.
    content.name = QString::fromUtf16(u"\u202Eyx\u0007\u001B") + nul
        + QString::fromUtf16(u"\r\nzz\u2028ab\u2029cd");
    content.look.bio = QString::fromUtf16(u"hi\u202E\u2066 there\u0007") + nul;
    auto card = header(content);
    EXPECT_EQ(card->nameLabel()->text(), QStringLiteral("yx  zz ab cd"));
    ASSERT_TRUE(card->bioLabel());
    EXPECT_EQ(card->bioLabel()->text(), QStringLiteral("hi there"));
}

// The copy chip shows the service's username clean and on one line; the clipboard gets the name
// as the service knows it, so a search for it finds the player.
TEST_F(ProfileHeaderTest, TheCopyChipShowsTheHandleClean)
{
    ProfileHeader::Content content = ann();
    // Direction marks and the bell vanish and the two separators become spaces, which gives "yxab
    // cd ef". The accessible name is cleaned in the same way as the visible text.
    const QString handle = QString::fromUtf16(u"\u202Eyx\u0007ab\u2028cd\u2029ef\u2067");
    content.copyableHandle = handle;
    auto card = header(content);
    ASSERT_TRUE(card->copyChip());
    EXPECT_EQ(card->copyChipText(), QStringLiteral("@yxab cd ef"));
    EXPECT_EQ(card->copyChip()->accessibleName(), QStringLiteral("Copy username yxab cd ef"));
    card->copyChip()->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), handle);
}

// The title takes the avatar colour's accent in the current tone; "Copied" takes the app's.
TEST_F(ProfileHeaderTest, TitleIsInTheAvatarColour)
{
    // The app's colour is graphite and the avatar's is mint, so a title drawn in the app's accent
    // would not pass.
    const ui::Theme theme(core::BoardStyle::pixel, ui::Tone::night, core::Tint::graphite);
    ui::ThemeScope scope(theme);
    ProfileHeader::Content content = ann();
    content.look.title = core::TitleCatalog::all().constFirst().id;
    content.look.avatarColor = core::Tint::mint;
    auto *card = new ProfileHeader(content, account, *cache, nullptr, clock.schedule());
    scope.setContent(card);
    scope.resize(600, 400);
    scope.show();
    ASSERT_TRUE(card->titleLabel());
    EXPECT_EQ(card->titleLabel()->palette().color(QPalette::WindowText),
        me::tintAccent(core::Tint::mint, ui::Tone::night));
    EXPECT_EQ(ProfileHeader::cornerRadius(theme), 4);
    EXPECT_EQ(ProfileHeader::borderWidth(theme), 2);
    // The theme changes while the card is on display, and the title must take the light tone's
    // accent without a new setContent.
    scope.setTheme(ui::Theme(core::BoardStyle::clean, ui::Tone::light, core::Tint::graphite));
    EXPECT_EQ(card->titleLabel()->palette().color(QPalette::WindowText),
        me::tintAccent(core::Tint::mint, ui::Tone::light));
}

TEST_F(ProfileHeaderTest, AvatarTakesTheUsernameAndLocalPhoto)
{
    ProfileHeader::Content content = ann();
    content.username = QStringLiteral("ann");
    content.look.avatarImageVersion = QStringLiteral("5");
    const auto card = header(content);
    EXPECT_EQ(card->avatar()->avatarSize(), 96);
    EXPECT_EQ(card->avatar()->avatarURL(), photoURL(QStringLiteral("ann"), QStringLiteral("5")));
    // A photo on the device takes the place of the service's: the address goes away, so there is
    // nothing to download. It is decoded in the background, hence the wait for the image.
    content.localAvatarData = testing_me::encodedImage(QSize(10, 10));
    card->setContent(content);
    EXPECT_EQ(card->avatar()->avatarURL(), std::nullopt);
    EXPECT_EVENTUALLY(card->avatar()->displayedImage().has_value());
}

} // namespace
