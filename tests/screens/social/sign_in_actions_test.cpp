// The sign-in sheet's actions done as the player does them: keys in the fields, presses on the
// mode switch, and submissions that fail.

#include "screens/social/sign_in_view.h"

#include "screens/me/avatar_view.h"
#include "screens/social/social_parts.h"

#include "social_actions.h"
#include "social_fixture.h"

#include "ui/kit/segmented_control.h"
#include "ui/kit/themed_label.h"

#include <QJsonObject>
#include <QSignalSpy>

namespace {

using socialtest::Failure;
using socialtest::requestLog;
using socialtest::waitFor;

class SignInActions : public socialtest::SocialFixture
{
protected:
    social::SignInView *makeView()
    {
        auto *view = new social::SignInView(account, store.profile(), store, cache);
        show(view);
        EXPECT_TRUE(waitFor([&] { return view->usernameField()->hasFocus(); }));
        return view;
    }
    core::ProfileStore &profile() { return store.profile(); }
};

TEST_F(SignInActions, PressingTheModeSwitchTurnsTheSheetAndClearsOnlyTheError)
{
    service.addUser(QStringLiteral("ann"));
    auto *view = makeView();
    QTest::keyClicks(view->usernameField(), QStringLiteral("ann"));
    QTest::keyClicks(view->passwordField(), QStringLiteral("not-her-password"));

    socialtest::pressSegment(view->modePicker(), 1);
    EXPECT_FALSE(view->isCreating());
    EXPECT_EQ(view->bar()->title(), QStringLiteral("Sign in"));
    EXPECT_EQ(view->submitButton()->title(), QStringLiteral("Sign in"));
    EXPECT_EQ(view->footnote()->text(),
        QString::fromUtf16(u"Forgot your password? There\u2019s no email on file, so it can\u2019t "
                           u"be reset. Create a new account if needed."));
    QTest::mouseClick(view->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !view->isBusy() && view->error().has_value(); }));
    EXPECT_EQ(requestLog(service), QStringList { QStringLiteral("POST auth/login") });

    socialtest::pressSegment(view->modePicker(), 0);
    EXPECT_TRUE(view->isCreating());
    EXPECT_EQ(view->bar()->title(), QStringLiteral("Create account"));
    EXPECT_TRUE(view->footnote()->text().startsWith(QStringLiteral("Just a username")));
    EXPECT_FALSE(view->errorLine()->isVisible());
    EXPECT_EQ(view->usernameField()->text(), QStringLiteral("ann"));
    EXPECT_EQ(view->passwordField()->text(), QStringLiteral("not-her-password"));
}

// Return in the username goes on to the password; return in the password sends only once the
// form may be sent, and then sends what was typed.
TEST_F(SignInActions, ReturnGoesOnThenSendsOnlyAValidForm)
{
    auto *view = makeView();
    QSignalSpy dismissed(view, &social::SignInView::dismissed);
    QTest::keyClicks(view->usernameField(), QStringLiteral(" Newcomer "));
    QTest::keyClick(view->usernameField(), Qt::Key_Return);
    EXPECT_TRUE(view->passwordField()->hasFocus());
    QTest::keyClicks(view->passwordField(), QStringLiteral("seven77"));
    QTest::keyClick(view->passwordField(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(view->isBusy());
    EXPECT_TRUE(service.requests().isEmpty());

    QTest::keyClicks(view->passwordField(), QStringLiteral("7"));
    QTest::keyClick(view->passwordField(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return dismissed.count() == 1; }));
    ASSERT_FALSE(service.requests().isEmpty());
    const fake::RecordedRequest &registration = service.requests().first();
    EXPECT_EQ(registration.method, QByteArray("POST"));
    EXPECT_EQ(registration.path, QStringLiteral("auth/register"));
    EXPECT_EQ(registration.json().toObject(),
        (QJsonObject { { QStringLiteral("username"), QStringLiteral("newcomer") },
            { QStringLiteral("password"), QStringLiteral("seven777") } }));
    EXPECT_TRUE(account.isSignedIn());
    EXPECT_EQ(account.username(), QStringLiteral("newcomer"));
}

struct SubmitFailureCase
{
    const char *name;
    bool creating;
    Failure failure;
};

void PrintTo(const SubmitFailureCase &row, std::ostream *out)
{
    *out << row.name;
}

class SignInFailures : public SignInActions, public testing::WithParamInterface<SubmitFailureCase>
{
};

// A refused or cut-off request says why, keeps what was typed, and leaves everything as it was:
// signed out, no token, the local look and photo untouched, nothing more sent.
TEST_P(SignInFailures, SayWhyAndChangeNothing)
{
    const SubmitFailureCase &row = GetParam();
    service.addUser(QStringLiteral("ann"));
    profile().update([](core::ProfileLook &look) {
        look.avatarSticker = QStringLiteral("grid");
        look.avatarImageVersion = QStringLiteral("7"); // the photo of an account before
    });
    profile().saveLocalAvatar(socialtest::jpeg());
    const core::ProfileLook before = profile().look();
    const QString path
        = row.creating ? QStringLiteral("auth/register") : QStringLiteral("auth/login");
    service.inject(socialtest::faultFor(row.failure, "POST", path));

    auto *view = makeView();
    QSignalSpy dismissed(view, &social::SignInView::dismissed);
    if (!row.creating)
        socialtest::pressSegment(view->modePicker(), 1);
    QTest::keyClicks(view->usernameField(), QStringLiteral("ann"));
    QTest::keyClicks(view->passwordField(), QStringLiteral("password1"));
    QTest::mouseClick(view->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(view->isBusy());
    ASSERT_TRUE(waitFor([&] { return !view->isBusy(); }));

    EXPECT_EQ(view->error(), socialtest::textOf(row.failure));
    EXPECT_TRUE(view->errorLine()->isVisible());
    EXPECT_EQ(view->errorLine()->text(), socialtest::textOf(row.failure));
    EXPECT_TRUE(view->submitButton()->isEnabled());
    EXPECT_EQ(view->usernameField()->text(), QStringLiteral("ann"));
    EXPECT_EQ(view->passwordField()->text(), QStringLiteral("password1"));
    EXPECT_EQ(dismissed.count(), 0);
    EXPECT_FALSE(account.isSignedIn());
    EXPECT_EQ(tokens->read(), std::nullopt);
    EXPECT_EQ(profile().look().avatarImageVersion, QStringLiteral("7"));
    EXPECT_EQ(profile().look(), before);
    EXPECT_TRUE(profile().localAvatarData().has_value());
    for (const QString &request : requestLog(service))
        EXPECT_EQ(request, QStringLiteral("POST ") + path);
}

INSTANTIATE_TEST_SUITE_P(Table, SignInFailures,
    testing::Values(SubmitFailureCase { "CreateRefused", true, Failure::refused },
        SubmitFailureCase { "CreateDropped", true, Failure::dropped },
        SubmitFailureCase { "SignInRefused", false, Failure::refused },
        SubmitFailureCase { "SignInDropped", false, Failure::dropped }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SignInActions, ATakenNameSaysSoAndCreatesNothing)
{
    service.addUser(QStringLiteral("ann"), QStringLiteral("her-own-password"));
    auto *view = makeView();
    QTest::keyClicks(view->usernameField(), QStringLiteral("ann"));
    QTest::keyClicks(view->passwordField(), QStringLiteral("password1"));
    QTest::mouseClick(view->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !view->isBusy(); }));
    EXPECT_EQ(view->errorLine()->text(), QStringLiteral("That username is taken."));
    EXPECT_EQ(requestLog(service), QStringList { QStringLiteral("POST auth/register") });
    EXPECT_FALSE(account.isSignedIn());
}

// The avatar at the top is this device's look and photo, and follows them while the sheet is
// open.
TEST_F(SignInActions, TheAvatarFollowsTheLookAndPhotoChangedElsewhere)
{
    auto *view = makeView();
    EXPECT_EQ(view->avatar()->displayedImage(), std::nullopt);
    profile().update([](core::ProfileLook &look) { look.avatarSticker = QStringLiteral("grid"); });
    EXPECT_EQ(view->avatar()->look().avatarSticker, QStringLiteral("grid"));
    profile().saveLocalAvatar(socialtest::jpeg());
    EXPECT_TRUE(view->avatar()->displayedImage().has_value());
    profile().saveLocalAvatar(std::nullopt);
    EXPECT_EQ(view->avatar()->displayedImage(), std::nullopt);
}

} // namespace
