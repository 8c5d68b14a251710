// The sign-in sheet's actions done as the player does them: keys in the fields, presses on the
// mode switch, and submissions that fail.

#include "screens/social/sign_in_view.h"

#include "screens/me/avatar_view.h"
#include "screens/social/social_parts.h"

#include "social_actions.h"
#include "social_fixture.h"

#include "ui/kit/segmented_control.h"
#include "ui/kit/symbol_view.h"
#include "ui/kit/themed_label.h"

#include <QJsonObject>
#include <QSignalSpy>

namespace {

using socialtest::Failure;
using socialtest::requestLog;
using socialtest::waitFor;

// Shows the sign-in sheet to a player who is signed out. The form opens in creating mode, segment
// 0 of the mode switch, so a test that signs in has to turn it to segment 1 first. The table
// suites further down build on this class.
class SignInActions : public socialtest::SocialFixture
{
protected:
    // Returns once the username field has the focus. By then the form's opening move of the focus
    // is over and cannot take it from a field the test goes on to use.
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
    // Has to differ from the password the service gave ann, because the refused login below
    // supplies the error that the switch back must clear.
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
    // A single login and nothing else: a refused sign-in must not go on to register the name.
    EXPECT_EQ(requestLog(service), QStringList { QStringLiteral("POST auth/login") });

    socialtest::pressSegment(view->modePicker(), 0);
    EXPECT_TRUE(view->isCreating());
    EXPECT_EQ(view->bar()->title(), QStringLiteral("Create account"));
    EXPECT_TRUE(view->footnote()->text().startsWith(QStringLiteral("Just a username")));
    // The error line may take a moment to go, so its hiding is waited for, while the mode and the
    // title are checked at once.
    EXPECT_EVENTUALLY(!view->errorLine()->isVisible());
    EXPECT_EQ(view->usernameField()->text(), QStringLiteral("ann"));
    EXPECT_EQ(view->passwordField()->text(), QStringLiteral("not-her-password"));
}

// Return in the username goes on to the password; return in the password sends only once the
// form may be sent, and then sends what was typed.
TEST_F(SignInActions, ReturnGoesOnThenSendsOnlyAValidForm)
{
    auto *view = makeView();
    QSignalSpy dismissed(view, &social::SignInView::dismissed);
    // The spaces and the capital are there on purpose: the account must be registered as
    // "newcomer".
    QTest::keyClicks(view->usernameField(), QStringLiteral(" Newcomer "));
    QTest::keyClick(view->usernameField(), Qt::Key_Return);
    EXPECT_TRUE(view->passwordField()->hasFocus());
    // Seven characters, one short of the eight a password needs, so Return must send nothing.
    QTest::keyClicks(view->passwordField(), QStringLiteral("seven77"));
    QTest::keyClick(view->passwordField(), Qt::Key_Return);
    // Gives the event loop a turn, so that a submission wrongly started by Return could show
    // before the checks.
    QApplication::processEvents();
    EXPECT_FALSE(view->isBusy());
    EXPECT_TRUE(service.requests().isEmpty());

    // The eighth character makes the password "seven777" and the form valid, so the same key now
    // sends it.
    QTest::keyClicks(view->passwordField(), QStringLiteral("7"));
    QTest::keyClick(view->passwordField(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return dismissed.count() == 1; }));
    ASSERT_FALSE(service.requests().isEmpty());
    // The first request has to be the registration; any that follow it in the sign-up are not
    // looked at here. Its body is compared as a whole object, so an extra member would fail the
    // test too.
    const fake::RecordedRequest &registration = service.requests().first();
    EXPECT_EQ(registration.method, QByteArray("POST"));
    EXPECT_EQ(registration.path, QStringLiteral("auth/register"));
    EXPECT_EQ(registration.json().toObject(),
        (QJsonObject { { QStringLiteral("username"), QStringLiteral("newcomer") },
            { QStringLiteral("password"), QStringLiteral("seven777") } }));
    EXPECT_TRUE(account.isSignedIn());
    EXPECT_EQ(account.username(), QStringLiteral("newcomer"));
}

// One row of the failure table: the mode the form is sent in, which also decides the address, and
// the way the service fails it.
struct SubmitFailureCase
{
    // Also ends the test's name, where googletest takes only letters, digits and underscores.
    const char *name;
    bool creating;
    Failure failure;
};

// Found by googletest through the argument's namespace. Without it a failing row would be printed
// as the raw bytes of the struct.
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
    // Gives this device a look, a photo version and, just below, a photo, so that a failed
    // submission which resets one of them is noticed.
    profile().update([](core::ProfileLook &look) {
        look.avatarSticker = QStringLiteral("grid");
        look.avatarImageVersion = QStringLiteral("7"); // the photo of an account before
    });
    profile().saveLocalAvatar(socialtest::jpeg());
    // A copy, taken after the set-up and before the sheet opens, to compare the look with at the
    // end.
    const core::ProfileLook before = profile().look();
    const QString path
        = row.creating ? QStringLiteral("auth/register") : QStringLiteral("auth/login");
    // Bound to the one address this row submits to, and in place before the form is sent.
    service.inject(socialtest::faultFor(row.failure, "POST", path));

    auto *view = makeView();
    QSignalSpy dismissed(view, &social::SignInView::dismissed);
    if (!row.creating)
        socialtest::pressSegment(view->modePicker(), 1);
    QTest::keyClicks(view->usernameField(), QStringLiteral("ann"));
    QTest::keyClicks(view->passwordField(), QStringLiteral("password1"));
    QTest::mouseClick(view->submitButton(), Qt::LeftButton);
    // The form must be busy as soon as the click returns. Without this check the wait below could
    // pass before the submission had even begun.
    ASSERT_TRUE(view->isBusy());
    ASSERT_TRUE(waitFor([&] { return !view->isBusy(); }));

    EXPECT_EQ(view->error(), socialtest::textOf(row.failure));
    EXPECT_TRUE(view->errorLine()->isVisible());
    EXPECT_EQ(view->errorLine()->text(), socialtest::textOf(row.failure));
    // The form is still filled in and can be sent again as it stands.
    EXPECT_TRUE(view->submitButton()->isEnabled());
    EXPECT_EQ(view->usernameField()->text(), QStringLiteral("ann"));
    EXPECT_EQ(view->passwordField()->text(), QStringLiteral("password1"));
    EXPECT_EQ(dismissed.count(), 0);
    EXPECT_FALSE(account.isSignedIn());
    EXPECT_EQ(tokens->read(), std::nullopt);
    EXPECT_EQ(profile().look().avatarImageVersion, QStringLiteral("7"));
    EXPECT_EQ(profile().look(), before);
    EXPECT_TRUE(profile().localAvatarData().has_value());
    // The number of entries is left open, because Qt may repeat a request that was cut off. What
    // matters is that nothing but this row's own POST was sent.
    for (const QString &request : requestLog(service))
        EXPECT_EQ(request, QStringLiteral("POST ") + path);
}

// Both modes against both failures.
INSTANTIATE_TEST_SUITE_P(Table, SignInFailures,
    testing::Values(SubmitFailureCase { "CreateRefused", true, Failure::refused },
        SubmitFailureCase { "CreateDropped", true, Failure::dropped },
        SubmitFailureCase { "SignInRefused", false, Failure::refused },
        SubmitFailureCase { "SignInDropped", false, Failure::dropped }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SignInActions, ATakenNameSaysSoAndCreatesNothing)
{
    // The name belongs to an account with another password, so the registration is refused by the
    // service itself and not by an injected fault.
    service.addUser(QStringLiteral("ann"), QStringLiteral("her-own-password"));
    auto *view = makeView();
    QTest::keyClicks(view->usernameField(), QStringLiteral("ann"));
    QTest::keyClicks(view->passwordField(), QStringLiteral("password1"));
    QTest::mouseClick(view->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !view->isBusy(); }));
    EXPECT_EQ(view->errorLine()->text(), QStringLiteral("That username is taken."));
    // The refusal must end the attempt: no login with the typed password is tried after it.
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
    // A new look reaches the avatar within the update call, so it is checked at once.
    EXPECT_EQ(view->avatar()->look().avatarSticker, QStringLiteral("grid"));
    profile().saveLocalAvatar(socialtest::jpeg());
    // The picture of a saved photo may come later than the save, so it is waited for.
    EXPECT_EVENTUALLY(view->avatar()->displayedImage().has_value());
    // Saving no value removes the photo, and the avatar must drop its picture at once.
    profile().saveLocalAvatar(std::nullopt);
    EXPECT_EQ(view->avatar()->displayedImage(), std::nullopt);
}

// The mode switch answers the arrow keys: Right turns to signing in, Left back to creating, and
// neither goes past its end; what was typed stays, and the mode shown is the one sent.
TEST_F(SignInActions, TheArrowKeysTurnTheModeSwitch)
{
    service.addUser(QStringLiteral("ann"));
    auto *view = makeView();
    QTest::keyClicks(view->usernameField(), QStringLiteral("ann"));
    // The login at the end has to succeed, so this must be the password the service gives a user
    // added without one.
    QTest::keyClicks(view->passwordField(), QStringLiteral("password1"));
    // Starts from creating, index 0. The second Right and the second Left press against an end and
    // must change nothing. The last Right leaves the form signing in, which is why the request
    // below goes to auth/login.
    const struct
    {
        Qt::Key key;
        bool creating;
    } steps[] = { { Qt::Key_Right, false }, { Qt::Key_Right, false }, { Qt::Key_Left, true },
        { Qt::Key_Left, true }, { Qt::Key_Right, false } };
    for (const auto &step : steps) {
        QTest::keyClick(view->modePicker(), step.key);
        EXPECT_EQ(view->isCreating(), step.creating);
        EXPECT_EQ(view->modePicker()->currentIndex(), step.creating ? 0 : 1);
        EXPECT_EQ(view->bar()->title(),
            step.creating ? QStringLiteral("Create account") : QStringLiteral("Sign in"));
    }
    EXPECT_EQ(view->usernameField()->text(), QStringLiteral("ann"));
    EXPECT_EQ(view->passwordField()->text(), QStringLiteral("password1"));
    QSignalSpy dismissed(view, &social::SignInView::dismissed);
    QTest::keyClick(view->passwordField(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return dismissed.count() == 1; }));
    ASSERT_FALSE(service.requests().isEmpty());
    EXPECT_EQ(service.requests().first().method, QByteArray("POST"));
    EXPECT_EQ(service.requests().first().path, QStringLiteral("auth/login"));
    EXPECT_TRUE(account.isSignedIn());
}

// What the sheet shows under the fields after each key the player types: the rule broken (if
// any), the checkmark of a good name, the reveal button once a password is typed, and whether
// the form may go. A name of 20 characters is good; 21 is not.
TEST_F(SignInActions, TheFormIsCheckedAtEachKeyTyped)
{
    const QString range = QString::fromUtf16(u"3\u201320 characters");
    const QString shortPassword = QStringLiteral("Passwords need at least 8 characters");
    // The rows build on each other, each typing into what the last one left. "ab" and "c" make 3
    // letters, 17 more make 20, and "u" makes 21 until a Backspace takes it away. The password
    // goes from 7 characters to 8, back to 7, to 8 again, and is emptied by eight Backspaces at
    // the end.
    const struct
    {
        const char *name;
        bool inPassword;
        QString keys; // typed at the field's end; "\b" is a Backspace
        // An empty password breaks no rule, so the rows without one have no problem to show and
        // yet cannot be sent.
        std::optional<QString> problem;
        // Judges the name alone: it stays while the password is too short and goes at the 21st
        // letter.
        bool checkmark;
        bool reveal;
        bool canSend;
    } steps[] = {
        { "two letters", false, QStringLiteral("ab"), range, false, false, false },
        { "three letters", false, QStringLiteral("c"), std::nullopt, true, false, false },
        { "seven password characters", true, QStringLiteral("passwor"), shortPassword, true, true,
            false },
        { "eight password characters", true, QStringLiteral("d"), std::nullopt, true, true, true },
        { "back to seven", true, QStringLiteral("\b"), shortPassword, true, true, false },
        { "eight again", true, QStringLiteral("d"), std::nullopt, true, true, true },
        { "twenty letters", false, QStringLiteral("defghijklmnopqrst"), std::nullopt, true, true,
            true },
        { "twenty-one letters", false, QStringLiteral("u"), range, false, true, false },
        { "twenty again", false, QStringLiteral("\b"), std::nullopt, true, true, true },
        { "no password", true, QStringLiteral("\b\b\b\b\b\b\b\b"), std::nullopt, true, false,
            false },
    };
    auto *view = makeView();
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        QLineEdit *field = step.inPassword ? view->passwordField() : view->usernameField();
        // QLineEdit selects its whole text when the focus comes by Tab, and the next key would
        // then replace it. With the mouse as the reason, and the cursor moved to the end without a
        // selection, the keys add to what is there.
        field->setFocus(Qt::MouseFocusReason);
        field->end(false);
        for (const QChar key : step.keys) {
            // Deleting takes a press of the Backspace key, so it is sent as a key and the other
            // characters as text.
            if (key == u'\b')
                QTest::keyClick(field, Qt::Key_Backspace);
            else
                QTest::keyClicks(field, QString(key));
        }
        EXPECT_EQ(view->validationLabel()->isVisible(), step.problem.has_value());
        // With no problem the label must be empty as well as hidden.
        EXPECT_EQ(view->validationLabel()->text(), step.problem.value_or(QString()));
        EXPECT_EQ(view->checkmark()->isShown(), step.checkmark);
        EXPECT_EQ(view->revealButton()->isVisible(), step.reveal);
        EXPECT_EQ(view->submitButton()->isEnabled(), step.canSend);
    }
    // The 21st letter was accepted by the field and then deleted, which leaves a to t, 20 letters.
    // The last row emptied the password, so one is typed again before the form is sent.
    EXPECT_EQ(view->usernameField()->text(), QStringLiteral("abcdefghijklmnopqrst"));

    // The name at its edge goes as typed.
    QTest::keyClicks(view->passwordField(), QStringLiteral("password"));
    QSignalSpy dismissed(view, &social::SignInView::dismissed);
    socialtest::press(view->submitButton());
    ASSERT_TRUE(waitFor([&] { return dismissed.count() == 1; })); // the whole sign-up is done
    EXPECT_TRUE(account.isSignedIn());
    EXPECT_EQ(service.requests().first().path, QStringLiteral("auth/register"));
    EXPECT_EQ(service.requests().first().json().toObject().value(u"username").toString(),
        QStringLiteral("abcdefghijklmnopqrst"));
}

// Runs the sign-up once for each way the photo upload can fail; the registration itself is left to
// succeed.
class PhotoUploadFailures : public SignInActions, public testing::WithParamInterface<Failure>
{
};

// The photo upload that follows a new account is not the player's to retry: refused or cut
// off, the account is made, the sheet closes with no error, and the photo stays on this device
// with no version of the service's.
TEST_P(PhotoUploadFailures, StillSignUpAndClose)
{
    // Saved before the account is made, because the upload after a registration sends the photo
    // this device already has.
    profile().saveLocalAvatar(socialtest::jpeg());
    // Only the upload is hit by the fault, so an error on the sheet or a missing account would
    // mean that its failure had spread.
    service.inject(socialtest::faultFor(GetParam(), "PUT", QStringLiteral("me/avatar")));
    auto *view = makeView();
    QSignalSpy dismissed(view, &social::SignInView::dismissed);
    QTest::keyClicks(view->usernameField(), QStringLiteral("ann"));
    QTest::keyClicks(view->passwordField(), QStringLiteral("password1"));
    socialtest::press(view->submitButton());
    ASSERT_TRUE(waitFor([&] { return dismissed.count() == 1; }));
    EXPECT_TRUE(account.isSignedIn());
    EXPECT_TRUE(service.hasUser(QStringLiteral("ann")));
    EXPECT_EQ(view->error(), std::nullopt);
    EXPECT_FALSE(view->errorLine()->isVisible());
    EXPECT_TRUE(profile().localAvatarData().has_value());
    // With no upload accepted there is no version from the service to record.
    EXPECT_EQ(profile().look().avatarImageVersion, std::nullopt);
    // At least one, because the upload must really have been tried and a dropped one may be
    // repeated by Qt.
    EXPECT_GE(requestsTo("PUT", QStringLiteral("me/avatar")), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, PhotoUploadFailures,
    testing::Values(Failure::refused, Failure::dropped),
    [](const auto &info) { return std::string(socialtest::nameOf(info.param)); });

} // namespace
