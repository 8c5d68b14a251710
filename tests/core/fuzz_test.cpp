// Random and mutated bytes through every strict and lenient decoder of the core: each must either
// give a value or throw DecodeError, never crash (the sanitizer build checks memory and UB).
#include "core/day.h"
#include "core/engine_json.h"
#include "core/json_store.h"
#include "core/profile_store.h"
#include "core/safe_image.h"
#include "core/widget_snapshot.h"

#include "crafted_image.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

using namespace core;

namespace {

// Flips, inserts, deletes and splices bytes; a fixed seed keeps every run the same.
class Mutator
{
public:
    // The generator is shared by every call on this object, so adding or reordering calls changes
    // all inputs that follow.
    explicit Mutator(unsigned seed)
        : m_random(seed)
    { }
    // Works on its own copy, so the caller's seed stays intact. One to four edits are applied in
    // turn, each to the result of the last; a text cut to nothing can still gain a token.
    QByteArray mutate(QByteArray bytes)
    {
        // Besides JSON punctuation, the tokens include a number beyond the range of a double, an
        // unpaired surrogate escape and a byte that is not valid UTF-8.
        static const QByteArray tokens[] = { "{", "}", "[", "]", ",", ":", "\"", "null", "-1",
            "1e999", "0.5", "true", "\"2026-01-05\"", "\"\\ud800\"", "\xff", "\\" };
        const int steps = 1 + int(m_random() % 4);
        for (int i = 0; i < steps; ++i) {
            // The empty case needs its own branch, since a remainder by zero is undefined.
            // Otherwise the position is always inside the text, so insertions go before an
            // existing byte.
            const qsizetype at = bytes.isEmpty() ? 0 : qsizetype(m_random() % bytes.size());
            switch (m_random() % 4) {
            case 0:
                if (!bytes.isEmpty())
                    bytes[at] = char(m_random());
                break;
            case 1:
                bytes.insert(at, tokens[m_random() % std::size(tokens)]);
                break;
            case 2:
                // The count may reach past the end; QByteArray then removes only what is there.
                bytes.remove(at, qsizetype(1 + m_random() % 8));
                break;
            default:
                bytes.truncate(at);
                break;
            }
        }
        return bytes;
    }
    QByteArray random(int maxSize)
    {
        // Sizes run from 0 to maxSize - 1, so maxSize must be positive.
        QByteArray bytes(qsizetype(m_random() % maxSize), '\0');
        for (char &byte : bytes)
            byte = char(m_random());
        return bytes;
    }

private:
    std::mt19937 m_random;
};

// A value accepted from damaged text is encoded again, so the encoder also meets unusual values.
// Only DecodeError is swallowed; another exception type escapes and fails the test.
template <typename T> void decodeQuietly(const QByteArray &bytes)
{
    try {
        const T value = fromJson<T>(parseJson(bytes));
        (void)toJson(value);
    } catch (const DecodeError &) { }
}

// Every input goes to every decoder, whichever type it was made from, so well-formed JSON of the
// wrong shape is covered even by an unchanged seed.
void decodeAll(const QByteArray &bytes)
{
    decodeQuietly<Day>(bytes);
    decodeQuietly<engine::Puzzle>(bytes);
    decodeQuietly<ProfileLook>(bytes);
    decodeQuietly<ProfileSaved>(bytes);
    decodeQuietly<WidgetSnapshot>(bytes);
    decodeQuietly<QList<WidgetSnapshot::DailyItem>>(bytes);
    // A lossy decode may still throw, for example when the text does not parse at all.
    try {
        JsonCodec<QMap<QString, ProfileLook>>::decodeLossy(parseJson(bytes));
    } catch (const DecodeError &) { }
}

// Starting from valid encodings lets many small edits get past the parser and reach the checks on
// single fields, which purely random bytes rarely do.
QList<QByteArray> seeds()
{
    engine::Puzzle puzzle { engine::Grid(81, 1), engine::Grid(81, 2), engine::Difficulty::hard,
        engine::Technique::swordfish, "seed" };
    ProfileSaved saved;
    saved.look.bio = QStringLiteral("bio");
    saved.look.showcase = { QStringLiteral("pencil") };
    saved.stickers.insert(QStringLiteral("pencil"), QDateTime::fromSecsSinceEpoch(0, Qt::UTC));
    saved.unseen.insert(QStringLiteral("star"));
    WidgetSnapshot snapshot = WidgetSnapshot::placeholder();
    return { encodeJson(toJson(Day(2026, 1, 5))), encodeJson(toJson(puzzle)),
        encodeJson(toJson(saved)), encodeJson(toJson(snapshot)),
        encodeJson(toJson(snapshot.dailies)),
        encodeJson(toJson(QMap<QString, ProfileLook> { { QStringLiteral("a"), saved.look } })) };
}

} // namespace

TEST(Fuzz, DecodersSurviveMutatedJson)
{
    Mutator mutator(20260105);
    for (const QByteArray &seed : seeds()) {
        // The untouched seed goes first. With six seeds, this test passes 6 * 401 + 200 + 1 = 2607
        // inputs to decodeAll.
        decodeAll(seed);
        for (int i = 0; i < 400; ++i)
            decodeAll(mutator.mutate(seed));
    }
    for (int i = 0; i < 200; ++i)
        decodeAll(mutator.random(256));
    decodeAll(QByteArray(5000, '[')); // deep nesting
}

TEST(Fuzz, StoresSurviveMutatedFiles)
{
    QTemporaryDir dir;
    Mutator mutator(7);
    const QList<QByteArray> samples = seeds();
    // File work is slow under the sanitizers; the decoders themselves get the bulk above.
    for (int i = 0; i < 12; ++i) {
        // Twelve rounds over six samples damage each one twice. Each round has its own root, so
        // files set aside earlier cannot affect it.
        const QByteArray bytes = mutator.mutate(samples[i % samples.size()]);
        const QString root = dir.filePath(QString::number(i));
        QDir().mkpath(root + QStringLiteral("/tavo"));
        // The same bytes serve all three stores, so at least some of them meet JSON meant for
        // another type.
        for (const char *name : { "profile", "list", "map" }) {
            QFile file(root + QStringLiteral("/tavo/") + QLatin1StringView(name)
                + QStringLiteral(".json"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        ProfileStore store(root);
        // This sticker must be present whatever the damaged profile held, even when nothing in it
        // could be read.
        EXPECT_TRUE(store.hasSticker(QStringLiteral("pencil")));
        JSONStore<QList<WidgetSnapshot::DailyItem>>(
            QStringLiteral("tavo"), QStringLiteral("list"), root)
            .loadLossy();
        JSONStore<QMap<QString, ProfileLook>>(QStringLiteral("tavo"), QStringLiteral("map"), root)
            .loadLossy();
    }
}

TEST(Fuzz, ImageDecodingSurvivesMutatedImages)
{
    Mutator mutator(99);
    QList<QByteArray> seeds;
    // webp has to stay last: the check after the loop looks at the last seed to learn whether a
    // WebP image was written.
    for (const char *format : { "jpeg", "png", "bmp", "webp" }) {
        QImage image(48, 32, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (QImageWriter(&buffer, format).write(image)) // else no writer for it here
            seeds.append(bytes);
    }
    // Formats whose headers are read by hand: a GIF (Qt writes none) and an animated WebP.
    if (seeds.last().startsWith("RIFF"))
        seeds.append(crafted::animatedWebp(seeds.last(), QSize(48, 32), 64, 40));
    seeds.append(crafted::gif(48, 32, 40, 30, 4, 2));
    for (const QByteArray &bytes : std::as_const(seeds)) {
        for (int i = 0; i < 60; ++i) {
            const QByteArray damaged = mutator.mutate(bytes);
            // The size is not checked, because damaged headers may claim anything; the call only
            // has to return.
            SafeImage::pixelSize(damaged);
            // Damaged data may give no image, but one that is returned must keep to the limit of
            // 64 on both sides, whatever size its header claims.
            if (const auto decoded = SafeImage::image(damaged, 64, 2048)) {
                EXPECT_LE(decoded->width(), 64);
                EXPECT_LE(decoded->height(), 64);
            }
        }
    }
    for (int i = 0; i < 100; ++i)
        SafeImage::image(mutator.random(512), 64, 2048);
}
