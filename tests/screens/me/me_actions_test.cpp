// The Me screen's actions that reach past its own rows: the showcase on the profile card opens the
// sticker's sheet, whose buttons change the card at once; the real profile editor opens from the
// card and closes after its save; and the open screen follows a look, a photo and a sign-in that
// change elsewhere.

#include "avatar_fixture.h"
#include "held_preparation.h"
#include "me_view_fixture.h"
#include "render_looks.h"

#include "screens/me/accomplishment_row.h"
#include "screens/me/account_section.h"
#include "screens/me/avatar_view.h"
#include "screens/me/me_sections.h"
#include "screens/me/profile_editor.h"
#include "screens/me/profile_header.h"
#include "screens/me/profile_sync.h"
#include "screens/me/sticker_book_view.h"
#include "screens/me/sticker_detail_sheet.h"
#include "ui/kit/confirmation_dialog.h"
#include "ui/kit/navigation_stack.h"
#include "ui/kit/press_button.h"
#include "ui/kit/sheet.h"
#include "ui/kit/spinner.h"
#include "ui/theme_scope.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTest>

namespace {

using namespace testing_me;
using Target = me::AccountRow::Target;

class MeActions : public MeScreenFixture
{
protected:
    static ui::PressButton *doneButton(const ui::Sheet *sheet)
    {
        for (ui::PressButton *button : sheet->findChildren<ui::PressButton *>())
            if (button->accessibleName() == QStringLiteral("Done"))
                return button;
        return nullptr;
    }
    // The real profile editor opened from the card, and its Gold frame tile.
    void openEditor(me::ProfileEditor *&editor, ui::PressButton *&gold)
    {
        me::MeContext context = this->context();
        context.presentProfileEditor = [this](QWidget *host) {
            return me::presentProfileEditor(host, profile(), account, avatars);
        };
        show(std::move(context));
        QTest::mouseClick(view->header()->editChip(), Qt::LeftButton);
        ASSERT_TRUE(view->isEditing());
        editor = qobject_cast<me::ProfileEditor *>(view->sheet()->content());
        ASSERT_NE(editor, nullptr);
        settleLayouts();
        for (ui::PressButton *button : editor->findChildren<ui::PressButton *>())
            if (button->accessibleName() == core::AvatarFrame(core::AvatarFrame::gold).name())
                gold = button;
        ASSERT_NE(gold, nullptr);
    }
    me::StickerDetailSheet *detail() const
    {
        return view->sheet() ? qobject_cast<me::StickerDetailSheet *>(view->sheet()->content())
                             : nullptr;
    }
};

TEST_F(MeActions, AShowcaseStickerOnTheCardOpensItsSheetWithTheEquipActions)
{
    profile().unlock({ QStringLiteral("trophy-holo") }, {});
    profile().update([](core::ProfileLook &look) {
        look.showcase = { QStringLiteral("grid"), QStringLiteral("trophy-holo") };
    });
    show();
    const QList<QAbstractButton *> cells = view->header()->showcaseCells();
    ASSERT_EQ(cells.size(), 2);
    QTest::mouseClick(cells[1], Qt::LeftButton);
    ASSERT_TRUE(view->selectedSticker().has_value());
    EXPECT_EQ(view->selectedSticker()->id, QStringLiteral("trophy-holo"));
    ASSERT_NE(detail(), nullptr);
    EXPECT_EQ(detail()->sticker().id, QStringLiteral("trophy-holo"));
    EXPECT_TRUE(detail()->state().showsActions);

    // Taking it out of the showcase there takes it off the card at once.
    QTest::mouseClick(detail()->showcaseButton(), Qt::LeftButton);
    EXPECT_EQ(profile().look().showcase, QStringList { QStringLiteral("grid") });
    EXPECT_EQ(view->header()->content().look.showcase, QStringList { QStringLiteral("grid") });
    EXPECT_EQ(view->header()->showcaseCells().size(), 1);
}

TEST_F(MeActions, TheStripsStickerMadeTheAvatarShowsOnTheCardAndReachesTheService)
{
    signIn();
    show();
    auto *tile = view->stickers()->findChild<ui::PressButton *>(QStringLiteral("sticker.spark"));
    ASSERT_NE(tile, nullptr);
    QTest::mouseClick(tile, Qt::LeftButton);
    ASSERT_NE(detail(), nullptr);
    EXPECT_EQ(detail()->sticker().id, QStringLiteral("spark"));
    const qsizetype before = service.requests().size();
    QTest::mouseClick(detail()->avatarButton(), Qt::LeftButton);
    EXPECT_EQ(view->header()->content().look.avatarSticker, QStringLiteral("spark"));
    ASSERT_EVENTUALLY(me::lookSyncsRunning() == 0);
    EXPECT_EQ(requestsSince(before), QStringList { QStringLiteral("PATCH me/profile") });
    EXPECT_EQ(service.profile(QStringLiteral("ann"))
                  .value(u"avatar")
                  .toObject()
                  .value(u"sticker")
                  .toString(),
        QStringLiteral("spark"));
}

TEST_F(MeActions, TheCardFollowsALookAPhotoAndASignInMadeElsewhere)
{
    show();
    ASSERT_EQ(view->header()->content().name, QStringLiteral("Guest"));
    // Saved by the profile editor, or taken from the service by a sync.
    profile().update([](core::ProfileLook &look) {
        look.avatarColor = core::Tint::iris;
        look.banner = core::ProfileBanner::aurora;
        look.bio = QStringLiteral("Pencil first");
    });
    EXPECT_EQ(view->header()->content().look.avatarColor, core::Tint::iris);
    EXPECT_EQ(view->header()->content().look.banner, core::ProfileBanner::aurora);
    ASSERT_NE(view->header()->bioLabel(), nullptr);
    EXPECT_EQ(view->header()->bioLabel()->text(), QStringLiteral("Pencil first"));
    profile().saveLocalAvatar(QByteArray("jpeg"));
    EXPECT_EQ(view->header()->content().localAvatarData, QByteArray("jpeg"));

    signIn(QStringLiteral("bea"));
    EXPECT_EQ(view->header()->content().name, QStringLiteral("bea"));
    EXPECT_EQ(view->header()->content().subtitle, std::nullopt);
    EXPECT_EQ(view->header()->copyChipText(), QStringLiteral("@bea"));
}

TEST_F(MeActions, TheEditorOpensFromTheCardAndItsSaveClosesItAndChangesTheCard)
{
    signIn();
    me::ProfileEditor *editor = nullptr;
    ui::PressButton *gold = nullptr;
    openEditor(editor, gold);
    QTest::mouseClick(gold, Qt::LeftButton);
    // Not on the card before Save.
    EXPECT_EQ(view->header()->content().look.avatarFrame, core::AvatarFrame::none);

    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    ASSERT_EVENTUALLY(!view->isEditing());
    EXPECT_EQ(view->header()->content().look.avatarFrame, core::AvatarFrame::gold);
    EXPECT_EQ(service.profile(QStringLiteral("ann"))
                  .value(u"avatar")
                  .toObject()
                  .value(u"frame")
                  .toString(),
        QStringLiteral("gold"));
}

// The card through a save that waits for its photo: Gold chosen in the editor while the photo is
// prepared, then Cancel. From then on the card shows Gold with the photo's place marked as
// coming, and once the photo is ready the photo with Gold: never the look without Gold, nor the
// sticker, nor Gold lost once the photo lands.
TEST_F(MeActions, TheCardShowsASaveThatWaitsForItsPhotoThroughTheWait)
{
    signIn();
    me::ProfileEditor *editor = nullptr;
    ui::PressButton *gold = nullptr;
    openEditor(editor, gold);
    HeldPreparation held;
    me::ProfileEditorModel &model = editor->model();
    model.setPhotoPreparation(held.preparation());
    model.finishPick(model.beginPick(), encodedImage(QSize(120, 90), QColor(30, 160, 90)));
    ASSERT_EVENTUALLY(held.started() == 1);

    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    QTest::mouseClick(gold, Qt::LeftButton);
    QTest::mouseClick(editor->cancelButton(), Qt::LeftButton);
    ASSERT_EVENTUALLY(!view->isEditing());

    // Every look the card takes from here on.
    me::ProfileHeader *card = view->header();
    QList<core::AvatarFrame> frames;
    QList<bool> stickerShown;
    const auto record = [&] {
        frames.append(card->content().look.avatarFrame);
        stickerShown.append(card->avatar()->stickerView() != nullptr);
    };
    const QMetaObject::Connection looks
        = QObject::connect(&profile(), &core::ProfileStore::lookChanged, card, record);
    const QMetaObject::Connection photos
        = QObject::connect(&profile(), &core::ProfileStore::localAvatarDataChanged, card, record);
    record();
    EXPECT_TRUE(card->avatar()->isPhotoComing());

    held.release();
    ASSERT_EVENTUALLY(!card->avatar()->isPhotoComing());
    ASSERT_EVENTUALLY(!me::ProfileSync::of(profile(), account).isBusy());
    ASSERT_TRUE(tavo_test::requestsEnded(account));
    QObject::disconnect(looks);
    QObject::disconnect(photos);
    for (qsizetype i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i], core::AvatarFrame::gold) << "look " << i;
        EXPECT_FALSE(stickerShown[i]) << "look " << i;
    }
    EXPECT_EQ(card->content().look.avatarImageVersion, QStringLiteral("v1"));
    ASSERT_EVENTUALLY(card->avatar()->displayedImage().has_value());
    const QImage shown = card->avatar()->grab().toImage();
    const QColor centre = shown.pixelColor(shown.width() / 2, shown.height() / 2);
    EXPECT_NEAR(centre.green(), 160, 12);
    EXPECT_NEAR(centre.red(), 30, 12);
}

// How the player answers the sign-out question, and what the service does with the logout.
enum class Answer { cancelButton, escape, signOutButton };

struct SignOutCase
{
    const char *name;
    Answer answer;
    std::optional<fake::Fault> fault;
    bool signsOut;
    friend void PrintTo(const SignOutCase &c, std::ostream *out) { *out << c.name; }
};

class SignOutAnswer : public MeActions, public testing::WithParamInterface<SignOutCase>
{
};

TEST_P(SignOutAnswer, OnlySignOutEndsTheSessionAndItDoesSoWhateverTheServiceSays)
{
    const SignOutCase &c = GetParam();
    signIn();
    show();
    activate();
    if (c.fault)
        service.inject(*c.fault);
    press(view->account()->button(Target::signOut));
    ui::ConfirmationDialog *dialog = view->signOutDialog();
    ASSERT_NE(dialog, nullptr);
    const qsizetype before = service.requests().size();
    switch (c.answer) {
    case Answer::cancelButton:
        press(dialog->cancelButton());
        break;
    case Answer::escape:
        type(Qt::Key_Escape);
        break;
    case Answer::signOutButton:
        press(dialog->destructiveButton());
        break;
    }
    ASSERT_EVENTUALLY(!view->isConfirmingSignOut());
    if (c.signsOut) {
        ASSERT_EVENTUALLY(!account.isSignedIn());
        // A POST goes once, even when its connection drops.
        EXPECT_EQ(requestsSince(before), QStringList { QStringLiteral("POST auth/logout") });
        EXPECT_EQ(tokens->read(), std::nullopt);
        EXPECT_EQ(view->header()->content().name, QStringLiteral("Guest"));
    } else {
        // A refresh after the answer: a logout sent before it would reach the service first.
        fake::await(account.refresh());
        EXPECT_EQ(requestsSince(before), QStringList { QStringLiteral("GET me") });
        EXPECT_TRUE(account.isSignedIn());
        EXPECT_EQ(view->header()->content().name, QStringLiteral("ann"));
    }
}

INSTANTIATE_TEST_SUITE_P(MeActions, SignOutAnswer,
    testing::Values(SignOutCase { "cancel_button", Answer::cancelButton, std::nullopt, false },
        SignOutCase { "escape", Answer::escape, std::nullopt, false },
        SignOutCase { "sign_out", Answer::signOutButton, std::nullopt, true },
        SignOutCase { "sign_out_service_error", Answer::signOutButton,
            fake::Fault::error(500, QStringLiteral("server_error"), QStringLiteral("down")),
            true },
        SignOutCase { "sign_out_dropped_connection", Answer::signOutButton, fake::Fault::drop(),
            true }),
    [](const auto &info) { return std::string(info.param.name); });

// A refresh whose GET me fails changes nothing and says nothing, except that a service that no
// longer knows the session ends it here too.
struct RefreshFailure
{
    const char *name;
    fake::Fault fault;
    bool signsOut;
    friend void PrintTo(const RefreshFailure &f, std::ostream *out) { *out << f.name; }
};

class MeRefreshFails : public MeActions, public testing::WithParamInterface<RefreshFailure>
{
};

TEST_P(MeRefreshFails, KeepsWhatTheScreenShowed)
{
    signIn();
    show();
    activate();
    view->header()->setFocus();
    // What a good refresh would bring: a blocked account and its row.
    service.block(QStringLiteral("ann"), QStringLiteral("bob"));
    service.inject(GetParam().fault.on("GET", QStringLiteral("me")));
    const qsizetype before = service.requests().size();
    type(Qt::Key_F5);
    ASSERT_EVENTUALLY(!view->isRefreshing() && !requestsSince(before).isEmpty());
    EXPECT_EQ(requestsSince(before).first(), QStringLiteral("GET me"));
    EXPECT_EQ(account.blocked().size(), 0);
    EXPECT_EQ(view->account()->button(Target::blocked), nullptr);
    EXPECT_EQ(account.isSignedIn(), !GetParam().signsOut);
    EXPECT_EQ(view->header()->content().name,
        GetParam().signsOut ? QStringLiteral("Guest") : QStringLiteral("ann"));
    EXPECT_EQ(view->sheet(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(MeActions, MeRefreshFails,
    testing::Values(RefreshFailure { "service_error",
                        fake::Fault::error(500, QStringLiteral("server_error"),
                            QStringLiteral("down")),
                        false },
        // Every try of the GET is dropped.
        RefreshFailure { "dropped_connection", fake::Fault::drop().times(3), false },
        RefreshFailure { "unauthorized",
            fake::Fault::error(401, QStringLiteral("unauthorized"), QStringLiteral("who")),
            true }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MeActions, ARefreshKeyPressedWhileOneRunsSendsNoSecond)
{
    signIn();
    show();
    activate();
    view->header()->setFocus();
    service.inject(fake::Fault::hold().on("GET", QStringLiteral("me")));
    const qsizetype before = service.requests().size();
    type(Qt::Key_F5);
    ASSERT_EVENTUALLY(requestsSince(before).contains(QStringLiteral("GET me")));
    ASSERT_TRUE(view->isRefreshing());
    type(Qt::Key_F5);
    type(Qt::Key_R, Qt::ControlModifier);
    service.server().releaseHeld();
    ASSERT_EVENTUALLY(!view->isRefreshing());
    EXPECT_EQ(requestsSince(before).count(QStringLiteral("GET me")), 1);
}

// Turns of the wheel over the Me page, as notches (positive: upwards).
void turnWheel(me::MeView *view, std::initializer_list<int> notches)
{
    QWidget *viewport = view->scrollArea()->viewport();
    const QPointF at(viewport->width() / 2.0, 40);
    for (const int notch : notches) {
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, notch * 120),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    }
}

// Two notches upwards at the top of the page pull it down: the indicator turns above the profile
// card while the account refreshes and the store synchronises, and goes when they are done.
TEST_F(MeActions, AWheelPastTheTopRefreshesWithItsIndicator)
{
    signIn();
    show();
    ASSERT_EQ(view->scrollArea()->verticalScrollBar()->value(), 0);
    EXPECT_FALSE(view->refreshIndicator()->isVisible());
    service.inject(fake::Fault::hold().on("GET", QStringLiteral("me")));
    const qsizetype before = service.requests().size();
    turnWheel(view, { 1, 1 });
    ASSERT_EVENTUALLY(requestsSince(before).contains(QStringLiteral("GET me")));
    EXPECT_TRUE(view->isRefreshing());
    EXPECT_TRUE(view->refreshIndicator()->isVisible());
    EXPECT_TRUE(view->refreshIndicator()->isSpinning());
    // Above the card once its room has opened.
    EXPECT_EVENTUALLY(view->refreshIndicator()->mapTo(view, QPoint(0, 0)).y()
            + view->refreshIndicator()->height()
        < view->header()->mapTo(view, QPoint(0, 0)).y());
    turnWheel(view, { 1, 1 }); // a pull while one runs asks for nothing more
    service.server().releaseHeld();
    ASSERT_EVENTUALLY(!view->isRefreshing());
    EXPECT_EVENTUALLY(!view->refreshIndicator()->isVisible()); // once its room has closed
    const QStringList sent = requestsSince(before);
    EXPECT_EQ(sent.count(QStringLiteral("GET me")), 1);
    EXPECT_TRUE(sent.contains(QStringLiteral("PUT me/stats"))) << sent.join(u", ").toStdString();
}

// Wheels that are no pull past the top: one notch, a turn downwards (which also ends the notch
// before it), or a page scrolled down whose first notch up only brings it back to the top. None
// sends anything.
TEST_F(MeActions, AWheelThatIsNotPastTheTopSendsNothing)
{
    signIn();
    show();
    QScrollBar *bar = view->scrollArea()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 120); // the page scrolls at the smallest window
    const struct
    {
        const char *name;
        int scrolledTo;
        std::initializer_list<int> notches;
    } cases[] = {
        { "one notch", 0, { 1 } },
        { "downwards at the top", 0, { -1, -1 } },
        { "from below the top", 40, { 1, 1 } },
    };
    const qsizetype before = service.requests().size();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        bar->setValue(c.scrolledTo);
        turnWheel(view, c.notches);
        EXPECT_FALSE(view->isRefreshing());
        EXPECT_FALSE(view->refreshIndicator()->isVisible());
    }
    bar->setValue(0);
    QApplication::processEvents();
    EXPECT_EQ(requestsSince(before), QStringList {});
}

// Each account row pressed: the sheet it asks for (with its action) or the page it opens.
struct RowCase
{
    const char *name;
    bool signedIn;
    Target target;
    QString effect;
    friend void PrintTo(const RowCase &c, std::ostream *out) { *out << c.name; }
};

class AccountRowPress : public MeActions, public testing::WithParamInterface<RowCase>
{
};

TEST_P(AccountRowPress, DoesWhatItSays)
{
    const RowCase &c = GetParam();
    if (c.signedIn) {
        signIn();
        service.block(QStringLiteral("ann"), QStringLiteral("bob"));
        fake::await(account.refresh());
    }
    QStringList effects;
    me::MeContext context = this->context();
    const auto sheet = [&effects](const QString &what) {
        return [&effects, what](QWidget *host) {
            effects.append(what);
            return ui::Sheet::present(host, new QLabel(what));
        };
    };
    context.presentSignIn = sheet(QStringLiteral("sign in"));
    context.presentBlockedAccounts = sheet(QStringLiteral("blocked"));
    context.presentAccountAction = [&effects](QWidget *host, me::AccountAction action) {
        effects.append(me::rawValue(action));
        return ui::Sheet::present(host, new QLabel(me::rawValue(action)));
    };
    context.openUrl = [&effects](const QUrl &url) { effects.append(url.toString()); };
    show(std::move(context));
    press(view->account()->button(c.target));
    EXPECT_EQ(effects, QStringList { c.effect });
    if (c.effect.startsWith(u"https:")) {
        EXPECT_EQ(view->sheet(), nullptr);
        return;
    }
    ASSERT_NE(view->sheet(), nullptr);
    EXPECT_EQ(qobject_cast<QLabel *>(view->sheet()->content())->text(), c.effect);
    EXPECT_EQ(view->accountAction(), me::accountActionFromRawValue(c.effect));
}

INSTANTIATE_TEST_SUITE_P(MeActions, AccountRowPress,
    testing::Values(RowCase { "sign_in", false, Target::signIn, QStringLiteral("sign in") },
        RowCase { "blocked", true, Target::blocked, QStringLiteral("blocked") },
        RowCase { "change_password", true, Target::password, QStringLiteral("password") },
        RowCase { "delete_account", true, Target::deleteAccount, QStringLiteral("delete") },
        RowCase { "privacy", false, Target::privacy, QStringLiteral("https://tavo.app/privacy/") },
        RowCase { "terms", true, Target::terms, QStringLiteral("https://tavo.app/terms/") },
        RowCase { "support", false, Target::support, QStringLiteral("https://tavo.app/support/") }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MeActions, SigningOutElsewhereClosesTheSessionsSheets)
{
    me::MeContext context = this->context();
    context.presentBlockedAccounts = [](QWidget *host) {
        return ui::Sheet::present(host, new QLabel(QStringLiteral("blocked")));
    };
    context.presentAccountAction = [](QWidget *host, me::AccountAction) {
        return ui::Sheet::present(host, new QLabel(QStringLiteral("action")));
    };
    show(std::move(context));
    service.block(QStringLiteral("ann"), QStringLiteral("bob"));
    for (const Target target : { Target::blocked, Target::password }) {
        SCOPED_TRACE(int(target));
        signIn();
        settleLayouts();
        press(view->account()->button(target));
        const QPointer<ui::Sheet> sheet = view->sheet();
        ASSERT_TRUE(sheet);
        fake::await(account.logout()); // as the friends tab or a failed refresh would
        EXPECT_FALSE(view->isShowingBlocked());
        EXPECT_EQ(view->accountAction(), std::nullopt);
        EXPECT_EVENTUALLY(!sheet || sheet->isClosing());
    }
}

TEST_F(MeActions, TheCopyChipOnTheCardCopiesTheName)
{
    signIn();
    show();
    QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
    press(view->header()->copyChip());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ann"));
    EXPECT_EQ(view->header()->copyChipText(), QStringLiteral("Copied"));
}

// The ways the player leaves the sticker book; each ends the visit, so its new stickers are seen.
class LeavingTheBook : public MeActions, public testing::WithParamInterface<const char *>
{
};

TEST_P(LeavingTheBook, MarksItsStickersSeen)
{
    profile().unlock({ QStringLiteral("trophy-holo") }, {});
    show();
    activate();
    press(view->stickers()->bookLink());
    me::StickerBookView *book = view->stickerBook();
    ASSERT_NE(book, nullptr);
    settleLayouts();
    ASSERT_FALSE(profile().unseen().isEmpty()); // not while browsing
    if (std::string_view(GetParam()) == "back_button") {
        ui::NavigationBar *bar = ui::NavigationBar::of(book);
        ASSERT_NE(bar, nullptr);
        ui::PressButton *back = nullptr;
        for (ui::PressButton *button : bar->findChildren<ui::PressButton *>())
            if (button->accessibleName() == QStringLiteral("Back"))
                back = button;
        press(back);
    } else {
        book->setFocus();
        type(Qt::Key_Left, Qt::AltModifier);
    }
    EXPECT_TRUE(view->stack()->path().isEmpty());
    EXPECT_EQ(view->stickerBook(), nullptr);
    EXPECT_TRUE(profile().unseen().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(MeActions, LeavingTheBook, testing::Values("back_button", "alt_left"),
    [](const auto &info) { return std::string(info.param); });

TEST_F(MeActions, TheWindowGoingWithTheBookOpenEndsTheVisitSafely)
{
    profile().unlock({ QStringLiteral("trophy-holo") }, {});
    auto *window = new ui::ThemeScope(renderLooks[0].theme());
    auto *screen = new me::MeView(context());
    window->setContent(screen);
    window->resize(880, 620);
    window->show();
    settleLayouts();
    press(screen->stickers()->bookLink());
    ASSERT_NE(screen->stickerBook(), nullptr);
    ASSERT_FALSE(profile().unseen().isEmpty());
    // The program quits while the book shows.
    delete window;
    EXPECT_TRUE(profile().unseen().isEmpty());
}

// The ways the player closes a sticker's sheet: it goes and the sticker is no longer selected.
class ClosingAStickerSheet : public MeActions, public testing::WithParamInterface<const char *>
{
};

TEST_P(ClosingAStickerSheet, ClearsTheSelection)
{
    show();
    activate();
    auto *tile = view->stickers()->findChild<ui::PressButton *>(QStringLiteral("sticker.spark"));
    press(tile);
    const QPointer<ui::Sheet> sheet = view->sheet();
    ASSERT_TRUE(sheet);
    ASSERT_NE(detail(), nullptr);
    settleLayouts();
    if (std::string_view(GetParam()) == "done") {
        press(doneButton(sheet));
    } else {
        type(Qt::Key_Escape);
    }
    EXPECT_EQ(view->selectedSticker(), std::nullopt);
    EXPECT_EVENTUALLY(!sheet || sheet->isClosing());
}

INSTANTIATE_TEST_SUITE_P(MeActions, ClosingAStickerSheet, testing::Values("done", "escape"),
    [](const auto &info) { return std::string(info.param); });

// The sticker strip takes a sideways wheel and a Shift-held one, a tile per notch; it leaves a
// plain vertical wheel unused, so that Qt hands it on to the page.
TEST_F(MeActions, TheStripStepsWithAShiftedWheelAndLeavesAPlainOneToThePage)
{
    QStringList ids;
    for (const core::Sticker &sticker : core::StickerCatalog::all().mid(3, 12))
        ids.append(sticker.id);
    profile().unlock(ids, {});
    show();
    QScrollArea *strip = view->stickers()->findChild<QScrollArea *>();
    ASSERT_NE(strip, nullptr);
    ASSERT_GT(strip->horizontalScrollBar()->maximum(), 0);
    // Whether the strip took the wheel.
    const auto wheel = [&](QPoint angle, Qt::KeyboardModifiers modifiers) {
        QWidget *over = strip->viewport();
        const QPointF at = QRectF(over->rect()).center();
        QWheelEvent event(at, over->mapToGlobal(at), QPoint(), angle, Qt::NoButton, modifiers,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &event);
        return event.isAccepted();
    };
    EXPECT_TRUE(wheel(QPoint(0, -120), Qt::ShiftModifier));
    const int tile = strip->horizontalScrollBar()->value();
    EXPECT_GT(tile, 0);
    EXPECT_TRUE(wheel(QPoint(0, -120), Qt::ShiftModifier));
    EXPECT_EQ(strip->horizontalScrollBar()->value(), 2 * tile);
    EXPECT_TRUE(wheel(QPoint(0, 120), Qt::ShiftModifier));
    EXPECT_EQ(strip->horizontalScrollBar()->value(), tile);

    EXPECT_FALSE(wheel(QPoint(0, -120), Qt::NoModifier));
    EXPECT_EQ(strip->horizontalScrollBar()->value(), tile);
}

TEST_F(MeActions, AnAccomplishmentSheetClosesWithItsDoneButton)
{
    show();
    me::AccomplishmentsSection *section = view->accomplishments();
    ASSERT_FALSE(section->rows().isEmpty());
    press(section->rows().first());
    const QPointer<ui::Sheet> sheet = section->sheet();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(section->selectedAccomplishment().has_value());
    settleLayouts();
    press(doneButton(sheet));
    EXPECT_EQ(section->selectedAccomplishment(), std::nullopt);
    EXPECT_EVENTUALLY(!sheet || sheet->isClosing());
}

} // namespace
