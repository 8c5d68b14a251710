/*
 * Drives the sign-in sheet through its widgets against a fake service and checks what the view
 * shows, which requests the service recorded, and what the account and profile store hold
 * afterwards. A test first prepares the service and the local profile, then builds the view, fills
 * in the fields, submits and waits for the busy state to end. The requests run while the event
 * loop turns, so results are read only after such a wait. Where a test compares the request log,
 * the order of the list is part of the check. Faults are injected before the submit they should
 * meet.
 */
#include "screens/social/sign_in_view.h"

#include "screens/me/avatar_view.h"
#include "screens/social/social_parts.h"

#include "social_fixture.h"

#include "ui/kit/segmented_control.h"
#include "ui/kit/symbol_view.h"
#include "ui/kit/themed_label.h"

#include <QDeadlineTimer>
#include <QDirIterator>
#include <QFile>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QUuid>

namespace {

using socialtest::requestLog;
using socialtest::waitFor;

// The helpers work on the fixture's own account, store and service. A test that needs another
// account, such as the keychain one, builds its view itself instead of calling makeView.
class SignInViewTest : public socialtest::SocialFixture
{
protected:
    // The view has to be shown, because a Qt widget under a hidden parent reports isVisible() as
    // false and can't take the focus.
    social::SignInView *makeView()
    {
        auto *view = new social::SignInView(account, store.profile(), store, cache);
        show(view);
        return view;
    }
    // Replaces the whole text of both fields in one step, so a second call in the same test leaves
    // nothing of the first values behind.
    void type(social::SignInView *view, const QString &username, const QString &password)
    {
        view->usernameField()->setText(username);
        view->passwordField()->setText(password);
    }
    // Submits with the button and waits for the request to end.
    void submitAndWait(social::SignInView *view)
    {
        // A click on a disabled button does nothing, so this is checked first. A failed ASSERT
        // leaves only this helper, not the test that called it.
        ASSERT_TRUE(view->submitButton()->isEnabled());
        QTest::mouseClick(view->submitButton(), Qt::LeftButton);
        // The click must set the busy state before it returns. Otherwise the wait below would be
        // over at once, before any request had gone out.
        ASSERT_TRUE(view->isBusy());
        // Busy covers the whole chain and not just the first request: the tests read the complete
        // request log straight after this wait.
        ASSERT_TRUE(waitFor([&] { return !view->isBusy(); }));
    }
    // ann exists on the service with password1 and this profile.
    void annOnService(const std::function<void(QJsonObject &)> &change = {})
    {
        service.addUser(QStringLiteral("ann"));
        // This is a local copy of the profile; a change to it reaches the service only through
        // setProfile below.
        QJsonObject profile = service.profile(QStringLiteral("ann"));
        // With no argument the function is empty, and calling an empty std::function throws. The
        // profile then goes back as the service made it.
        if (change)
            change(profile);
        service.setProfile(QStringLiteral("ann"), profile);
    }
    core::ProfileStore &profile() { return store.profile(); }
};

TEST_F(SignInViewTest, OpensToCreateWithEmptyFieldsAndTheSubmitDisabled)
{
    auto *view = makeView();
    EXPECT_TRUE(view->isCreating());
    EXPECT_EQ(view->bar()->title(), QStringLiteral("Create account"));
    EXPECT_TRUE(view->usernameField()->text().isEmpty());
    EXPECT_EQ(view->passwordField()->echoMode(), QLineEdit::Password);
    // The enabled state and the dimmed look are checked apart, since one could change without the
    // other.
    EXPECT_FALSE(view->submitButton()->isEnabled());
    EXPECT_TRUE(view->submitButton()->isDimmed());
    EXPECT_FALSE(view->errorLine()->isVisible());
    EXPECT_FALSE(view->revealButton()->isVisible());
    // Focus may arrive only once the event loop has run, so it is waited for.
    EXPECT_TRUE(waitFor([&] { return view->usernameField()->hasFocus(); }));
    // The object names are a way to find these widgets from outside, so each name must lead to the
    // same widget as its accessor.
    EXPECT_EQ(view->findChild<QWidget *>(QStringLiteral("username")), view->usernameField());
    EXPECT_EQ(view->findChild<QWidget *>(QStringLiteral("submit")), view->submitButton());
}

TEST_F(SignInViewTest, ValidatesAsTheNameAndPasswordAreTyped)
{
    auto *view = makeView();
    // Two letters are one short of the minimum of 3. The password is still empty, and the label
    // speaks of the name.
    type(view, QStringLiteral("ab"), QString());
    EXPECT_TRUE(view->validationLabel()->isVisible());
    EXPECT_EQ(view->validationLabel()->text(), QString::fromUtf16(u"3\u201320 characters"));
    EXPECT_FALSE(view->checkmark()->isVisible());

    // Without its outer spaces the name has three letters, the fewest allowed, so it gets its
    // checkmark. The password has seven characters, one too few, and the label moves on to it.
    type(view, QStringLiteral("  Ann "), QStringLiteral("passwor"));
    EXPECT_TRUE(view->checkmark()->isVisible());
    EXPECT_EQ(
        view->validationLabel()->text(), QStringLiteral("Passwords need at least 8 characters"));
    EXPECT_FALSE(view->submitButton()->isEnabled());
    EXPECT_TRUE(view->revealButton()->isVisible());

    // The eighth character is the one that makes the form valid.
    view->passwordField()->setText(QStringLiteral("password"));
    EXPECT_FALSE(view->validationLabel()->isVisible());
    EXPECT_TRUE(view->submitButton()->isEnabled());
    EXPECT_FALSE(view->submitButton()->isDimmed());

    // Sign-in mode checks nothing but presence.
    view->modePicker()->setCurrentIndex(1);
    // Both values would fail the create rules, with 1 letter against 3 and 1 character against 8,
    // yet here they are enough to submit.
    type(view, QStringLiteral("x"), QStringLiteral("y"));
    EXPECT_EQ(view->bar()->title(), QStringLiteral("Sign in"));
    EXPECT_EQ(view->submitButton()->title(), QStringLiteral("Sign in"));
    EXPECT_FALSE(view->validationLabel()->isVisible());
    EXPECT_FALSE(view->checkmark()->isShown()); // and gone once its fade ends
    EXPECT_TRUE(view->submitButton()->isEnabled());
}

TEST_F(SignInViewTest, TheToggleAloneRevealsThePassword)
{
    auto *view = makeView();
    type(view, QStringLiteral("ann"), QStringLiteral("secret12"));
    // The accessible name tells what the next click will do, so it has to change together with the
    // echo mode.
    EXPECT_EQ(view->revealButton()->accessibleName(), QStringLiteral("Show password"));
    QTest::mouseClick(view->revealButton(), Qt::LeftButton);
    EXPECT_EQ(view->passwordField()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(view->revealButton()->accessibleName(), QStringLiteral("Hide password"));
    view->setCreating(false); // the mode switch keeps the choice and the text
    EXPECT_EQ(view->passwordField()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(view->passwordField()->text(), QStringLiteral("secret12"));
    QTest::mouseClick(view->revealButton(), Qt::LeftButton);
    EXPECT_EQ(view->passwordField()->echoMode(), QLineEdit::Password);
}

TEST_F(SignInViewTest, SignUpSendsTheTrimmedNameThenTheLookPhotoAndSync)
{
    profile().saveLocalAvatar(socialtest::jpeg());
    auto *view = makeView();
    // A spy counts only the signals sent after it was made, so it comes before the submit.
    QSignalSpy dismissed(view, &social::SignInView::dismissed);
    type(view, QStringLiteral("  Ann "), QStringLiteral("password1"));
    submitAndWait(view);

    // Registration comes first, and the look goes before the photo. Comparing the whole list also
    // shows that nothing else was sent.
    EXPECT_EQ(requestLog(service),
        (QStringList { QStringLiteral("POST auth/register"), QStringLiteral("PATCH me/profile"),
            QStringLiteral("PUT me/avatar"), QStringLiteral("PUT me/stats") }));
    const QJsonObject body = service.requests().first().json().toObject();
    // The typed "  Ann " arrives trimmed and in lower case, while the password is passed on
    // unchanged.
    EXPECT_EQ(body.value(u"username").toString(), QStringLiteral("ann"));
    EXPECT_EQ(body.value(u"password").toString(), QStringLiteral("password1"));
    // Index 2 is the PUT me/avatar of the list above.
    EXPECT_EQ(service.requests()[2].header("Content-Type"), QByteArray("image/jpeg"));
    EXPECT_EQ(service.avatar(QStringLiteral("ann")), *profile().localAvatarData());
    EXPECT_TRUE(account.isSignedIn());
    EXPECT_EQ(profile().look().avatarImageVersion, QStringLiteral("v1"));
    EXPECT_EQ(dismissed.count(), 1);
}

TEST_F(SignInViewTest, AFailedPhotoUploadStillSignsUpAndCloses)
{
    profile().saveLocalAvatar(socialtest::jpeg());
    // The fault is bound to the photo upload alone, so the registration before it still succeeds.
    service.inject(fake::Fault::error(500, QStringLiteral("server_error"), QStringLiteral("no"))
                       .on("PUT", QStringLiteral("me/avatar")));
    auto *view = makeView();
    QSignalSpy dismissed(view, &social::SignInView::dismissed);
    type(view, QStringLiteral("ann"), QStringLiteral("password1"));
    submitAndWait(view);
    EXPECT_TRUE(account.isSignedIn());
    EXPECT_EQ(dismissed.count(), 1);
    EXPECT_FALSE(view->errorLine()->isVisible());
    EXPECT_TRUE(profile().localAvatarData().has_value());
    // The photo is still held locally, but without a successful upload the look gets no image
    // version.
    EXPECT_EQ(profile().look().avatarImageVersion, std::nullopt);
}

TEST_F(SignInViewTest, LoginToABlankAccountPushesTheLocalLookAndPhoto)
{
    // No change is passed, so the account keeps the plain profile of a new user. That is what
    // makes the login push the local look instead of adopting the remote one.
    annOnService();
    profile().update([](core::ProfileLook &look) {
        look.avatarSticker = QStringLiteral("grid"); // a starter sticker
        look.banner = core::ProfileBanner::dots;
        look.bio = QStringLiteral("Hello");
    });
    profile().saveLocalAvatar(socialtest::jpeg());
    auto *view = makeView();
    view->setCreating(false);
    type(view, QStringLiteral("ANN"), QStringLiteral("password1"));
    submitAndWait(view);

    // GET me follows the login because the account's profile decides which side wins. The photo
    // goes before the look here, the reverse of a sign-up.
    EXPECT_EQ(requestLog(service),
        (QStringList { QStringLiteral("POST auth/login"), QStringLiteral("GET me"),
            QStringLiteral("PUT me/avatar"), QStringLiteral("PATCH me/profile"),
            QStringLiteral("PUT me/stats") }));
    EXPECT_EQ(service.requests().first().json().toObject().value(u"username").toString(),
        QStringLiteral("ann"));
    // Index 3 is the PATCH in this order; after a sign-up it would be index 1.
    const QJsonObject patch = service.requests()[3].json().toObject();
    EXPECT_EQ(patch.value(u"banner").toString(), QStringLiteral("dots"));
    EXPECT_EQ(patch.value(u"bio").toString(), QStringLiteral("Hello"));
    EXPECT_EQ(account.profile()->avatar.sticker, QStringLiteral("grid"));
    EXPECT_EQ(profile().look().avatarSticker, QStringLiteral("grid"));
    EXPECT_TRUE(profile().localAvatarData().has_value()); // the photo stays here too
    EXPECT_EQ(profile().look().avatarImageVersion, QStringLiteral("v1"));
}

TEST_F(SignInViewTest, LoginToAnAccountWithAPhotoAdoptsItsLook)
{
    annOnService([](QJsonObject &profile) {
        // withImageVersion returns the changed object, so the result has to be assigned before the
        // banner is added to it.
        profile = fake::withImageVersion(profile, QStringLiteral("7"));
        profile.insert(QStringLiteral("banner"), QStringLiteral("aurora"));
    });
    profile().saveLocalAvatar(socialtest::jpeg());
    auto *view = makeView();
    view->setCreating(false);
    type(view, QStringLiteral("ann"), QStringLiteral("password1"));
    submitAndWait(view);

    // Neither PUT me/avatar nor PATCH me/profile appears: the local photo and look must not
    // overwrite those of the account. Only the stats are sent.
    EXPECT_EQ(requestLog(service),
        (QStringList { QStringLiteral("POST auth/login"), QStringLiteral("GET me"),
            QStringLiteral("PUT me/stats") }));
    EXPECT_EQ(profile().look().avatarImageVersion, QStringLiteral("7"));
    EXPECT_EQ(profile().look().banner, core::ProfileBanner::aurora);
    EXPECT_EQ(profile().localAvatarData(), std::nullopt); // the account's photo shows instead
    // The avatar in the open view must follow the adopted look too, not only the store.
    EXPECT_TRUE(view->avatar()->look().avatarImageVersion.has_value());
}

TEST_F(SignInViewTest, ARefusedLoginShowsWhyAndKeepsTheTypedValues)
{
    annOnService();
    auto *view = makeView();
    QSignalSpy dismissed(view, &social::SignInView::dismissed);
    view->setCreating(false);
    type(view, QStringLiteral("ann"), QStringLiteral("wrong-password"));
    submitAndWait(view);

    EXPECT_FALSE(view->isBusy());
    EXPECT_TRUE(view->errorLine()->isVisible());
    EXPECT_EQ(view->errorLine()->text(),
        QString::fromUtf16(u"That username and password don\u2019t match."));
    EXPECT_EQ(view->findChild<QWidget *>(QStringLiteral("signInError")), view->errorLine());
    // The user can try again at once, without editing a field first.
    EXPECT_TRUE(view->submitButton()->isEnabled());
    EXPECT_FALSE(account.isSignedIn());
    EXPECT_EQ(dismissed.count(), 0);

    view->setCreating(true); // switching modes clears only the error
    // The line need not be hidden the moment setCreating returns, so the check is repeated until
    // it holds.
    EXPECT_EVENTUALLY(!view->errorLine()->isVisible());
    EXPECT_EQ(view->usernameField()->text(), QStringLiteral("ann"));
    EXPECT_EQ(view->passwordField()->text(), QStringLiteral("wrong-password"));
}

TEST_F(SignInViewTest, AnAnswerThatIsNoServiceErrorShowsTheGeneralSentence)
{
    annOnService();
    auto *view = makeView();
    view->setCreating(false);
    type(view, QStringLiteral("ann"), QStringLiteral("password1"));
    // There is no on() to tie this fault to a method and path. It is injected just before the
    // submit, so the login, the first request, meets it.
    service.inject(fake::Fault::malformed());
    submitAndWait(view);
    EXPECT_TRUE(view->errorLine()->isVisible());
    EXPECT_EQ(view->errorLine()->text(), QStringLiteral("Something went wrong."));
    EXPECT_FALSE(account.isSignedIn());
    EXPECT_TRUE(view->submitButton()->isEnabled());
}

TEST_F(SignInViewTest, PasswordsReachTheServiceExactlyAsTyped)
{
    // Each part would show up a different change: the outer spaces trimming, the quote, backslash
    // and control characters wrong JSON escaping, and the e followed by U+0301 a merge into one
    // composed character.
    const QString password = QString::fromUtf16(u" quo\"te \\back\u0001\t\n e\u0301 ");
    auto *view = makeView();
    type(view, QStringLiteral("ann"), password);
    submitAndWait(view);
    EXPECT_EQ(service.requests().first().json().toObject().value(u"password").toString(), password);
    EXPECT_TRUE(account.isSignedIn());
}

TEST_F(SignInViewTest, BusyWhileTheRequestRunsAndASecondSubmitSendsNothing)
{
    // The held request stays unanswered until releaseHeld, which gives the test time to look at
    // the busy state.
    service.inject(fake::Fault::hold().on("POST", QStringLiteral("auth/register")));
    auto *view = makeView();
    type(view, QStringLiteral("ann"), QStringLiteral("password1"));
    // submitAndWait can't be used here: it would wait for an end that comes only after the release
    // below.
    view->submit();
    ASSERT_TRUE(waitFor([&] { return requestsTo("POST", QStringLiteral("auth/register")) == 1; }));
    EXPECT_TRUE(view->isBusy());
    EXPECT_TRUE(view->submitButton()->isBusy());
    EXPECT_FALSE(view->submitButton()->isEnabled());
    EXPECT_TRUE(view->usernameField()->isEnabled()); // the fields stay usable
    // Both ways past the disabled button are tried, the direct call and the Return key.
    view->submit();
    QTest::keyClick(view->passwordField(), Qt::Key_Return);
    service.server().releaseHeld();
    ASSERT_TRUE(waitFor([&] { return !view->isBusy(); }));
    // Counted after the first request has ended, so a second submit that was merely queued would
    // be noticed as well.
    EXPECT_EQ(requestsTo("POST", QStringLiteral("auth/register")), 1);
}

TEST_F(SignInViewTest, CancelClosesTheSheetButTheRequestRunsOn)
{
    service.inject(fake::Fault::hold().on("POST", QStringLiteral("auth/register")));
    auto *host = new QWidget;
    show(host);
    ui::SheetPresenter presenter(
        host, [&] { return new social::SignInView(account, store.profile(), store, cache); },
        social::SignInView::sheetOptions());
    presenter.setPresented(true);
    // The presenter builds the view through its factory, so the test has to fetch it from the
    // sheet. Nothing uses this pointer after the cancel click, which closes the sheet.
    auto *view = qobject_cast<social::SignInView *>(presenter.sheet()->content());
    ASSERT_NE(view, nullptr);
    type(view, QStringLiteral("ann"), QStringLiteral("password1"));
    QTest::keyClick(view->passwordField(), Qt::Key_Return); // the password's return submits
    ASSERT_TRUE(waitFor([&] { return requestsTo("POST", QStringLiteral("auth/register")) == 1; }));
    QTest::mouseClick(view->bar()->button(), Qt::LeftButton);
    EXPECT_FALSE(presenter.isPresented());
    // The spy is made while the registration is still held, so the sync can't have happened before
    // it listens.
    QSignalSpy synced(&store, &game::SudokuStore::syncRevisionChanged);
    service.server().releaseHeld();
    EXPECT_TRUE(waitFor([&] { return synced.count() == 1; })); // the last step of the request
    EXPECT_TRUE(account.isSignedIn());
}

TEST_F(SignInViewTest, TheSiteLinksOpenThePrivacyAndTermsPages)
{
    auto *view = makeView();
    QList<QUrl> opened;
    // The opener takes the place of the real one, so the clicks only record their addresses. It
    // refers to the local list, which must outlive the clicks.
    view->setLinkOpener([&](const QUrl &url) { opened.append(url); });
    QTest::mouseClick(view->privacyLink(), Qt::LeftButton);
    QTest::mouseClick(view->termsLink(), Qt::LeftButton);
    EXPECT_EQ(opened,
        (QList<QUrl> { QUrl(QStringLiteral("https://tavo.app/privacy/")),
            QUrl(QStringLiteral("https://tavo.app/terms/")) }));
}

// Every file below folder that holds text.
QStringList filesHolding(const QString &folder, const QByteArray &text)
{
    // The match is on raw bytes, so text must be in the encoding the files would use. It must not
    // be empty either, because an empty array is contained in every file.
    QStringList found;
    // Hidden entries are included because settings and data often lie in dot folders. Symbolic
    // links are left out.
    QDirIterator files(
        folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        // The content is read only if the file opens; one that can't be opened is not listed.
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
            found.append(file.fileName());
    }
    return found;
}

// Runs under scripts/test, where a test keyring on a private session bus is unlocked.
TEST_F(SignInViewTest, TheTokenLivesInTheSecretServiceAndInNoFile)
{
    // A new UUID for each run keeps entries of other runs from being taken for this one's token.
    const QString serviceName
        = QStringLiteral("app.tavo.tests.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    auto keychain = std::make_shared<online::KeychainTokenStore>(serviceName);
    // The settings file of this account lies under dir, one of the folders searched below, so a
    // token written there would be found.
    online::Account keyed(keychain, service.baseUrl(),
        std::make_shared<QSettings>(
            dir.filePath(QStringLiteral("keyed.ini")), QSettings::IniFormat));
    auto *view = new social::SignInView(keyed, store.profile(), store, cache);
    show(view);
    type(view, QStringLiteral("ann"), QStringLiteral("password1"));
    submitAndWait(view);
    ASSERT_TRUE(keyed.isSignedIn());

    // A second store on the same service finds it: it is not only in this process's memory.
    ASSERT_TRUE(keychain->finishWrites(QDeadlineTimer::Forever));
    const online::KeychainTokenStore second(serviceName);
    const std::optional<QString> token = second.fetch().result();
    ASSERT_TRUE(token.has_value()) << "no Secret Service kept the token";
    EXPECT_TRUE(service.isValidToken(*token));
    // The data, config and cache folders are named besides the home folder because the environment
    // can place them outside it. If they lie inside, they are just searched twice.
    for (const QString &folder : { QDir::homePath(), dir.path(),
             QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
             QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
             QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) })
        EXPECT_EQ(filesHolding(folder, token->toUtf8()), QStringList()) << folder.toStdString();
    // Writing no value clears the token, so that this run's entry doesn't stay in the keyring.
    keychain->write(std::nullopt);
}

} // namespace
