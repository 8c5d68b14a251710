#pragma once

#include "online/api_client.h"
#include "online/ended_sessions.h"
#include "online/remote_profile.h"
#include "online/score_submission.h"
#include "online/serial_gate.h"
#include "online/social_records.h"
#include "online/token_store.h"

#include "core/day.h"
#include "core/profile_look.h"
#include "engine/difficulty.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSettings>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace online {

// The player's session with the online service: the signed-in profile (also cached in the
// preferences under "tavo.account.profile", so a restart is signed in as soon as the token is
// found, without a request; the token is never waited for on the main thread), the usernames the
// player has blocked, the number of incoming friend requests, and every service operation.
//
// Operations a player starts throw the client's errors (APIError, TransportError,
// core::DecodeError) and change nothing when they fail; refresh(), logout() and pushStats()
// swallow every failure. An answer that arrives after a sign-out, an account deletion or a newer
// sign-in is dropped: it changes nothing. Submissions and statistics pushes take turns with the
// pending score queue's flushes through sendGate(). Main thread only.
class Account : public QObject
{
    Q_OBJECT

public:
    // tokens: where the session token lives, shared with every copy of client().
    // base: the service's base URL; absent for the launch setting "TavoAPIBase", else the
    // service's own. preferences: where the profile is cached (and the launch setting is read).
    Account(std::shared_ptr<TokenStore> tokens, std::optional<QUrl> base,
        std::shared_ptr<QSettings> preferences, APIClient::Limits limits = {},
        QObject *parent = nullptr);
    ~Account() override;

    // The application's account: the keychain session store, the application's preferences and
    // launch settings. Created on first use; lives as long as the process. When the application's
    // loop ends, waits a moment for the token's last write to reach the keyring.
    static Account &shared();

    static inline const QString profileKey = QStringLiteral("tavo.account.profile");

    const std::optional<RemoteProfile> &profile() const { return m_profile; }
    const QSet<QString> &blocked() const { return m_blocked; }
    qint64 incomingRequests() const { return m_incomingRequests; }
    // Whether a profile is held; the token store is not consulted.
    bool isSignedIn() const { return m_profile.has_value(); }
    std::optional<QString> username() const;
    // A copy of the account's client; it sends with the token stored at the moment of each
    // request.
    APIClient client() const { return m_api; }
    SerialGate &sendGate() { return m_sendGate; }

    // Session (GET "me", "auth/…", DELETE "me").
    QCoro::Task<> refresh();
    // Signs up with the username in lower case, then sends the look (whose failure is ignored).
    QCoro::Task<> registerAccount(QString username, QString password, core::ProfileLook look);
    // Signs in with the username in lower case, then refreshes. Throws when the player does not
    // end signed in (the token could not be kept, or the refresh was refused).
    QCoro::Task<> login(QString username, QString password);
    // Forgets the token and the cached profile on this device at once, and keeps there that the
    // token's session ended until the token store has let go of it, so no later start uses it;
    // tells the service (with that token), then signs out here whatever it answered. Until the
    // answer, the player still shows as signed in.
    QCoro::Task<> logout();
    QCoro::Task<> changePassword(QString current, QString newPassword);
    QCoro::Task<> deleteAccount(QString password);

    // Profile look, photo, statistics and scores.
    // Does nothing while signed out.
    QCoro::Task<> updateLook(core::ProfileLook look);
    // data: the image bytes, sent unchanged under contentType. Returns the new profile.
    QCoro::Task<RemoteProfile> uploadAvatar(QByteArray data, QString contentType);
    QCoro::Task<RemoteProfile> deleteAvatar();
    // Where username's photo of that version is fetched from; absent without a version, or when
    // the address cannot be formed (an empty name, "." or "..").
    std::optional<QUrl> avatarURL(
        const QString &username, const std::optional<QString> &version) const;
    // False only when this device has no solves while the service already holds some.
    static bool shouldPushStats(
        const RemoteProfile::Stats &local, const std::optional<RemoteProfile::Stats> &remote);
    // Sends the statistics (unless shouldPushStats says no and force is false). True when the
    // service took them. Never throws; false while signed out.
    QCoro::Task<bool> pushStats(RemoteProfile::Stats stats, bool force);
    // Posts the score; the account's state does not change. No sign-in check.
    QCoro::Task<ScoreResult> submit(ScoreSubmission submission);

    // Players, leaderboards, friends, blocks, reports.
    // limit: the most rows asked for (the screens ask for 50).
    QCoro::Task<Leaderboard> leaderboard(
        core::Day date, engine::Difficulty difficulty, bool friendsOnly, int limit);
    QCoro::Task<PlayerPage> player(QString username);
    // Players whose name matches the query (trimmed, lower case); empty without a request when
    // nothing is left of it.
    QCoro::Task<QList<RemoteProfile>> search(QString query);
    // Also sets incomingRequests.
    QCoro::Task<FriendsList> friends();
    // The relation after the request.
    QCoro::Task<Relation> addFriend(QString username);
    QCoro::Task<> removeFriend(QString username);
    // Adds (removes) exactly that text to (from) blocked once the service agreed.
    QCoro::Task<> block(QString username);
    QCoro::Task<> unblock(QString username);
    // reason: only its first 500 user-perceived characters are sent.
    QCoro::Task<> report(QString username, QString reason);

    // What is wrong with a username a player wants (tested in lower case): "3–20 characters",
    // "Letters, numbers, _ and . only" or "Can’t start or end with ."; absent when it is fine.
    static std::optional<QString> usernameProblem(const QString &candidate);

Q_SIGNALS:
    // Also the change of isSignedIn() and username().
    void profileChanged();
    void blockedChanged();
    void incomingRequestsChanged();

public:
    // Counts session changes: an operation that finds a different number after a request knows
    // its answer belongs to an ended session.
    using Generation = quint64;

    // An operation's hold on the session it started in; a screen's too, for work that must reach
    // only the account signed in when it began.
    class Session
    {
    public:
        explicit Session(Account *account)
            : m_account(account)
            , m_generation(account->m_generation)
        { }
        // The account still exists and no sign-out or sign-in happened since.
        bool isCurrent() const { return m_account && m_account->m_generation == m_generation; }
        // The account still exists.
        bool isAlive() const { return !m_account.isNull(); }

    private:
        friend class Account;
        // A sign-in starts a new session at once: answers to anything sent before it are stale.
        static Session signIn(Account *account)
        {
            account->m_signedInAt = ++account->m_generation;
            return Session(account);
        }

        QPointer<Account> m_account;
        Generation m_generation;
    };

private:
    // The stored token, once the store has it (perhaps never); absent for a session ended here,
    // which it erases from the store again.
    QCoro::Task<std::optional<QString>> readToken();
    // Erases token, of a session ended here, from the store unless another took its place.
    void eraseEnded(const QString &token);
    // Forgets the ended sessions held now once the store's writes so far have replaced their
    // tokens.
    void forgetEndedOnceWritten();
    // At start: the cached profile once the token is found, unless the session changed meanwhile.
    QCoro::Task<> restoreSession();
    // Signs in at path ("auth/login" or "auth/register"): keeps the token and the profile.
    QCoro::Task<Session> openSession(QString path, QString username, QString password);
    // POST blocks, DELETE unblocks.
    QCoro::Task<> changeBlock(QString method, QString username);

    void setProfile(const std::optional<RemoteProfile> &profile);
    void setBlocked(const QSet<QString> &blocked);
    void setIncomingRequests(qint64 count);
    // Ends the session here: token, profile, cache, blocked names and request count go.
    void signOutLocally();
    // The local part of a refresh refused as unauthorized: the blocked names stay.
    void dropSession();
    // collection + "/" + the escaped name, whatever the name holds; throws
    // APIError::badRequest() (then nothing is sent) only when it cannot be one segment.
    static QString userPath(const QString &collection, const QString &username);
    std::optional<RemoteProfile> cachedProfile() const;

    std::shared_ptr<TokenStore> m_tokens;
    std::shared_ptr<QSettings> m_preferences;
    // Shared with the client's token function, which runs on any thread.
    std::shared_ptr<EndedSessions> m_ended;
    QNetworkAccessManager *m_network;
    APIClient m_api;
    SerialGate m_sendGate;
    Generation m_generation = 0;
    // The session the last sign-in opened.
    Generation m_signedInAt = 0;
    // Sign-outs that wait on the service: the token is already gone, the session not yet.
    int m_signingOut = 0;
    // The session a sign-out waits to end: its profile is no longer cached.
    std::optional<Generation> m_endingSession;

    std::optional<RemoteProfile> m_profile;
    QSet<QString> m_blocked;
    qint64 m_incomingRequests = 0;
};

} // namespace online
