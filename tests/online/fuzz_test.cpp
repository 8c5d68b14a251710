/*
 * Feeds broken JSON to the client's decoders and to its handling of error answers. Samples of
 * valid records are damaged in two ways: mutate() changes the parsed tree, which stays valid JSON
 * of the wrong shape, and damage() edits the raw bytes, which often no longer parse. The first
 * test decodes the results directly; the second has the fake service send them as error bodies.
 * Both use fixed seeds, so a failure can be run again.
 */
#include "online/api_client.h"
#include "online/remote_profile.h"
#include "online/score_submission.h"
#include "online/service_bodies.h"
#include "online/social_records.h"

#include "await.h"
#include "fake_service.h"

#include <QJsonArray>
#include <QNetworkAccessManager>

#include <gtest/gtest.h>

#include <functional>
#include <random>

// Damaged and hostile JSON must fail cleanly as a DecodeError (or decode), never crash or trip a
// sanitizer.

using namespace online;

namespace {

const char *const profile
    = R"({"username":"ann","avatar":{"sticker":"owl","color":"ocean","frame":"gold","imageVersion":"v1"},)"
      R"("title":"ace","showcase":["owl","ink"],"tint":"ocean","banner":"wash","bio":"hi","joined":"2026-01-01",)"
      R"("stats":{"solved":1,"streak":2,"longestStreak":3,"best":{"easy":90},"trophies":4,"stickers":5}})";

// Has no frame in its avatar, unlike the profile above, so the undamaged board sample also covers
// a record without one.
const char *const entry
    = R"({"rank":1,"username":"ann","title":"ace","avatar":{"sticker":"owl","color":"ocean"},)"
      R"("tint":"ocean","seconds":90,"mistakes":0})";

struct Sample
{
    const char *name;
    QByteArray text;
    // Hides the record type, so samples of different types fit in one list.
    std::function<void(const QJsonValue &)> decode;
};

// The decoded record is thrown away; what counts is whether decoding throws, and what.
template <typename T> Sample sample(const char *name, const QByteArray &text)
{
    return { name, text, [](const QJsonValue &value) { core::fromJson<T>(value); } };
}

QList<Sample> samples()
{
    const QByteArray p(profile);
    // Each text has to decode as it stands, since the test checks the undamaged sample first. A
    // record that gains a required member needs it added here.
    return {
        sample<RemoteProfile>("profile", p),
        sample<ScoreSubmission>("score",
            R"({"date":"2026-01-05","difficulty":"easy","seconds":90,"mistakes":0,"hints":0,"grid":"1","solvedOn":"2026-01-05"})"),
        sample<ScoreResult>("result", R"({"ranked":true,"rank":1,"total":3,"best":80})"),
        sample<Leaderboard>("board",
            QByteArray(R"({"date":"d","difficulty":"easy","scope":"global","total":1,"entries":[)")
                + entry + "],\"me\":" + entry + "}"),
        sample<PlayerPage>("page", R"({"relation":"none","profile":)" + p + "}"),
        sample<FriendsList>(
            "friends", "{\"friends\":[" + p + "],\"incoming\":[" + p + "],\"outgoing\":[]}"),
        sample<SessionResponse>("session", R"({"token":"t","profile":)" + p + "}"),
        sample<MeResponse>("me", R"({"blocked":["b"],"incomingRequests":2,"profile":)" + p + "}"),
        sample<UsersResponse>("users", "{\"users\":[" + p + "," + p + "]}"),
        sample<RelationResponse>("relation", R"({"relation":"friends"})"),
        sample<ProfilePatch>("patch",
            R"({"avatar":{"sticker":"owl","color":"ocean","frame":"none"},"title":null,"showcase":[],"tint":"ocean","banner":"wash","bio":null})"),
    };
}

QJsonValue randomValue(std::mt19937 &random, int depth)
{
    // Cases 6 and 7 build containers and are out of reach once depth exceeds 2, which ends the
    // recursion: containers occur at depths 0 to 2, and depth 3 yields only plain values.
    switch (random() % (depth > 2 ? 6 : 8)) {
    case 0:
        return QJsonValue::Null;
    case 1:
        return bool(random() % 2);
    case 2:
        // Spans -2^31 to 2^31 - 1, and the factor 0.5 turns odd values into fractions. The signed
        // cast comes before the subtraction because the generator's type is unsigned and, where it
        // is 64 bits wide, would wrap instead of going negative.
        return double(std::int64_t(random()) - (1ll << 31)) * (random() % 2 ? 1.0 : 0.5);
    case 3:
        // A number far beyond any integer type, or a negative zero: values a decoder must not
        // blindly convert to int.
        return random() % 2 ? 1e300 : -0.0;
    case 4:
        return QStringLiteral("text\u00e9");
    case 5:
        return QString();
    case 6:
        return QJsonArray { randomValue(random, depth + 1), randomValue(random, depth + 1) };
    default:
        return QJsonObject { { QStringLiteral("k"), randomValue(random, depth + 1) } };
    }
}

// Replaces, removes or retypes one member somewhere in the tree.
QJsonValue mutate(const QJsonValue &value, std::mt19937 &random)
{
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        // The empty check comes first, as the key choice below would otherwise take a remainder by
        // zero. One time in five the whole object is replaced, so damage also lands near the root.
        if (object.isEmpty() || random() % 5 == 0)
            return randomValue(random, 0);
        const QString key = object.keys().at(qsizetype(random() % object.size()));
        if (random() % 4 == 0)
            object.remove(key);
        else
            object.insert(key, mutate(object.value(key), random));
        return object;
    }
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        if (array.isEmpty() || random() % 5 == 0)
            return randomValue(random, 0);
        const qsizetype i = qsizetype(random() % array.size());
        array.replace(i, mutate(array.at(i), random));
        return array;
    }
    return randomValue(random, 0);
}

QByteArray damage(QByteArray text, std::mt19937 &random)
{
    static const QByteArray alphabet = R"({}[]":,0123456789.-eE nulltruefalse\)";
    // Makes one to four edits. A removal can use up the text, and the loop then has to stop before
    // taking a remainder by its size.
    for (int edits = 1 + int(random() % 4); edits > 0 && !text.isEmpty(); --edits) {
        const qsizetype at = qsizetype(random() % text.size());
        switch (random() % 3) {
        case 0:
            text.remove(at, 1 + qsizetype(random() % 8));
            break;
        case 1:
            // Characters that occur in JSON syntax give near-valid text, which gets further into
            // the parser than random bytes would.
            text.insert(at, alphabet.at(qsizetype(random() % alphabet.size())));
            break;
        default:
            // Any byte value may appear here, including zero and bytes that are not valid UTF-8.
            text[at] = char(random() % 256);
        }
    }
    return text;
}

} // namespace

TEST(Fuzz, RecordsDecodeOrFailCleanly)
{
    std::mt19937 random(20260105);
    for (const Sample &sample : samples()) {
        const QJsonValue original = core::parseJson(sample.text);
        EXPECT_NO_THROW(sample.decode(original)) << sample.name;
        int failures = 0;
        for (int round = 0; round < 400; ++round) {
            QJsonValue value = original;
            // One to three changes pile up on a fresh copy of the original, so rounds do not build
            // on each other.
            for (int depth = 1 + int(random() % 3); depth > 0; --depth)
                value = mutate(value, random);
            // Decoding may also succeed, for instance when an optional member was removed. Only
            // DecodeError is caught, so any other exception fails the test.
            try {
                sample.decode(value);
            } catch (const core::DecodeError &) {
                ++failures;
            }
            try {
                // Parsing stays inside the try block because a syntax error has to surface as a
                // DecodeError too. These failures are not counted.
                sample.decode(core::parseJson(damage(sample.text, random)));
            } catch (const core::DecodeError &) { }
        }
        // Without this the test would pass even if the mutations never produced a record that the
        // decoder rejects.
        EXPECT_GT(failures, 0) << sample.name << ": the mutations never broke the record";
    }
}

TEST(Fuzz, RefusalBodiesAlwaysBecomeAPIErrors)
{
    fake::FakeService service;
    QNetworkAccessManager network;
    const APIClient client(service.baseUrl(), network, [] { return std::nullopt; });
    std::mt19937 random(7);
    const QJsonValue envelope
        = core::parseJson(R"({"error":{"code":"rate_limited","message":"Slow down"}})");
    for (int round = 0; round < 60; ++round) {
        // Odd rounds send well-formed JSON of the wrong shape, even rounds damaged text, so both
        // the envelope reading and the parser are exercised.
        const QByteArray body = round % 2 ? core::encodeJson(mutate(envelope, random))
                                          : damage(core::encodeJson(envelope), random);
        // Ranges from 400 to 599, so each answer is an error whatever its body says.
        const int status = 400 + int(random() % 200);
        service.inject(fake::Fault::respond({ status, body, "application/json", {} }));
        try {
            fake::await(client.send(QStringLiteral("GET"), QStringLiteral("me")));
            ADD_FAILURE() << "accepted " << body.toStdString();
        } catch (const APIError &error) {
            EXPECT_EQ(error.status, status);
            // The code may survive the damage, so it is checked only when the client fell back to
            // one made from the status, such as "http_503" for 503. The status itself must be
            // right in every round.
            if (error.code.startsWith(QLatin1String("http_"))) {
                EXPECT_EQ(error.code, QStringLiteral("http_%1").arg(status));
            }
        }
    }
}
