#include "online/account.h"

#include "online/service_bodies.h"

#include "core/launch_options.h"
#include "core/preferences.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFutureWatcher>
#include <QNetworkAccessManager>

#include <QCoroFuture>

#include <chrono>

namespace online {

namespace {

QUrl chooseBase(const std::optional<QUrl> &given, const std::shared_ptr<QSettings> &preferences)
{
    if (given)
        return *given;
    const core::LaunchOptions launch(QCoreApplication::arguments(), preferences);
    return launch.apiBase().value_or(APIClient::defaultBase());
}

// The answer of a sign-in that did not leave the player signed in.
APIError sessionEnded()
{
    return { 0, QStringLiteral("unauthorized"),
        QStringLiteral("The sign-in did not last. Sign in again.") };
}

// The longest the end of the program waits for the token's last write.
constexpr std::chrono::milliseconds quitWait { 300 };

} // namespace

Account::Account(std::shared_ptr<TokenStore> tokens, std::optional<QUrl> base,
    std::shared_ptr<QSettings> preferences, APIClient::Limits limits, QObject *parent)
    : QObject(parent)
    , m_tokens(std::move(tokens))
    , m_preferences(std::move(preferences))
    , m_ended(std::make_shared<EndedSessions>(m_preferences))
    , m_network(new QNetworkAccessManager(this))
    , m_api(
          chooseBase(base, m_preferences), *m_network,
          [tokens = m_tokens, ended = m_ended]() -> std::optional<QString> {
              std::optional<QString> token = tokens->read();
              if (token && ended->names(*token))
                  return std::nullopt;
              return token;
          },
          limits)
{
    // No request at start-up: a token and a readable cache are enough to be signed in. A store
    // that holds its token has restored the session before this returns. The token of a session
    // ended here is erased again, at each start until the store has let go of it.
    if (m_preferences->contains(profileKey) || !m_ended->isEmpty())
        restoreSession();
}

Account::~Account() = default;

Account &Account::shared()
{
    static Account *const account = [] {
        const auto tokens
            = std::make_shared<KeychainTokenStore>(KeychainTokenStore::applicationService());
        auto *made = new Account(tokens, std::nullopt, core::openPreferences());
        // A sign-out just before the end still reaches the keyring if it answers; a keyring
        // waiting on a prompt does not hold the end for long.
        if (auto *application = QCoreApplication::instance())
            QObject::connect(application, &QCoreApplication::aboutToQuit, made,
                [tokens] { tokens->finishWrites(QDeadlineTimer(quitWait)); });
        return made;
    }();
    return *account;
}

std::optional<QString> Account::username() const
{
    if (!m_profile)
        return std::nullopt;
    return m_profile->username;
}

std::optional<RemoteProfile> Account::cachedProfile() const
{
    const std::optional<QString> text = core::preferenceString(*m_preferences, profileKey);
    if (!text)
        return std::nullopt;
    try {
        return core::fromJson<RemoteProfile>(core::parseJson(text->toUtf8()));
    } catch (const core::DecodeError &) {
        // Left in place: a later refresh replaces it.
        return std::nullopt;
    }
}

void Account::setProfile(const std::optional<RemoteProfile> &profile)
{
    const bool changed = profile != m_profile;
    m_profile = profile;
    // A session the player ended keeps its profile in memory until the service answers, never
    // on disk.
    if (profile && m_endingSession != m_generation) {
        const QByteArray bytes = core::encodeJson(core::toJson(*profile));
        m_preferences->setValue(profileKey, QString::fromUtf8(bytes));
    } else {
        m_preferences->remove(profileKey);
    }
    if (changed)
        Q_EMIT profileChanged();
}

void Account::setBlocked(const QSet<QString> &blocked)
{
    if (blocked == m_blocked)
        return;
    m_blocked = blocked;
    Q_EMIT blockedChanged();
}

void Account::setIncomingRequests(qint64 count)
{
    if (count == m_incomingRequests)
        return;
    m_incomingRequests = count;
    Q_EMIT incomingRequestsChanged();
}

void Account::dropSession()
{
    ++m_generation;
    m_tokens->write(std::nullopt);
    setProfile(std::nullopt);
    setIncomingRequests(0);
}

void Account::signOutLocally()
{
    ++m_generation;
    m_tokens->write(std::nullopt);
    setProfile(std::nullopt);
    setBlocked({});
    setIncomingRequests(0);
}

QCoro::Task<std::optional<QString>> Account::readToken()
{
    const Session alive(this);
    // The future is a named local: a temporary inside the co_await would be destroyed twice by
    // GCC 12.
    QFuture<std::optional<QString>> reading = m_tokens->fetch();
    const std::optional<QString> token = co_await reading;
    if (!alive.isAlive() || !token || !m_ended->names(*token))
        co_return token;
    eraseEnded(*token);
    co_return std::nullopt;
}

void Account::eraseEnded(const QString &token)
{
    // A sign-in since the lookup wrote a token of its own, which replaces this one.
    if (m_tokens->read() == token)
        m_tokens->write(std::nullopt);
    forgetEndedOnceWritten();
}

void Account::forgetEndedOnceWritten()
{
    // A store that fails the delete keeps them for the next start.
    const auto forget = [ended = m_ended->fingerprints(), sessions = m_ended](bool replaced) {
        if (replaced)
            sessions->forget(ended);
    };
    const QFuture<bool> written = m_tokens->written();
    if (written.isFinished()) {
        forget(written.result());
        return;
    }
    // A watcher of the account's own: an answer after the account is gone reaches no one.
    auto *watcher = new QFutureWatcher<bool>(this);
    connect(watcher, &QFutureWatcher<bool>::finished, this, [watcher, forget] {
        const QFuture<bool> answered = watcher->future();
        if (answered.resultCount() > 0)
            forget(answered.result());
        watcher->deleteLater();
    });
    watcher->setFuture(written);
}

QCoro::Task<> Account::restoreSession()
{
    const Session session(this);
    const bool hasToken = (co_await readToken()).has_value();
    // A sign-in, sign-out or refresh meanwhile knows better.
    if (!session.isCurrent() || m_profile || !hasToken)
        co_return;
    // As read: a cache that does not decode stays as it is.
    m_profile = cachedProfile();
    if (m_profile)
        Q_EMIT profileChanged();
}

QCoro::Task<> Account::refresh()
{
    const Session reading(this);
    const bool hasToken = (co_await readToken()).has_value();
    if (!reading.isCurrent())
        co_return;
    if (!hasToken) {
        // A sign-out waiting on the service ends the session itself once it has its answer.
        if (m_signingOut > 0)
            co_return;
        ++m_generation;
        setProfile(std::nullopt);
        co_return;
    }
    const Session session(this);
    try {
        const MeResponse me
            = co_await m_api.send<MeResponse>(QStringLiteral("GET"), QStringLiteral("me"));
        if (!session.isCurrent())
            co_return;
        setProfile(me.profile);
        setBlocked(QSet<QString>(me.blocked.begin(), me.blocked.end()));
        if (me.incomingRequests)
            setIncomingRequests(*me.incomingRequests);
    } catch (const APIError &error) {
        if (session.isCurrent() && error.code == u"unauthorized")
            dropSession();
    } catch (...) {
        // Offline, unreadable answers and the like: try again at the next refresh.
    }
}

QCoro::Task<Account::Session> Account::openSession(QString path, QString username, QString password)
{
    const Session session = Session::signIn(this);
    const Credentials credentials { username.toLower(), password };
    const SessionResponse response
        = co_await m_api.send<SessionResponse>(QStringLiteral("POST"), path, credentials);
    if (!session.isCurrent())
        throw sessionEnded();
    m_tokens->write(response.token);
    setProfile(response.profile);
    co_return session;
}

QCoro::Task<> Account::registerAccount(QString username, QString password, core::ProfileLook look)
{
    co_await openSession(QStringLiteral("auth/register"), username, password);
    try {
        co_await updateLook(std::move(look));
    } catch (...) {
        // Signed up all the same; the look goes with the next profile edit.
    }
}

QCoro::Task<> Account::login(QString username, QString password)
{
    const Session session = co_await openSession(QStringLiteral("auth/login"), username, password);
    co_await refresh();
    if (!session.isCurrent() || !isSignedIn())
        throw sessionEnded();
}

QCoro::Task<> Account::logout()
{
    // The player's word is final on this device from the press on: the token leaves the store
    // (and, on its thread, the keyring) and the cached profile the disk before the service is
    // asked, so however long the service or the keyring takes and however the program ends
    // meanwhile, the next start is signed out. The request alone still carries the token it ends.
    const std::optional<QString> token = m_tokens->read();
    m_tokens->write(std::nullopt);
    m_endingSession = m_generation;
    m_preferences->remove(profileKey);
    // A keyring that is stopped, locked or gone may never take the delete: the device keeps that
    // this token's session ended until it has.
    const QFuture<bool> written = m_tokens->written();
    if (token && !(written.isFinished() && written.result())) {
        m_ended->add(*token);
        forgetEndedOnceWritten();
    } else {
        core::syncPreferences(*m_preferences);
    }
    const APIClient ending(
        m_api.base(), *m_network, [token] { return token; }, m_api.limits());
    const Session session(this);
    ++m_signingOut;
    try {
        co_await ending.send(QStringLiteral("POST"), QStringLiteral("auth/logout"));
    } catch (...) {
        // Signed out here all the same.
    }
    if (!session.isAlive())
        co_return;
    --m_signingOut;
    // A sign-in that finished meanwhile stays. A refresh refused meanwhile ended the session
    // without the rest of the sign-out: the blocked names still go.
    if (m_signedInAt <= session.m_generation)
        signOutLocally();
}

QCoro::Task<> Account::changePassword(QString current, QString newPassword)
{
    const PasswordChange change { current, newPassword };
    co_await m_api.send(QStringLiteral("POST"), QStringLiteral("auth/password"), change);
}

QCoro::Task<> Account::deleteAccount(QString password)
{
    const Session session(this);
    const PasswordOnly body { password };
    co_await m_api.send(QStringLiteral("DELETE"), QStringLiteral("me"), body);
    if (session.isCurrent())
        signOutLocally();
}

} // namespace online
