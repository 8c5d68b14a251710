#pragma once

#include "fake_http_server.h"

#include <QDate>
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QUrl>

namespace fake {

// An in-memory stand-in for the online service on 127.0.0.1, speaking its paths, methods, bodies
// and error envelopes. Users, tokens, profiles, friends, blocks, reports, scores and avatars live
// in memory; every request is recorded. The JSON it sends is written by hand, independent of the
// client's own records, so a codec fault on either side shows.
class FakeService : public QObject
{
public:
    struct Score
    {
        QString username;
        QString date;
        QString difficulty;
        int seconds = 0;
        int mistakes = 0;
        int hints = 0;
    };

    explicit FakeService(QObject *parent = nullptr);

    // "http://127.0.0.1:<port>/v1".
    QUrl baseUrl() const;
    HttpServer &server() { return *m_server; }
    const QList<RecordedRequest> &requests() const { return m_server->requests(); }
    const RecordedRequest &lastRequest() const { return m_server->requests().constLast(); }
    void inject(const Fault &fault) { m_server->inject(fault); }

    // The service's day: scores dated later are refused with "future_date".
    void setToday(QDate today) { m_today = today; }
    // Shortest solve accepted; quicker ones are refused with "implausible_time".
    void setMinimumSeconds(int seconds) { m_minimumSeconds = seconds; }
    // Largest avatar accepted, in bytes.
    void setMaxAvatarBytes(qint64 bytes) { m_maxAvatarBytes = bytes; }

    // Creates a user (bypassing the username and password rules) and returns a fresh token.
    QString addUser(const QString &username, const QString &password = QStringLiteral("password1"));
    // A new session token for an existing user.
    QString signIn(const QString &username);
    bool hasUser(const QString &username) const { return m_users.contains(username); }
    bool isValidToken(const QString &token) const { return m_tokens.contains(token); }
    QJsonObject profile(const QString &username) const;
    void setProfile(const QString &username, const QJsonObject &profile);
    QByteArray avatar(const QString &username) const;

    void befriend(const QString &a, const QString &b);
    void request(const QString &from, const QString &to);
    void block(const QString &blocker, const QString &blocked);
    QStringList blockedBy(const QString &username) const;
    QList<QJsonObject> reports() const { return m_reports; }
    QList<Score> scores() const { return m_scores; }
    void addScore(const Score &score);

private:
    struct User
    {
        QString password;
        QJsonObject profile;
        QByteArray avatar;
        QByteArray avatarType;
        int avatarVersions = 0;
    };

    struct Call; // one request being answered

    Response handle(const RecordedRequest &request);
    Response route(Call &call);
    Response authRoute(Call &call);
    Response meRoute(Call &call);
    Response scoreRoute(Call &call);
    Response leaderboardRoute(Call &call);
    Response userRoute(Call &call);
    Response friendRoute(Call &call);
    Response blockRoute(Call &call);
    Response reportRoute(Call &call);

    Response session(const QString &username);
    // A path "<collection>/<name>" that names another existing player, else the refusal.
    std::optional<Response> otherPlayerProblem(const Call &call) const;
    QString relation(const QString &viewer, const QString &other) const;
    bool isBlockedEitherWay(const QString &a, const QString &b) const;
    void forgetRelations(const QString &a, const QString &b);
    QJsonObject entry(const Score &score, int rank) const;

    HttpServer *m_server;
    QMap<QString, User> m_users;
    QMap<QString, QString> m_tokens; // token -> username
    QSet<std::pair<QString, QString>> m_friends; // both orders
    QSet<std::pair<QString, QString>> m_requests; // from, to
    QSet<std::pair<QString, QString>> m_blocks; // blocker, blocked
    QList<QJsonObject> m_reports;
    QList<Score> m_scores;
    QDate m_today = QDate::currentDate();
    int m_minimumSeconds = 10;
    qint64 m_maxAvatarBytes = qint64(2) << 20;
    int m_nextToken = 1;
};

} // namespace fake
