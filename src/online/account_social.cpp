/*
 * Checks usernames and carries out the requests about other players: leaderboards, search,
 * friends, blocks and reports. Names and search text are escaped before they enter a path, and a
 * name that cannot be escaped stops the operation before anything is sent. Most answers go
 * straight to the caller; only the friend list and block changes also update the account, and only
 * while the session that asked is still current.
 */
#include "online/account.h"

#include "online/service_bodies.h"

#include "core/graphemes.h"

namespace online {

namespace {

// Accepts lower-case ASCII only, so the caller has to lower the name first.
bool isUsernameCharacter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'.';
}

// The query as the service matches it: only ASCII letters and digits stay bare. (Qt's URL writes
// "-._~" plainly again on the wire, which is equivalent.)
QString searchText(const QString &query)
{
    const QString prepared = query.trimmed().toLower();
    // An unpaired surrogate has no valid UTF-8 form; the empty result makes search() skip the
    // request.
    if (!QStringView(prepared).isValidUtf16())
        return {};
    // The last argument forces escapes for characters normally left bare: "a_b c" becomes
    // "a%5Fb%20c".
    return QString::fromLatin1(QUrl::toPercentEncoding(prepared, {}, "-._~"));
}

} // namespace

// The first failing check picks the message: ".." is too short, "a!b" has a wrong character, ".ab"
// starts with a dot. A dot inside, as in "a.b", passes.
std::optional<QString> Account::usernameProblem(const QString &candidate)
{
    const QString name = candidate.toLower();
    const qsizetype length = core::graphemeCount(name, 21);
    if (length < 3 || length > 20)
        return QString::fromUtf16(u"3\u201320 characters");
    if (!std::all_of(name.begin(), name.end(), isUsernameCharacter))
        return QStringLiteral("Letters, numbers, _ and . only");
    if (name.startsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char('.')))
        return QString::fromUtf16(u"Can\u2019t start or end with .");
    return std::nullopt;
}

QString Account::userPath(const QString &collection, const QString &username)
{
    const std::optional<QString> name = APIClient::pathSegment(username);
    if (!name)
        throw APIError::badRequest();
    return collection + QLatin1Char('/') + *name;
}

QCoro::Task<Leaderboard> Account::leaderboard(
    core::Day date, engine::Difficulty difficulty, bool friendsOnly, int limit)
{
    // A string view need not be null-terminated, so its size is passed along below.
    const std::string_view raw = difficulty.rawValue();
    const std::optional<QString> day = APIClient::pathSegment(date.text());
    const std::optional<QString> level
        = APIClient::pathSegment(QString::fromLatin1(raw.data(), qsizetype(raw.size())));
    if (!day || !level)
        throw APIError::badRequest();
    const QString path = QStringLiteral("leaderboards/") + *day + QLatin1Char('/') + *level
        + QStringLiteral("?scope=")
        + (friendsOnly ? QStringLiteral("friends") : QStringLiteral("global"))
        + QStringLiteral("&limit=") + QString::number(limit);
    co_return co_await m_api.send<Leaderboard>(QStringLiteral("GET"), path);
}

QCoro::Task<PlayerPage> Account::player(QString username)
{
    // userPath() runs inside the coroutine, so its exception reaches whoever awaits the task, like
    // a failed request.
    co_return co_await m_api.send<PlayerPage>(
        QStringLiteral("GET"), userPath(QStringLiteral("users"), username));
}

QCoro::Task<QList<RemoteProfile>> Account::search(QString query)
{
    const QString text = searchText(query);
    if (text.isEmpty())
        co_return QList<RemoteProfile>();
    const UsersResponse response = co_await m_api.send<UsersResponse>(
        QStringLiteral("GET"), QStringLiteral("users?q=") + text);
    co_return response.users;
}

QCoro::Task<FriendsList> Account::friends()
{
    const Session session(this);
    FriendsList list
        = co_await m_api.send<FriendsList>(QStringLiteral("GET"), QStringLiteral("friends"));
    // The count follows the list just fetched; a stale list is still returned but leaves the count
    // alone.
    if (session.isCurrent())
        setIncomingRequests(list.incoming.size());
    co_return list;
}

QCoro::Task<Relation> Account::addFriend(QString username)
{
    const RelationResponse response = co_await m_api.send<RelationResponse>(
        QStringLiteral("POST"), userPath(QStringLiteral("friends"), username));
    co_return response.relation;
}

QCoro::Task<> Account::removeFriend(QString username)
{
    co_await m_api.send(QStringLiteral("DELETE"), userPath(QStringLiteral("friends"), username));
}

QCoro::Task<> Account::block(QString username)
{
    co_await changeBlock(QStringLiteral("POST"), username);
}

QCoro::Task<> Account::unblock(QString username)
{
    co_await changeBlock(QStringLiteral("DELETE"), username);
}

// The method is both the HTTP verb and the choice between adding and removing, so anything other
// than "POST" removes the name.
QCoro::Task<> Account::changeBlock(QString method, QString username)
{
    const Session session(this);
    co_await m_api.send(method, userPath(QStringLiteral("blocks"), username));
    if (!session.isCurrent())
        co_return;
    // Copied after the answer, so block changes that finished meanwhile are kept. Editing
    // m_blocked directly would make setBlocked() see no difference and emit no signal.
    QSet<QString> blocked = m_blocked;
    if (method == u"POST")
        blocked.insert(username);
    else
        blocked.remove(username);
    setBlocked(blocked);
}

QCoro::Task<> Account::report(QString username, QString reason)
{
    // Cutting by graphemes keeps an emoji or accented letter whole at the limit. The username
    // travels in the body here, so it needs no path escaping.
    const ReportBody body { username, core::leadingGraphemes(reason, 500) };
    co_await m_api.send(QStringLiteral("POST"), QStringLiteral("reports"), body);
}

} // namespace online
