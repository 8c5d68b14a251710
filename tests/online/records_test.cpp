/*
 * Checks how the records exchanged with the online service are read from JSON, compared and
 * written back. A table of type-erased decoders runs small JSON texts through one parameterised
 * test that looks only at whether decoding throws; the plain tests after it look at the decoded
 * values and at the exact bytes written. Both draw on the same few texts and helpers, so a change
 * to the minimal profile or the sample leaderboard entry reaches many checks at once. The last
 * tests cover the conversions between a stored profile, the look shown for it and the patch sent
 * to the service.
 */
#include "online/remote_profile.h"
#include "online/score_submission.h"
#include "online/service_bodies.h"
#include "online/social_records.h"

#include "qt_printers.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <functional>

using namespace online;

namespace {

// Parses a literal into the value that decoders take. The tests use it for well-formed texts, so
// that what a record refuses is the content and not the syntax.
QJsonValue json(const char *text)
{
    return core::parseJson(QByteArray(text));
}

// Encodes to the compact bytes the expectations compare with. QJsonObject keeps its keys sorted,
// so expected texts list them alphabetically, whatever the order in the source text or the struct.
QByteArray written(const QJsonValue &value)
{
    return core::encodeJson(value);
}

// Hides the record type behind one function signature, so rows for different records fit in one
// table. The decoded record is thrown away: a row learns only whether fromJson threw.
template <typename T> std::function<void(const QJsonValue &)> decoder()
{
    return [](const QJsonValue &value) { core::fromJson<T>(value); };
}

// Holds no optional member, so a test can add one at a time or check that they are absent. Its
// keys are deliberately usable unsorted: what is written back from it comes out in sorted order.
const char *const minimalProfile
    = R"({"username":"ann","avatar":{"sticker":"owl","color":"ocean"},"showcase":[],"tint":"ocean"})";

// A profile object with one member replaced (or removed when value is undefined).
QByteArray profileWith(const char *key, const QJsonValue &value)
{
    QJsonObject object = json(minimalProfile).toObject();
    // An undefined value takes the key out, while null stays in the object as a real member; rows
    // for a missing and for a null member depend on that difference. A key the minimal profile
    // lacks, such as "mood" or "stats", is added.
    if (value.isUndefined())
        object.remove(QLatin1String(key));
    else
        object.insert(QLatin1String(key), value);
    return written(object);
}

// One row of the decoding table: a text, the record to read it as, and the expected outcome.
struct DecodeCase
{
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char *name;
    std::function<void(const QJsonValue &)> decode;
    QByteArray text;
    // False means that decoding must throw core::DecodeError; another exception type fails the row
    // too.
    bool decodes;
};

// GoogleTest finds this overload by the argument's namespace and uses it to describe a failing
// row; without it the message would show the raw bytes of the struct.
void PrintTo(const DecodeCase &row, std::ostream *out)
{
    *out << row.name;
}

class Decoding : public ::testing::TestWithParam<DecodeCase>
{
};

// Qt's value for a member that is not there, which profileWith takes as the request to remove the
// key.
const QJsonValue undefined(QJsonValue::Undefined);
const QJsonValue null(QJsonValue::Null);

// A leaderboard row without the optional title. The row boardEntryWithoutTint cuts out the exact
// text "tint":"ocean", with its comma, so a change of spacing or order here would leave the tint
// in place and make that row fail.
const char *const entry
    = R"({"rank":1,"username":"ann","avatar":{"sticker":"owl","color":"ocean"},)"
      R"("tint":"ocean","seconds":90,"mistakes":0})";

// Builds a leaderboard around the given members, which are pasted in as raw text: they must start
// with their own comma or be empty. board("") ends at "total":1 and so has no entries at all.
QByteArray board(const QByteArray &members)
{
    return QByteArray(R"({"date":"2026-01-05","difficulty":"easy","scope":"global","total":1)")
        + members + "}";
}

} // namespace

TEST_P(Decoding, AcceptsOrRefusesTheWholeRecord)
{
    const DecodeCase &row = GetParam();
    // Parsed before the expectation, so an error in the text itself fails the test instead of
    // passing for the refusal a row waits for.
    const QJsonValue value = core::parseJson(row.text);
    if (row.decodes)
        EXPECT_NO_THROW(row.decode(value));
    else
        EXPECT_THROW(row.decode(value), core::DecodeError);
}

// The rows follow a few rules. An unknown key is ignored, an optional member may be missing or
// null, and a required one may be neither. A present member of the wrong type is refused, optional
// or not: "title":7, a count of 1.5, a best time of "90" as text, "ranked":1 in place of a
// boolean. Relations match by exact text, so "Friends" and "friend" both fail. One bad element
// refuses the whole record, as the second profile in friendsOneBadProfile does.
INSTANTIATE_TEST_SUITE_P(Records, Decoding,
    ::testing::Values(
        DecodeCase { "profileMinimal", decoder<RemoteProfile>(), minimalProfile, true },
        DecodeCase { "profileUnknownKey", decoder<RemoteProfile>(), profileWith("mood", 3), true },
        DecodeCase { "profileWithoutShowcase", decoder<RemoteProfile>(),
            profileWith("showcase", undefined), false },
        DecodeCase {
            "profileShowcaseNull", decoder<RemoteProfile>(), profileWith("showcase", null), false },
        DecodeCase { "profileShowcaseNumber", decoder<RemoteProfile>(),
            profileWith("showcase", QJsonArray { 1 }), false },
        DecodeCase {
            "profileWithoutTint", decoder<RemoteProfile>(), profileWith("tint", undefined), false },
        DecodeCase {
            "profileUsernameNumber", decoder<RemoteProfile>(), profileWith("username", 7), false },
        DecodeCase {
            "profileTitleNumber", decoder<RemoteProfile>(), profileWith("title", 7), false },
        DecodeCase { "avatarWithoutColor", decoder<RemoteProfile>(),
            profileWith("avatar", json(R"({"sticker":"owl"})")), false },
        DecodeCase { "avatarFrameNumber", decoder<RemoteProfile>(),
            profileWith("avatar", json(R"({"sticker":"owl","color":"x","frame":1})")), false },
        DecodeCase {
            "profileStatsNull", decoder<RemoteProfile>(), profileWith("stats", null), true },
        DecodeCase { "statsWithoutBest", decoder<RemoteProfile>(),
            profileWith("stats",
                json(R"({"solved":1,"streak":1,"longestStreak":1,"trophies":0,"stickers":3})")),
            false },
        DecodeCase { "statsFractionalCount", decoder<RemoteProfile::Stats>(),
            R"({"solved":1.5,"streak":1,"longestStreak":1,"best":{},"trophies":0,"stickers":3})",
            false },
        DecodeCase {
            "bestTimeText", decoder<RemoteProfile::Stats::Best>(), R"({"easy":"90"})", false },
        DecodeCase { "scoreWithoutSolvedOn", decoder<ScoreSubmission>(),
            R"({"date":"2026-01-05","difficulty":"easy","seconds":90,"mistakes":0,"hints":0,"grid":"1"})",
            false },
        DecodeCase { "resultOnlyRanked", decoder<ScoreResult>(), R"({"ranked":false})", true },
        DecodeCase {
            "resultRankedNull", decoder<ScoreResult>(), R"({"ranked":null,"rank":1})", false },
        DecodeCase { "resultRankedNumber", decoder<ScoreResult>(), R"({"ranked":1})", false },
        DecodeCase { "boardWithoutMe", decoder<Leaderboard>(), board(R"(,"entries":[])"), true },
        DecodeCase {
            "boardMeNull", decoder<Leaderboard>(), board(R"(,"entries":[],"me":null)"), true },
        DecodeCase { "boardWithoutEntries", decoder<Leaderboard>(), board(""), false },
        DecodeCase { "boardEntryWithoutTitle", decoder<Leaderboard>(),
            board(QByteArray(",\"entries\":[") + entry + "]"), true },
        DecodeCase { "boardEntryWithoutTint", decoder<Leaderboard>(),
            board(",\"entries\":[" + QByteArray(entry).replace(R"("tint":"ocean",)", "") + "]"),
            false },
        DecodeCase { "pageFriends", decoder<PlayerPage>(),
            QByteArray(R"({"relation":"friends","profile":)") + minimalProfile + "}", true },
        DecodeCase { "pageCapitalRelation", decoder<PlayerPage>(),
            QByteArray(R"({"relation":"Friends","profile":)") + minimalProfile + "}", false },
        DecodeCase { "pageSingularRelation", decoder<PlayerPage>(),
            QByteArray(R"({"relation":"friend","profile":)") + minimalProfile + "}", false },
        DecodeCase { "friendsEmpty", decoder<FriendsList>(),
            R"({"friends":[],"incoming":[],"outgoing":[]})", true },
        DecodeCase { "friendsWithoutIncoming", decoder<FriendsList>(),
            R"({"friends":[],"outgoing":[]})", false },
        DecodeCase { "friendsOneBadProfile", decoder<FriendsList>(),
            QByteArray(R"({"friends":[)") + minimalProfile
                + R"(,{"username":"x"}],"incoming":[],"outgoing":[]})",
            false },
        DecodeCase { "sessionWithoutToken", decoder<SessionResponse>(),
            QByteArray(R"({"profile":)") + minimalProfile + "}", false },
        DecodeCase { "meWithoutIncoming", decoder<MeResponse>(),
            QByteArray(R"({"blocked":["x"],"profile":)") + minimalProfile + "}", true },
        DecodeCase { "meIncomingNull", decoder<MeResponse>(),
            QByteArray(R"({"blocked":[],"incomingRequests":null,"profile":)") + minimalProfile
                + "}",
            true },
        DecodeCase { "meWithoutBlocked", decoder<MeResponse>(),
            QByteArray(R"({"profile":)") + minimalProfile + "}", false },
        DecodeCase { "usersEmpty", decoder<UsersResponse>(), R"({"users":[]})", true },
        DecodeCase { "usersMissing", decoder<UsersResponse>(), R"({})", false },
        DecodeCase {
            "relationOutgoing", decoder<RelationResponse>(), R"({"relation":"outgoing"})", true },
        DecodeCase {
            "relationUnknown", decoder<RelationResponse>(), R"({"relation":"pending"})", false },
        DecodeCase {
            "credentialsWithoutPassword", decoder<Credentials>(), R"({"username":"a"})", false },
        DecodeCase { "notAnObject", decoder<ProfileResponse>(), R"([])", false }),
    [](const auto &info) { return std::string(info.param.name); });

// The two forms must decode to equal records, and only one of them, the absent one, is written.
TEST(RemoteProfile, AbsentAndNullOptionalsAreTheSame)
{
    const RemoteProfile minimal = core::fromJson<RemoteProfile>(json(minimalProfile));
    EXPECT_EQ(minimal.title, std::nullopt);
    EXPECT_EQ(minimal.banner, std::nullopt);
    EXPECT_EQ(minimal.bio, std::nullopt);
    EXPECT_EQ(minimal.stats, std::nullopt);
    EXPECT_EQ(minimal.joined, std::nullopt);
    EXPECT_EQ(minimal.avatar.frame, std::nullopt);
    EXPECT_EQ(minimal.avatar.imageVersion, std::nullopt);

    QJsonObject nulls = json(minimalProfile).toObject();
    for (const char *key : { "title", "banner", "bio", "stats", "joined" })
        nulls.insert(QLatin1String(key), null);
    // Inserting replaces the whole avatar, so the required sticker and color are given again
    // beside the two nulls; without them the decoding would throw.
    nulls.insert(QStringLiteral("avatar"),
        json(R"({"sticker":"owl","color":"ocean","frame":null,"imageVersion":null})"));
    EXPECT_EQ(core::fromJson<RemoteProfile>(nulls), minimal);

    // Absent members are left out, never written as null.
    EXPECT_EQ(written(core::toJson(minimal)),
        QByteArray(
            R"({"avatar":{"color":"ocean","sticker":"owl"},"showcase":[],"tint":"ocean","username":"ann"})"));
    // An empty best is still written as {}, because reading stats back requires the member; the
    // row statsWithoutBest shows the refusal.
    EXPECT_EQ(written(core::toJson(RemoteProfile::Stats::empty())),
        QByteArray(
            R"({"best":{},"longestStreak":0,"solved":0,"stickers":0,"streak":0,"trophies":0})"));
    EXPECT_EQ(
        core::fromJson<RemoteProfile::Stats>(
            json(
                R"({"solved":1,"streak":0,"longestStreak":0,"best":{},"trophies":0,"stickers":0})"))
            .best,
        RemoteProfile::Stats::Best {});
}

TEST(RemoteProfile, RoundTripAndEquality)
{
    RemoteProfile profile = core::fromJson<RemoteProfile>(json(minimalProfile));
    profile.title = QStringLiteral("ace");
    profile.showcase = { QStringLiteral("owl"), QStringLiteral("fox") };
    profile.banner = QStringLiteral("aurora");
    // An accented letter and a character beyond 16 bits, which QString holds as a surrogate pair,
    // so the round trip also covers the conversion to UTF-8 and back.
    profile.bio = QStringLiteral("caf\u00e9 \U0001F600");
    // The gap between the two best times must survive: a missing time has to come back missing,
    // not as 0 and not shifted into its neighbour's place.
    profile.stats = RemoteProfile::Stats { 12, 3, 7, { 90, std::nullopt, 400 }, 5, 9 };
    profile.joined = QStringLiteral("2026-01-01");
    profile.avatar.frame = QStringLiteral("gold");
    // Present but empty. It must be written as "" and read back as present, since leaving it out
    // would turn it into an absent version.
    profile.avatar.imageVersion = QString();
    // Goes through the encoded bytes and not just the JSON value, so encoding and parsing are part
    // of the round trip.
    EXPECT_EQ(
        core::fromJson<RemoteProfile>(core::parseJson(written(core::toJson(profile)))), profile);

    RemoteProfile other = profile;
    // Plain QString comparison would tell these apart, as é is one code unit in one text and two
    // in the other; the profile's equality treats canonically equivalent texts as the same. Case
    // still counts, as the next change shows.
    other.bio = QStringLiteral("cafe\u0301 \U0001F600"); // the same text, decomposed
    EXPECT_EQ(other, profile);
    other.bio = QStringLiteral("Caf\u00e9 \U0001F600");
    EXPECT_NE(other, profile);
    // Each new comparison starts from a fresh copy, so that a single changed member decides the
    // result.
    other = profile;
    // The same stickers in another order: the showcase is compared as a sequence, not as a set.
    other.showcase = { QStringLiteral("fox"), QStringLiteral("owl") };
    EXPECT_NE(other, profile);
    other = profile;
    other.title = QString();
    EXPECT_NE(other, profile); // empty is not absent
    other.title = std::nullopt;
    EXPECT_NE(other, profile);
    other = profile;
    // The profile holds an empty version here, so this checks empty against absent for a member
    // inside the avatar as well.
    other.avatar.imageVersion = std::nullopt;
    EXPECT_NE(other, profile);
}

// A profile keeps whatever text the service sent; look() turns it into values the game can draw,
// replacing what it does not know instead of failing.
TEST(RemoteProfile, LookFallsBackForUnknownValues)
{
    RemoteProfile profile = core::fromJson<RemoteProfile>(json(minimalProfile));
    // "Ocean" with a capital is not the known "ocean", so the colour falls back to tangerine. The
    // empty image version is no unknown value and passes through as it is.
    profile.avatar
        = { QStringLiteral("no-such-sticker"), QStringLiteral("Ocean"), std::nullopt, QString() };
    profile.banner = QStringLiteral("lagoon");
    // The unknown sticker is dropped without a substitute and the repeated one stays twice, so
    // three names become two.
    profile.showcase = { QStringLiteral("owl"), QStringLiteral("nope"), QStringLiteral("owl") };
    // Nothing but white space counts as no bio at all.
    profile.bio = QStringLiteral("  \n \t ");
    core::ProfileLook look = profile.look();
    EXPECT_EQ(look.avatarSticker, QStringLiteral("pencil"));
    EXPECT_EQ(look.avatarColor, core::Tint::tangerine);
    EXPECT_EQ(look.avatarFrame, core::AvatarFrame::none);
    EXPECT_EQ(look.avatarImageVersion, QString());
    EXPECT_EQ(look.banner, core::ProfileBanner::wash);
    EXPECT_EQ(look.showcase, (QStringList { QStringLiteral("owl"), QStringLiteral("owl") }));
    EXPECT_EQ(look.bio, std::nullopt);
    EXPECT_EQ(look.title, std::nullopt);

    profile.avatar
        = { QStringLiteral("owl"), QStringLiteral("ocean"), QStringLiteral("gold"), std::nullopt };
    profile.banner = QStringLiteral("aurora");
    // Unlike sticker, colour and banner, a title is passed on without a check against known
    // values.
    profile.title = QStringLiteral("not-in-the-catalogue");
    // Five copies of a known sticker; look() does not shorten the list.
    profile.showcase = QStringList(5, QStringLiteral("owl"));
    // Longer than a look allows: of the 100 characters the first 80 remain.
    profile.bio = QString(100, QLatin1Char('b'));
    look = profile.look();
    EXPECT_EQ(look.avatarSticker, QStringLiteral("owl"));
    EXPECT_EQ(look.avatarColor, core::Tint::ocean);
    EXPECT_EQ(look.avatarFrame, core::AvatarFrame::gold);
    EXPECT_EQ(look.avatarImageVersion, std::nullopt);
    EXPECT_EQ(look.banner, core::ProfileBanner::aurora);
    EXPECT_EQ(look.title, QStringLiteral("not-in-the-catalogue"));
    EXPECT_EQ(look.showcase.size(), 5);
    EXPECT_EQ(look.bio, QString(80, QLatin1Char('b')));
}

TEST(ScoreRecords, WrittenFormAndEquality)
{
    // The numbers are seconds, mistakes and hints, in that order. They are neighbours of plain
    // integer type, so their different values 95, 1 and 0 are what would reveal a swap in the
    // written text.
    const ScoreSubmission score { QStringLiteral("2026-01-05"), QStringLiteral("medium"), 95, 1, 0,
        QString(81, QLatin1Char('5')), QStringLiteral("2026-01-05") };
    const QByteArray text = written(core::toJson(score));
    EXPECT_EQ(text,
        QByteArray(R"({"date":"2026-01-05","difficulty":"medium","grid":")") + QByteArray(81, '5')
            + R"(","hints":0,"mistakes":1,"seconds":95,"solvedOn":"2026-01-05"})");
    EXPECT_EQ(core::fromJson<ScoreSubmission>(core::parseJson(text)), score);
    ScoreSubmission other = score;
    other.hints = 1;
    EXPECT_NE(other, score);

    // A result that is not ranked has no rank, total or best; it equals a default-constructed one
    // and is written without those keys.
    const ScoreResult unranked = core::fromJson<ScoreResult>(json(R"({"ranked":false})"));
    EXPECT_EQ(unranked, ScoreResult {});
    EXPECT_EQ(written(core::toJson(unranked)), QByteArray(R"({"ranked":false})"));
    EXPECT_EQ(core::fromJson<ScoreResult>(json(R"({"ranked":true,"rank":2,"total":9,"best":80})")),
        (ScoreResult { true, 2, 9, 80 }));
}

TEST(SocialRecords, RelationsEntriesAndEmptyList)
{
    // Each relation must be found again from its own text, so a case added to only one direction
    // of the mapping fails here.
    for (const Relation relation : Relation::allCases())
        EXPECT_EQ(Relation::fromRawValue(relation.rawValue()), relation);
    // Unknown text gives no relation rather than a default one, which lets a decoder refuse it.
    EXPECT_EQ(Relation::fromRawValue(u"Self"), std::nullopt);
    // A relation is written as a bare JSON string, not wrapped in an object.
    EXPECT_EQ(written(core::toJson(Relation(Relation::incoming))), QByteArray(R"("incoming")"));

    const LeaderboardEntry row = core::fromJson<LeaderboardEntry>(json(entry));
    LeaderboardEntry other = row;
    // A different time makes the entries unequal but leaves the id alone, so the id still names
    // the same row after its time has changed.
    other.seconds = 91;
    EXPECT_NE(other, row);
    EXPECT_EQ(other.id(), row.id());

    const FriendsList empty
        = core::fromJson<FriendsList>(json(R"({"friends":[],"incoming":[],"outgoing":[]})"));
    EXPECT_TRUE(empty.friends.isEmpty() && empty.incoming.isEmpty() && empty.outgoing.isEmpty());
    EXPECT_TRUE(FriendsList::empty().friends.isEmpty() && FriendsList::empty().incoming.isEmpty()
        && FriendsList::empty().outgoing.isEmpty());
}

// Comparing the whole text means that an extra key fails as surely as a missing one. The two
// passwords differ, so exchanging the current and the new one would show.
TEST(ServiceBodies, RequestBodiesHaveExactlyTheirKeys)
{
    EXPECT_EQ(written(core::toJson(Credentials { QStringLiteral("ann"), QStringLiteral("pw") })),
        QByteArray(R"({"password":"pw","username":"ann"})"));
    EXPECT_EQ(written(core::toJson(PasswordChange { QStringLiteral("a"), QStringLiteral("b") })),
        QByteArray(R"({"currentPassword":"a","newPassword":"b"})"));
    EXPECT_EQ(written(core::toJson(PasswordOnly { QStringLiteral("a") })),
        QByteArray(R"({"password":"a"})"));
    EXPECT_EQ(written(core::toJson(ReportBody { QStringLiteral("bob"), QStringLiteral("spam") })),
        QByteArray(R"({"reason":"spam","username":"bob"})"));
}

// Unlike a RemoteProfile, which leaves absent members out, the patch writes a missing title or bio
// as null.
TEST(ServiceBodies, ProfilePatchWritesEveryKey)
{
    core::ProfileLook look;
    look.avatarSticker = QStringLiteral("owl");
    look.avatarColor = core::Tint::ocean;
    look.avatarFrame = core::AvatarFrame::gold;
    // Set here but expected nowhere in the text: the patch does not carry the image version.
    look.avatarImageVersion = QStringLiteral("v3");
    look.banner = core::ProfileBanner::aurora;
    // White space alone is sent as null, as if no bio had been given.
    look.bio = QStringLiteral(" \n  ");
    EXPECT_EQ(written(core::toJson(ProfilePatch::fromLook(look))),
        QByteArray(
            R"({"avatar":{"color":"ocean","frame":"gold","sticker":"owl"},"banner":"aurora",)"
            R"("bio":null,"showcase":[],"tint":"ocean","title":null})"));

    // The default look supplies the pencil, tangerine, no frame and the wash banner expected
    // below; the patch's tint again equals the avatar's colour.
    look = core::ProfileLook::defaultLook();
    look.title = QStringLiteral("ace");
    look.showcase = { QStringLiteral("owl") };
    // The outer spaces go and the inner tab becomes a space, which gives "hi there".
    look.bio = QStringLiteral("  hi\tthere ");
    EXPECT_EQ(written(core::toJson(ProfilePatch::fromLook(look))),
        QByteArray(
            R"({"avatar":{"color":"tangerine","frame":"none","sticker":"pencil"},)"
            R"("banner":"wash","bio":"hi there","showcase":["owl"],"tint":"tangerine","title":"ace"})"));
}
