#pragma once

#include "fake_http_server.h"
#include "fake_service.h"

#include <QDate>
#include <QJsonObject>

#include <initializer_list>
#include <optional>

// The service's own rules for the fake: what it accepts, how it answers, how it ranks.
namespace fake {

Response unauthorized();
Response notFound();
Response badRequest();
Response invalidCredentials();

// A fresh profile: pencil sticker, tangerine, no frame, wash banner, empty statistics.
QJsonObject defaultProfile(const QString &username, QDate joined);

bool hasStrings(const QJsonObject &object, std::initializer_list<const char *> keys);
bool isValidUsername(const QString &username);
// weak_password for fewer than 8 characters.
std::optional<Response> passwordProblem(const QString &password);
bool isDifficulty(const QString &text);
bool isImageType(const QByteArray &contentType);

bool isProfilePatch(const QJsonValue &body);
QJsonObject patchedProfile(QJsonObject profile, const QJsonObject &patch);
QJsonObject withImageVersion(QJsonObject profile, const std::optional<QString> &version);
bool isStats(const QJsonValue &body);
bool isScoreSubmission(const QJsonValue &body);
// 81 digits 1-9 with every row, column and box holding each digit once.
bool isSolvedGrid(const QString &grid);

// The best score of each player on one board, quickest first (then fewer mistakes, then name).
QList<FakeService::Score> boardOf(
    const QList<FakeService::Score> &scores, const QString &date, const QString &difficulty);

} // namespace fake
