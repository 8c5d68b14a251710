/*
 * Runs the social page against the fake service and checks what it shows and sends as the account
 * signs in and out. The page follows the account, so most tests change the service or the token
 * first, refresh, and then look at the widgets. A pull to refresh is followed through the
 * service's request log and through a counter that goes up when a signed-in pull is done. Answers
 * come over the event loop, so results are awaited before they are checked.
 */
#include "screens/social/social_view.h"

#include "screens/social/sign_in_view.h"
#include "screens/social/social_parts.h"

#include "social_fixture.h"

#include "ui/kit/segmented_control.h"
#include "ui/sticker_view.h"

#include <QScrollArea>
#include <QSignalSpy>
#include <QWheelEvent>

namespace {

using social::SocialView;
using socialtest::waitFor;

class SocialViewTest : public socialtest::SocialFixture
{
protected:
    // The view goes into the scope and is shown, because isVisible() is false for a widget whose
    // window is hidden.
    SocialView *makeView()
    {
        auto *view = new SocialView(account, store, cache);
        show(view);
        return view;
    }
    // Counts the panels made, by section.
    void countPanels(SocialView *view)
    {
        // Plain widgets stand in for the real panels, so the sections can be counted without the
        // panels sending requests.
        view->setPanelFactory([this](SocialView::Section section, SocialView &) {
            made.append(section);
            return new QWidget;
        });
    }
    // In the order of making, with repeats kept, as a section chosen twice must be made twice.
    QList<SocialView::Section> made;
};

TEST_F(SocialViewTest, SignedOutInvitesToSignIn)
{
    auto *view = makeView();
    EXPECT_TRUE(view->invitation()->isVisible());
    EXPECT_FALSE(view->signedInPart()->isVisible());
    EXPECT_FALSE(view->handleChip()->isVisible());
    EXPECT_EQ(view->findChild<QWidget *>(QStringLiteral("openSignIn")), view->signInButton());
    EXPECT_EQ(view->invitation()->findChildren<ui::StickerView *>().size(), 3);

    QTest::mouseClick(view->signInButton(), Qt::LeftButton);
    EXPECT_TRUE(view->isSigningIn());
    // Searched from the scope and not from the view, as the sheet lies in an overlay above the
    // page.
    EXPECT_NE(scope.findChild<social::SignInView *>(), nullptr);
}

TEST_F(SocialViewTest, SignedInShowsTheHandleAndTheSwitchWithTheRequestCount)
{
    signInAnn();
    service.addUser(QStringLiteral("bob"));
    service.request(QStringLiteral("bob"), QStringLiteral("ann"));
    auto *view = makeView();
    EXPECT_FALSE(view->invitation()->isVisible());
    EXPECT_TRUE(view->signedInPart()->isVisible());
    EXPECT_TRUE(view->handleChip()->isVisible());
    EXPECT_EQ(view->handleChip()->text(), QStringLiteral("@ann"));
    // Bob's request is on the service already, but the account was last refreshed before it, so
    // the title has no number yet.
    EXPECT_EQ(view->friendsTitle(), QStringLiteral("Friends"));

    // The view isn't touched here: its title follows the account's new data.
    fake::await(account.refresh());
    EXPECT_EQ(view->friendsTitle(), QStringLiteral("Friends (1)"));
    EXPECT_EQ(view->sectionPicker()->count(), 2);
    EXPECT_EQ(view->section(), SocialView::leaderboard);
}

TEST_F(SocialViewTest, EachSwitchMakesAFreshPanel)
{
    signInAnn();
    auto *view = makeView();
    countPanels(view);
    view->sectionPicker()->setCurrentIndex(1);
    view->sectionPicker()->setCurrentIndex(0);
    view->sectionPicker()->setCurrentIndex(1);
    // Four panels for three switches: setting the factory makes one for the section already
    // chosen, the leaderboard, and each change of index makes another.
    EXPECT_EQ(made,
        (QList { SocialView::leaderboard, SocialView::friends, SocialView::leaderboard,
            SocialView::friends }));
    EXPECT_NE(view->panel(), nullptr);

    // Signing out drops the panel; signing in again starts the chosen one afresh.
    fake::await(account.logout());
    EXPECT_EQ(view->panel(), nullptr);
    // Logging out ended the old session, so a new token is stored before refresh() can sign the
    // account in again.
    tokens->write(service.signIn(QStringLiteral("ann")));
    fake::await(account.refresh());
    // Four from before and one for signing in again. It is the friends panel, because the chosen
    // section outlives the signed-out spell.
    EXPECT_EQ(made.size(), 5);
    EXPECT_EQ(made.last(), SocialView::friends);
    EXPECT_NE(view->panel(), nullptr);
}

TEST_F(SocialViewTest, APullWhileSignedOutOnlyRereadsTheDay)
{
    auto *view = makeView();
    fake::await(view->refresh());
    EXPECT_EQ(view->refreshNonce(), 0);
    // The log wasn't cleared in this test, so it also shows that making the signed-out page sends
    // nothing.
    EXPECT_TRUE(service.requests().isEmpty());
    EXPECT_FALSE(view->isRefreshing());
}

TEST_F(SocialViewTest, APullWhileSignedInRefreshesSynchronisesAndRaisesTheCounter)
{
    signInAnn();
    auto *view = makeView();
    QSignalSpy raised(view, &SocialView::refreshNonceChanged);
    fake::await(view->refresh());
    // signInAnn emptied the log, so these two are the pull's own requests. Their order counts: the
    // account is refreshed before the stats are sent.
    EXPECT_EQ(socialtest::requestLog(service),
        (QStringList { QStringLiteral("GET me"), QStringLiteral("PUT me/stats") }));
    EXPECT_EQ(view->refreshNonce(), 1);
    // One signal for the whole pull, not one for each request.
    EXPECT_EQ(raised.count(), 1);
}

TEST_F(SocialViewTest, AnEndedSessionStillRaisesTheCounterThenInvites)
{
    signInAnn();
    auto *view = makeView();
    // The service doesn't know this token, so the refresh ends the session. The stats are then not
    // sent, but the counter still goes up.
    tokens->write(QStringLiteral("expired"));
    fake::await(view->refresh());
    EXPECT_EQ(view->refreshNonce(), 1);
    EXPECT_FALSE(account.isSignedIn());
    EXPECT_EQ(requestsTo("PUT", QStringLiteral("me/stats")), 0);
    EXPECT_TRUE(view->invitation()->isVisible());
    EXPECT_FALSE(view->signedInPart()->isVisible());
}

TEST_F(SocialViewTest, F5CtrlRAndAPullOfTheWheelRefresh)
{
    signInAnn();
    auto *view = makeView();
    // Qt matches window shortcuts in the active window, so the window is activated before any key
    // is sent.
    scope.activateWindow();
    QTest::keyClick(view, Qt::Key_F5);
    // Each pull is awaited before the next begins, so every step of the counter belongs to one way
    // of asking.
    ASSERT_TRUE(waitFor([&] { return view->refreshNonce() == 1; }));
    QTest::keyClick(view, Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return view->refreshNonce() == 2; }));

    // Two notches upwards at the top of the page.
    QWidget *viewport = view->scrollArea()->viewport();
    for (int i = 0; i < 2; ++i) {
        // 120 is one notch of an ordinary wheel, and a positive value turns it upwards. The events
        // go to the viewport, where a scroll area receives its wheel.
        QWheelEvent wheel(QPointF(100, 100), viewport->mapToGlobal(QPointF(100, 100)), QPoint(),
            QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    }
    ASSERT_TRUE(waitFor([&] { return view->refreshNonce() == 3; }));
}

TEST_F(SocialViewTest, SigningInFromTheSheetShowsTheSwitchAndClosesTheSheet)
{
    service.addUser(QStringLiteral("ann"));
    auto *view = makeView();
    view->setSigningIn(true);
    auto *signIn = scope.findChild<social::SignInView *>();
    ASSERT_NE(signIn, nullptr);
    // The sheet opens ready to create an account, and ann exists already, so it is switched to
    // signing in before the fields are sent.
    signIn->setCreating(false);
    signIn->usernameField()->setText(QStringLiteral("ann"));
    signIn->passwordField()->setText(QStringLiteral("password1"));
    signIn->submit();
    // The sheet closes by itself once the sign-in succeeds, so its closing marks the end of the
    // whole exchange.
    ASSERT_TRUE(waitFor([&] { return !view->isSigningIn(); }));
    EXPECT_TRUE(account.isSignedIn());
    EXPECT_TRUE(view->signedInPart()->isVisible());
    EXPECT_EQ(view->handleChip()->text(), QStringLiteral("@ann"));
}

} // namespace
