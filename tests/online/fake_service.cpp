/*
 * Plays the online game service in memory, so a client can be tested over real HTTP with accounts,
 * friends, blocks, scores and reports. Each request goes from the HttpServer to handle(), which
 * works out the signed-in user, then to route(), which turns away callers without a token where
 * one is needed and picks the handler by the first path segment. The handlers read and change the
 * same users, tokens, relation pairs and scores that a test sets up directly through methods such
 * as addUser(), befriend() and addScore(). Those setup methods skip the checks the routes make.
 */
#include "fake_service.h"

#include "fake_service_rules.h"

#include <QJsonArray>

namespace fake {

struct FakeService::Call
{
    // A reference, so a Call must not outlive the handle() call that made it.
    const RecordedRequest &request;
    QStringList segments;
    QString user; // the signed-in username, empty without a valid token
};

FakeService::FakeService(QObject *parent)
    : QObject(parent)
    , m_server(
          new HttpServer([this](const RecordedRequest &request) { return handle(request); }, this))
{ }

QUrl FakeService::baseUrl() const
{
    // Has no trailing slash; the server strips "/v1/" from the targets it receives.
    return QUrl(QStringLiteral("http://127.0.0.1:%1/v1").arg(m_server->port()));
}

// Adding a name that exists replaces that user, password and profile included. The returned token
// is ready for a Bearer header.
QString FakeService::addUser(const QString &username, const QString &password)
{
    User user { password, defaultProfile(username, m_today), {}, {}, 0 };
    m_users.insert(username, user);
    return signIn(username);
}

QString FakeService::signIn(const QString &username)
{
    // The counter makes each token different, so one user can hold several sessions at once, and a
    // new sign-in leaves the earlier ones valid.
    const QString token = QStringLiteral("token-%1-%2").arg(username).arg(m_nextToken++);
    m_tokens.insert(token, username);
    return token;
}

QJsonObject FakeService::profile(const QString &username) const
{
    // An unknown name gives an empty profile and adds no user, whereas setProfile() creates the
    // entry through operator[].
    return m_users.value(username).profile;
}

void FakeService::setProfile(const QString &username, const QJsonObject &profile)
{
    m_users[username].profile = profile;
}

QByteArray FakeService::avatar(const QString &username) const
{
    return m_users.value(username).avatar;
}

// Friendship is stored as two pairs, so a lookup works from either side. Pending requests between
// the two go, and so does a block of b by a; a block of a by b stays.
void FakeService::befriend(const QString &a, const QString &b)
{
    forgetRelations(a, b);
    m_friends.insert({ a, b });
    m_friends.insert({ b, a });
}

// The pair is directed, sender first. It is added without looking at blocks or existing
// friendships.
void FakeService::request(const QString &from, const QString &to)
{
    m_requests.insert({ from, to });
}

void FakeService::block(const QString &blocker, const QString &blocked)
{
    // Has to come before the insert, because forgetRelations() also removes this very pair from
    // m_blocks.
    forgetRelations(blocker, blocked);
    m_blocks.insert({ blocker, blocked });
}

QStringList FakeService::blockedBy(const QString &username) const
{
    QStringList names;
    for (const auto &[blocker, blocked] : m_blocks)
        if (blocker == username)
            names.append(blocked);
    // Sorted so that the result does not depend on the order in which the pairs are stored.
    names.sort();
    return names;
}

// Keeps one score per player, date and difficulty, so a board never lists a player twice through
// this method.
void FakeService::addScore(const Score &score)
{
    for (Score &kept : m_scores) {
        if (kept.username == score.username && kept.date == score.date
            && kept.difficulty == score.difficulty) {
            // Compared in this order, lower is better: 300 seconds without hints beats 100 seconds
            // with one hint. On a full tie the earlier score stays.
            const auto key
                = [](const Score &s) { return std::tuple(s.hints, s.seconds, s.mistakes); };
            if (key(score) < key(kept))
                kept = score;
            return;
        }
    }
    m_scores.append(score);
}

Response FakeService::handle(const RecordedRequest &request)
{
    Call call { request, request.segments(), {} };
    const QByteArray authorization = request.header("Authorization");
    // The scheme is matched exactly, and 7 is the length of "Bearer " with its space. An unknown
    // token leaves the user empty.
    if (authorization.startsWith("Bearer "))
        call.user = m_tokens.value(QString::fromUtf8(authorization.mid(7)));
    // A token can name a user who has no entry. Clearing it here matters because later handlers
    // use m_users[call.user], which would otherwise create one.
    if (!call.user.isEmpty() && !m_users.contains(call.user))
        call.user.clear();
    return route(call);
}

Response FakeService::route(Call &call)
{
    const QString head = call.segments.value(0);
    // Of the auth actions only logout and password need a token. Without one, an unknown path is
    // answered as unauthorized, not as not found, because this check precedes the table.
    const bool open = head == u"auth" && call.segments.value(1) != u"logout"
        && call.segments.value(1) != u"password";
    // Photos are served without a token, so userRoute() may run with an empty call.user when the
    // path has three segments.
    const bool avatarImage = head == u"users" && call.segments.size() == 3;
    if (!open && !avatarImage && call.user.isEmpty())
        return unauthorized();
    static const std::pair<QStringView, Response (FakeService::*)(Call &)> routes[] = {
        { u"auth", &FakeService::authRoute },
        { u"me", &FakeService::meRoute },
        { u"scores", &FakeService::scoreRoute },
        { u"leaderboards", &FakeService::leaderboardRoute },
        { u"users", &FakeService::userRoute },
        { u"friends", &FakeService::friendRoute },
        { u"blocks", &FakeService::blockRoute },
        { u"reports", &FakeService::reportRoute },
    };
    for (const auto &[name, handler] : routes)
        if (head == name)
            return (this->*handler)(call);
    return notFound();
}

Response FakeService::authRoute(Call &call)
{
    const QByteArray &method = call.request.method;
    const QString action = call.segments.value(1);
    if (call.segments.size() != 2 || method != "POST")
        return notFound();
    if (action == u"logout") {
        // Ends this session only; the user's other tokens stay valid. The header is known to hold
        // a valid Bearer token, since route() let the call through.
        m_tokens.remove(QString::fromUtf8(call.request.header("Authorization").mid(7)));
        return Response::noContent();
    }
    const QJsonObject body = call.request.json().toObject();
    if (action == u"password") {
        if (!hasStrings(body, { "currentPassword", "newPassword" }))
            return badRequest();
        // The current password is checked before the new one is judged, so a wrong one is reported
        // first. Changing the password leaves existing tokens in place.
        if (body.value(u"currentPassword").toString() != m_users[call.user].password)
            return invalidCredentials();
        if (const std::optional<Response> weak
            = passwordProblem(body.value(u"newPassword").toString()))
            return *weak;
        m_users[call.user].password = body.value(u"newPassword").toString();
        return Response::noContent();
    }
    if (!hasStrings(body, { "username", "password" }))
        return badRequest();
    const QString username = body.value(u"username").toString();
    const QString password = body.value(u"password").toString();
    if (action == u"login") {
        // An unknown name and a wrong password get the same answer. Testing contains() first also
        // keeps operator[] from adding the name.
        if (!m_users.contains(username) || m_users[username].password != password)
            return invalidCredentials();
        return session(username);
    }
    if (action != u"register")
        return notFound();
    // The order decides which error is reported when several apply: first the name's form, then
    // the password, then whether the name is taken.
    if (!isValidUsername(username))
        return Response::error(400, QStringLiteral("invalid_username"),
            QStringLiteral("That username is not allowed."));
    if (const std::optional<Response> weak = passwordProblem(password))
        return *weak;
    if (m_users.contains(username))
        return Response::error(
            409, QStringLiteral("username_taken"), QStringLiteral("That username is taken."));
    m_users.insert(username, User { password, defaultProfile(username, m_today), {}, {}, 0 });
    return session(username);
}

// Shared by login and register. The user must already be in m_users, as the profile is read with
// operator[].
Response FakeService::session(const QString &username)
{
    return Response::json(200,
        QJsonObject { { QStringLiteral("token"), signIn(username) },
            { QStringLiteral("profile"), m_users[username].profile } });
}

Response FakeService::meRoute(Call &call)
{
    const QByteArray &method = call.request.method;
    const QString part = call.segments.value(1);
    // route() has made sure this user exists, so nothing is added here. The reference is dead once
    // the DELETE branch removes the account.
    User &user = m_users[call.user];
    const auto profileResponse = [&] {
        return Response::json(200, QJsonObject { { QStringLiteral("profile"), user.profile } });
    };
    if (call.segments.size() == 1 && method == "GET") {
        int incoming = 0;
        // Counts the pairs addressed to this user; requests the user has sent are not included.
        for (const auto &[from, to] : m_requests)
            incoming += to == call.user ? 1 : 0;
        return Response::json(200,
            QJsonObject { { QStringLiteral("profile"), user.profile },
                { QStringLiteral("blocked"), QJsonArray::fromStringList(blockedBy(call.user)) },
                { QStringLiteral("incomingRequests"), incoming } });
    }
    if (call.segments.size() == 1 && method == "DELETE") {
        const QJsonObject body = call.request.json().toObject();
        if (!hasStrings(body, { "password" }))
            return badRequest();
        if (body.value(u"password").toString() != user.password)
            return invalidCredentials();
        // Signs out every session of the account, not just the one making the call. erase()
        // returns the next iterator, so the loop advances in only one of the two cases.
        for (auto it = m_tokens.begin(); it != m_tokens.end();)
            it = it.value() == call.user ? m_tokens.erase(it) : std::next(it);
        for (const QString &other : m_users.keys())
            forgetRelations(call.user, other);
        m_scores.removeIf([&](const Score &score) { return score.username == call.user; });
        // Comes last because the password check reads through the user reference and the loop
        // above takes its names from m_users.
        m_users.remove(call.user);
        return Response::noContent();
    }
    if (call.segments.size() != 2)
        return notFound();
    if (part == u"profile" && method == "PATCH") {
        const QJsonValue body = call.request.json();
        if (!isProfilePatch(body))
            return badRequest();
        user.profile = patchedProfile(user.profile, body.toObject());
        return profileResponse();
    }
    if (part == u"avatar" && method == "PUT") {
        const QByteArray type = call.request.header("Content-Type");
        if (!isImageType(type) || call.request.body.isEmpty())
            return Response::error(
                400, QStringLiteral("invalid_image"), QStringLiteral("That is not a photo."));
        // A photo of exactly the maximum size is accepted. The server's own request limit applies
        // earlier, before this handler is called.
        if (call.request.body.size() > m_maxAvatarBytes)
            return Response::error(413, QStringLiteral("payload_too_large"),
                QStringLiteral("That photo is too large."));
        user.avatar = call.request.body;
        user.avatarType = type;
        // The counter is raised before use, so a new account's first photo is "v1" and the next
        // "v2". Removing a photo does not reset it, so a later upload gets a version not used
        // before.
        user.profile
            = withImageVersion(user.profile, QStringLiteral("v%1").arg(++user.avatarVersions));
        return profileResponse();
    }
    if (part == u"avatar" && method == "DELETE") {
        user.avatar.clear();
        user.profile = withImageVersion(user.profile, std::nullopt);
        return profileResponse();
    }
    if (part == u"stats" && method == "PUT") {
        const QJsonValue body = call.request.json();
        if (!isStats(body))
            return badRequest();
        // Replaces the stored stats as a whole; nothing is merged with the earlier values.
        user.profile.insert(QStringLiteral("stats"), body);
        return Response::noContent();
    }
    return notFound();
}

Response FakeService::scoreRoute(Call &call)
{
    if (call.segments.size() != 1 || call.request.method != "POST")
        return notFound();
    const QJsonValue body = call.request.json();
    if (!isScoreSubmission(body))
        return badRequest();
    const QJsonObject object = body.toObject();
    const QDate date = QDate::fromString(object.value(u"date").toString(), Qt::ISODate);
    if (!date.isValid())
        return badRequest();
    // Today's date is accepted; only later ones are refused. "Today" is m_today, not the system
    // clock.
    if (date > m_today)
        return Response::error(
            400, QStringLiteral("future_date"), QStringLiteral("That daily is not out yet."));
    if (!isSolvedGrid(object.value(u"grid").toString()))
        return Response::error(
            422, QStringLiteral("invalid_solution"), QStringLiteral("That grid is not solved."));
    // The order here is seconds, mistakes, hints, which differs from the order addScore() compares
    // them in.
    const Score score { call.user, object.value(u"date").toString(),
        object.value(u"difficulty").toString(), object.value(u"seconds").toInt(),
        object.value(u"mistakes").toInt(), object.value(u"hints").toInt() };
    if (score.seconds < m_minimumSeconds)
        return Response::error(
            422, QStringLiteral("implausible_time"), QStringLiteral("That was too quick."));
    addScore(score);
    // Read after addScore(), so the caller has an entry and the search below ends. This is the
    // whole board: friends and blocks play no part, so the rank can differ from the one
    // leaderboardRoute() gives.
    QList<Score> board = boardOf(m_scores, score.date, score.difficulty);
    qsizetype rank = 0;
    while (board[rank].username != call.user)
        ++rank;
    // "best" is the kept score's time, which need not be the one just sent: after a hint-free 200,
    // a hint-free 250 still reports 200.
    return Response::json(200,
        QJsonObject { { QStringLiteral("ranked"), true }, { QStringLiteral("rank"), int(rank + 1) },
            { QStringLiteral("total"), int(board.size()) },
            { QStringLiteral("best"), board[rank].seconds } });
}

Response FakeService::leaderboardRoute(Call &call)
{
    if (call.segments.size() != 3 || call.request.method != "GET")
        return notFound();
    const QString date = call.segments[1];
    const QString difficulty = call.segments[2];
    // A missing scope becomes an empty string and is refused below, while a missing limit falls
    // back to 50.
    const QString scope = call.request.queryItem(QStringLiteral("scope")).value_or(QString());
    bool limitOk = false;
    const int limit = call.request.queryItem(QStringLiteral("limit"))
                          .value_or(QStringLiteral("50"))
                          .toInt(&limitOk);
    if (!QDate::fromString(date, Qt::ISODate).isValid() || !isDifficulty(difficulty)
        || (scope != u"global" && scope != u"friends") || !limitOk || limit < 1)
        return badRequest();
    // Filtered before ranking, so ranks and the total count only the players this caller can see.
    // The friends scope includes the caller.
    QList<Score> board;
    for (const Score &score : boardOf(m_scores, date, difficulty)) {
        const bool inScope = scope == u"global" || score.username == call.user
            || m_friends.contains({ call.user, score.username });
        if (inScope && !isBlockedEitherWay(call.user, score.username))
            board.append(score);
    }
    QJsonArray entries;
    QJsonObject result { { QStringLiteral("date"), date },
        { QStringLiteral("difficulty"), difficulty }, { QStringLiteral("scope"), scope },
        { QStringLiteral("total"), int(board.size()) } };
    // Runs past the limit to find the caller's own row. With limit 2 and the caller fourth of
    // five, "entries" holds ranks 1 and 2, "me" has rank 4 and "total" is 5. Without a score, "me"
    // is left out.
    for (qsizetype i = 0; i < board.size(); ++i) {
        if (i < limit)
            entries.append(entry(board[i], int(i + 1)));
        if (board[i].username == call.user)
            result.insert(QStringLiteral("me"), entry(board[i], int(i + 1)));
    }
    result.insert(QStringLiteral("entries"), entries);
    return Response::json(200, result);
}

QJsonObject FakeService::entry(const Score &score, int rank) const
{
    const QJsonObject profile = m_users.value(score.username).profile;
    QJsonObject row { { QStringLiteral("rank"), rank },
        { QStringLiteral("username"), score.username },
        { QStringLiteral("avatar"), profile.value(u"avatar") },
        { QStringLiteral("tint"), profile.value(u"tint") },
        { QStringLiteral("seconds"), score.seconds },
        { QStringLiteral("mistakes"), score.mistakes } };
    // Left out when the profile has no title, so clients see a missing key.
    if (profile.contains(u"title"))
        row.insert(QStringLiteral("title"), profile.value(u"title"));
    return row;
}

Response FakeService::userRoute(Call &call)
{
    if (call.request.method != "GET")
        return notFound();
    if (call.segments.size() == 1) {
        const QString query = call.request.queryItem(QStringLiteral("q")).value_or(QString());
        if (query.isEmpty())
            return badRequest();
        QJsonArray users;
        // Stops at 20 matches. Players with a block in either direction are skipped and do not
        // count towards the 20.
        for (auto it = m_users.cbegin(); it != m_users.cend() && users.size() < 20; ++it) {
            if (it.key().contains(query, Qt::CaseInsensitive)
                && !isBlockedEitherWay(call.user, it.key()))
                users.append(it->profile);
        }
        return Response::json(200, QJsonObject { { QStringLiteral("users"), users } });
    }
    const QString name = call.segments[1];
    const auto user = m_users.constFind(name);
    if (user == m_users.cend())
        return notFound();
    // Comes before the block check because photos are open to callers without a token.
    if (call.segments.size() == 3 && call.segments[2] == u"avatar") {
        if (user->avatar.isEmpty())
            return notFound();
        return { 200, user->avatar, user->avatarType, {} };
    }
    // Someone who has blocked the caller looks like an unknown player. A player the caller has
    // blocked is still shown, with the relation "blocked".
    if (call.segments.size() != 2 || m_blocks.contains({ name, call.user }))
        return notFound();
    return Response::json(200,
        QJsonObject { { QStringLiteral("profile"), user->profile },
            { QStringLiteral("relation"), relation(call.user, name) } });
}

Response FakeService::friendRoute(Call &call)
{
    const QByteArray &method = call.request.method;
    if (call.segments.size() == 1 && method == "GET") {
        QJsonArray friends, incoming, outgoing;
        // Each friendship is stored both ways, so taking the pairs that start with the caller
        // lists each friend once.
        for (const auto &[a, b] : m_friends)
            if (a == call.user)
                friends.append(m_users.value(b).profile);
        for (const auto &[from, to] : m_requests) {
            if (to == call.user)
                incoming.append(m_users.value(from).profile);
            if (from == call.user)
                outgoing.append(m_users.value(to).profile);
        }
        return Response::json(200,
            QJsonObject { { QStringLiteral("friends"), friends },
                { QStringLiteral("incoming"), incoming },
                { QStringLiteral("outgoing"), outgoing } });
    }
    if (const std::optional<Response> problem = otherPlayerProblem(call))
        return *problem;
    const QString name = call.segments[1];
    // One call unfriends, withdraws a sent request or declines a received one. With a block in
    // place it changes nothing, since forgetRelations() would also lift the caller's own block.
    if (method == "DELETE") {
        if (!isBlockedEitherWay(call.user, name))
            forgetRelations(call.user, name);
        return Response::noContent();
    }
    if (method != "POST")
        return notFound();
    if (isBlockedEitherWay(call.user, name))
        return Response::error(
            403, QStringLiteral("blocked"), QStringLiteral("You can’t add this player."));
    // If the other player has already asked, asking back makes the two friends at once. Otherwise
    // a request is stored, unless they are friends already.
    if (m_requests.contains({ name, call.user }))
        befriend(call.user, name);
    else if (!m_friends.contains({ call.user, name }))
        m_requests.insert({ call.user, name });
    return Response::json(
        200, QJsonObject { { QStringLiteral("relation"), relation(call.user, name) } });
}

Response FakeService::blockRoute(Call &call)
{
    if (const std::optional<Response> problem = otherPlayerProblem(call))
        return *problem;
    const QString name = call.segments[1];
    if (call.request.method == "POST")
        block(call.user, name);
    else if (call.request.method == "DELETE")
        m_blocks.remove({ call.user, name });
    else
        return notFound();
    return Response::noContent();
}

Response FakeService::reportRoute(Call &call)
{
    if (call.segments.size() != 1 || call.request.method != "POST")
        return notFound();
    const QJsonObject body = call.request.json().toObject();
    // A reason of exactly 1000 UTF-16 units still passes.
    if (!hasStrings(body, { "username", "reason" })
        || body.value(u"reason").toString().size() > 1000)
        return badRequest();
    if (!m_users.contains(body.value(u"username").toString()))
        return notFound();
    QJsonObject report = body;
    // Set after copying the body, so a "reporter" sent by the client is overwritten with the
    // signed-in name.
    report.insert(QStringLiteral("reporter"), call.user);
    m_reports.append(report);
    return Response::noContent();
}

// Returns nothing when the path names another existing player. Callers rely on that before they
// read segments[1].
std::optional<Response> FakeService::otherPlayerProblem(const Call &call) const
{
    if (call.segments.size() != 2 || !m_users.contains(call.segments[1]))
        return notFound();
    if (call.segments[1] == call.user)
        return badRequest();
    return std::nullopt;
}

// Seen from the viewer's side, and the first match wins. A block by the other player is not
// revealed; only the viewer's own block gives "blocked".
QString FakeService::relation(const QString &viewer, const QString &other) const
{
    if (viewer == other)
        return QStringLiteral("self");
    if (m_blocks.contains({ viewer, other }))
        return QStringLiteral("blocked");
    if (m_friends.contains({ viewer, other }))
        return QStringLiteral("friends");
    if (m_requests.contains({ viewer, other }))
        return QStringLiteral("outgoing");
    if (m_requests.contains({ other, viewer }))
        return QStringLiteral("incoming");
    return QStringLiteral("none");
}

bool FakeService::isBlockedEitherWay(const QString &a, const QString &b) const
{
    return m_blocks.contains({ a, b }) || m_blocks.contains({ b, a });
}

void FakeService::forgetRelations(const QString &a, const QString &b)
{
    m_friends.remove({ a, b });
    m_friends.remove({ b, a });
    m_requests.remove({ a, b });
    m_requests.remove({ b, a });
    // Only a's block of b goes. A block of a by b is b's to lift, so the order of the arguments
    // matters here.
    m_blocks.remove({ a, b });
}

} // namespace fake
