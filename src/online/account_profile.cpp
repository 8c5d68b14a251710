/*
 * Sends the player's look, photo, statistics and scores to the service and builds photo addresses.
 * The profile edits note the session before the request and store the returned profile only if
 * that session is still current. Statistics and scores first wait for a turn at the shared gate,
 * which keeps them from overlapping.
 */
#include "online/account.h"

#include "online/service_bodies.h"

namespace online {

QCoro::Task<> Account::updateLook(core::ProfileLook look)
{
    if (!isSignedIn())
        co_return;
    // Taken before the request: a session noted after it would match a newer sign-in and let a
    // stale answer through.
    const Session session(this);
    const ProfileResponse response = co_await m_api.send<ProfileResponse>(
        QStringLiteral("PATCH"), QStringLiteral("me/profile"), ProfilePatch::fromLook(look));
    if (session.isCurrent())
        setProfile(response.profile);
}

QCoro::Task<RemoteProfile> Account::uploadAvatar(QByteArray data, QString contentType)
{
    const Session session(this);
    const ProfileResponse response = co_await m_api.sendBinary<ProfileResponse>(
        QStringLiteral("PUT"), QStringLiteral("me/avatar"), std::move(data), contentType);
    if (session.isCurrent())
        setProfile(response.profile);
    // Returned even when the session has changed; only the account's own profile is then left
    // alone.
    co_return response.profile;
}

QCoro::Task<RemoteProfile> Account::deleteAvatar()
{
    const Session session(this);
    const ProfileResponse response = co_await m_api.send<ProfileResponse>(
        QStringLiteral("DELETE"), QStringLiteral("me/avatar"));
    if (session.isCurrent())
        setProfile(response.profile);
    co_return response.profile;
}

std::optional<QUrl> Account::avatarURL(
    const QString &username, const std::optional<QString> &version) const
{
    if (!version || version->isEmpty())
        return std::nullopt;
    const std::optional<QString> name = APIClient::pathSegment(username);
    const std::optional<QString> escapedVersion = APIClient::queryValue(*version);
    if (!name || !escapedVersion)
        return std::nullopt;
    QString text = m_api.base().toString(QUrl::FullyEncoded);
    // Avoids a double slash: a base ending in "/v1/" with name "ann" and version "7" gives
    // "/v1/users/ann/avatar?v=7".
    if (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    text += QStringLiteral("/users/") + *name + QStringLiteral("/avatar?v=") + *escapedVersion;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || !APIClient::isAllowedBase(url))
        return std::nullopt;
    return url;
}

bool Account::shouldPushStats(
    const RemoteProfile::Stats &local, const std::optional<RemoteProfile::Stats> &remote)
{
    // Local 0 against remote 12 is held back, so an empty device does not wipe the total; local 1
    // against 12 is sent.
    return local.solved > 0 || !remote || remote->solved == 0;
}

QCoro::Task<bool> Account::pushStats(RemoteProfile::Stats stats, bool force)
{
    const SerialGate::Turn turn = co_await m_sendGate.turn();
    // Checked after the wait, during which the player may have signed out.
    if (!isSignedIn())
        co_return false;
    if (!force && !shouldPushStats(stats, m_profile->stats))
        co_return false;
    const Session session(this);
    try {
        co_await m_api.send(QStringLiteral("PUT"), QStringLiteral("me/stats"), stats);
    } catch (...) {
        co_return false;
    }
    if (session.isCurrent() && m_profile) {
        // Copied after the answer, so a look or photo changed during the request is kept.
        RemoteProfile updated = *m_profile;
        updated.stats = stats;
        setProfile(updated);
    }
    co_return true;
}

QCoro::Task<ScoreResult> Account::submit(ScoreSubmission submission)
{
    // Being a named local, the turn lasts until the answer is in.
    const SerialGate::Turn turn = co_await m_sendGate.turn();
    co_return co_await m_api.send<ScoreResult>(
        QStringLiteral("POST"), QStringLiteral("scores"), std::move(submission));
}

} // namespace online
