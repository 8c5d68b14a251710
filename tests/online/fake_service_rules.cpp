/*
 * Judges request data, builds the profile objects and refusals used to answer it, and orders
 * scores into boards. The functions share no state: they take values and return new ones, so a
 * caller has to store a patched profile itself. The body checks accept any JSON value and return
 * false for one that is not an object. patchedProfile does not check its patch again, so
 * isProfilePatch must pass first. In the same way isScoreSubmission settles that the grid is a
 * string, and isSolvedGrid then judges its digits.
 */
#include "fake_service_rules.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace fake {

namespace {

// JSON numbers are read as doubles, so 3 and 3.0 both pass while 2.5 and -1 fail. An absent key
// reads as undefined, which is not a double, so it fails as well.
bool isWholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    return std::isfinite(number) && number == std::floor(number) && number >= 0;
}

// Undefined, which an absent key yields, is neither a string nor null and does not pass.
bool isStringOrNull(const QJsonValue &value)
{
    return value.isString() || value.isNull();
}

bool hasWholeNumbers(const QJsonObject &object, std::initializer_list<const char *> keys)
{
    return std::all_of(keys.begin(), keys.end(),
        [&](const char *key) { return isWholeNumber(object.value(QLatin1String(key))); });
}

// An empty array passes; a single element of another type fails the whole array.
bool isStringArray(const QJsonValue &value)
{
    if (!value.isArray())
        return false;
    const QJsonArray array = value.toArray();
    return std::all_of(
        array.begin(), array.end(), [](const QJsonValue &v) { return v.isString(); });
}

} // namespace

// Shares status 401 with invalidCredentials(), so a client has to read the code to tell an ended
// session from a wrong password.
Response unauthorized()
{
    return Response::error(
        401, QStringLiteral("unauthorized"), QStringLiteral("Your session has expired."));
}

Response notFound()
{
    return Response::error(404, QStringLiteral("not_found"), QStringLiteral("Nothing here."));
}

Response badRequest()
{
    return Response::error(
        400, QStringLiteral("bad_request"), QStringLiteral("The request is not valid."));
}

Response invalidCredentials()
{
    return Response::error(
        401, QStringLiteral("invalid_credentials"), QStringLiteral("Wrong username or password."));
}

// A new profile has no title, bio or imageVersion member. Absence is how a profile says "none",
// and patchedProfile and withImageVersion keep to that by removing members instead of storing
// null.
QJsonObject defaultProfile(const QString &username, QDate joined)
{
    const QJsonObject stats { { QStringLiteral("solved"), 0 }, { QStringLiteral("streak"), 0 },
        { QStringLiteral("longestStreak"), 0 }, { QStringLiteral("best"), QJsonObject() },
        { QStringLiteral("trophies"), 0 }, { QStringLiteral("stickers"), 0 } };
    return { { QStringLiteral("username"), username },
        { QStringLiteral("avatar"),
            QJsonObject { { QStringLiteral("sticker"), QStringLiteral("pencil") },
                { QStringLiteral("color"), QStringLiteral("tangerine") },
                { QStringLiteral("frame"), QStringLiteral("none") } } },
        { QStringLiteral("showcase"), QJsonArray() },
        { QStringLiteral("tint"), QStringLiteral("tangerine") },
        { QStringLiteral("banner"), QStringLiteral("wash") }, { QStringLiteral("stats"), stats },
        { QStringLiteral("joined"), joined.toString(Qt::ISODate) } };
}

bool hasStrings(const QJsonObject &object, std::initializer_list<const char *> keys)
{
    return std::all_of(keys.begin(), keys.end(),
        [&](const char *key) { return object.value(QLatin1String(key)).isString(); });
}

// Takes 3 to 20 characters from a-z, 0-9, underscore and dot, with no dot at either end. "bo.b"
// passes; "A b" is long enough but fails on the capital and the space.
bool isValidUsername(const QString &username)
{
    if (username.size() < 3 || username.size() > 20)
        return false;
    if (username.startsWith(QLatin1Char('.')) || username.endsWith(QLatin1Char('.')))
        return false;
    return std::all_of(username.begin(), username.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'.';
    });
}

// An empty optional means the password is acceptable; otherwise the value is the refusal, ready to
// send.
std::optional<Response> passwordProblem(const QString &password)
{
    if (password.size() >= 8)
        return std::nullopt;
    return Response::error(
        400, QStringLiteral("weak_password"), QStringLiteral("Passwords need 8 characters."));
}

bool isDifficulty(const QString &text)
{
    return text == u"easy" || text == u"medium" || text == u"hard";
}

bool isImageType(const QByteArray &contentType)
{
    return contentType == "image/jpeg" || contentType == "image/png" || contentType == "image/webp";
}

// A patch must carry the whole editable set, not just the changes. Title and bio may be null but
// not left out, because patchedProfile takes null as the order to clear them. A null bio reads as
// an empty string, so it also meets the 160 limit.
bool isProfilePatch(const QJsonValue &body)
{
    const QJsonObject patch = body.toObject();
    const QJsonObject avatar = patch.value(u"avatar").toObject();
    return body.isObject() && patch.value(u"avatar").isObject()
        && hasStrings(avatar, { "sticker", "color", "frame" }) && patch.contains(u"title")
        && isStringOrNull(patch.value(u"title")) && isStringArray(patch.value(u"showcase"))
        && hasStrings(patch, { "tint", "banner" }) && patch.contains(u"bio")
        && isStringOrNull(patch.value(u"bio")) && patch.value(u"bio").toString().size() <= 160;
}

QJsonObject patchedProfile(QJsonObject profile, const QJsonObject &patch)
{
    // Starting from the stored avatar keeps members the patch does not set, such as imageVersion;
    // inserting the patch's avatar whole would lose the uploaded image's version.
    QJsonObject avatar = profile.value(u"avatar").toObject();
    const QJsonObject avatarPatch = patch.value(u"avatar").toObject();
    for (const char *key : { "sticker", "color", "frame" })
        avatar.insert(QLatin1String(key), avatarPatch.value(QLatin1String(key)));
    profile.insert(QStringLiteral("avatar"), avatar);
    for (const char *key : { "showcase", "tint", "banner" })
        profile.insert(QLatin1String(key), patch.value(QLatin1String(key)));
    for (const char *key : { "title", "bio" }) {
        if (patch.value(QLatin1String(key)).isNull())
            profile.remove(QLatin1String(key));
        else
            profile.insert(QLatin1String(key), patch.value(QLatin1String(key)));
    }
    return profile;
}

// Without a version the member is removed, so the avatar again looks like one that never had an
// image.
QJsonObject withImageVersion(QJsonObject profile, const std::optional<QString> &version)
{
    QJsonObject avatar = profile.value(u"avatar").toObject();
    if (version)
        avatar.insert(QStringLiteral("imageVersion"), *version);
    else
        avatar.remove(QStringLiteral("imageVersion"));
    profile.insert(QStringLiteral("avatar"), avatar);
    return profile;
}

// The five counters are required, and so is "best", though it may be empty. Its keys are not
// checked; each value must be null or a whole number.
bool isStats(const QJsonValue &body)
{
    const QJsonObject stats = body.toObject();
    if (!body.isObject() || !stats.value(u"best").isObject()
        || !hasWholeNumbers(stats, { "solved", "streak", "longestStreak", "trophies", "stickers" }))
        return false;
    const QJsonObject best = stats.value(u"best").toObject();
    return std::all_of(best.begin(), best.end(),
        [](const QJsonValue &v) { return v.isNull() || isWholeNumber(v); });
}

// Checks types and the difficulty name only. The two dates may be any strings here, and the grid
// any text.
bool isScoreSubmission(const QJsonValue &body)
{
    const QJsonObject score = body.toObject();
    return body.isObject() && hasStrings(score, { "date", "difficulty", "grid", "solvedOn" })
        && hasWholeNumbers(score, { "seconds", "mistakes", "hints" })
        && isDifficulty(score.value(u"difficulty").toString());
}

bool isSolvedGrid(const QString &grid)
{
    if (grid.size() != 81)
        return false;
    // Units 0-8 are rows, 9-17 columns and 18-26 boxes. For unit 22 and i = 5 the box is 4, the
    // cell is (3 + 1) * 9 + 3 + 2 = 41, which is row 4, column 5, inside the middle box.
    for (int unit = 0; unit < 27; ++unit) {
        int seen = 0;
        for (int i = 0; i < 9; ++i) {
            const int cell = unit < 9 ? unit * 9 + i
                : unit < 18           ? i * 9 + (unit - 9)
                            : ((unit - 18) / 3 * 3 + i / 3) * 9 + (unit - 18) % 3 * 3 + i % 3;
            const int digit = grid.at(cell).digitValue();
            // Must come before the shift: digitValue() gives -1 for a character that is no digit,
            // and shifting by a negative count is undefined.
            if (digit < 1 || digit > 9)
                return false;
            seen |= 1 << digit;
        }
        // 0x3fe has bits 1 to 9 set. Nine cells can fill nine bits only without a repeat, so a
        // duplicate digit leaves a gap.
        if (seen != 0x3fe)
            return false;
    }
    return true;
}

QList<FakeService::Score> boardOf(
    const QList<FakeService::Score> &scores, const QString &date, const QString &difficulty)
{
    QList<FakeService::Score> board;
    for (const FakeService::Score &score : scores)
        if (score.date == date && score.difficulty == difficulty)
            board.append(score);
    // The tuple compares left to right: 60 seconds with one mistake ranks ahead of 95 seconds with
    // none. The username settles full ties, so equal results of different players keep a fixed
    // order.
    std::sort(board.begin(), board.end(), [](const auto &a, const auto &b) {
        return std::tie(a.seconds, a.mistakes, a.username)
            < std::tie(b.seconds, b.mistakes, b.username);
    });
    return board;
}

} // namespace fake
