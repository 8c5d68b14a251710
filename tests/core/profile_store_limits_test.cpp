#include "core/profile_store.h"

#include "letters.h"
#include "printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tuple>

using namespace core;

namespace {

using tavo_test::letters;

// How a look reaches the store: the player's change, the profile file read at a start (the
// look stays as read until the next change, which may change nothing else), or a whole look
// handed over, as the account's look is after a sign-in.
enum class Source { player, file, adopted };

const char *sourceName(Source source)
{
    switch (source) {
    case Source::player:
        return "Player";
    case Source::file:
        return "File";
    case Source::adopted:
        return "Adopted";
    }
    return "";
}

void PrintTo(Source source, std::ostream *out)
{
    *out << sourceName(source);
}

struct LookCase
{
    const char *name;
    QStringList showcase;
    QString bio;
    QStringList keptShowcase;
    QString keptBio;
};

void PrintTo(const LookCase &row, std::ostream *out)
{
    *out << row.name;
}

const QString pencil = QStringLiteral("pencil");
const QString grid = QStringLiteral("grid");
const QString spark = QStringLiteral("spark");
const QString star = QStringLiteral("star"); // owned besides the three starters
const QString crown = QStringLiteral("crown"); // not owned

class ProfileLookLimits : public testing::TestWithParam<std::tuple<LookCase, Source>>
{
protected:
    QString profilePath() const { return m_dir.filePath(QStringLiteral("tavo/profile.json")); }

    // The store once the look of row came from source.
    std::unique_ptr<ProfileStore> storeWith(const LookCase &row, Source source)
    {
        if (source == Source::file) {
            ProfileLook look;
            look.showcase = row.showcase;
            look.bio = row.bio;
            ProfileSaved saved;
            saved.look = look;
            const QDateTime epoch = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
            for (const QString &id : { pencil, grid, spark, star })
                saved.stickers.insert(id, epoch);
            QDir().mkpath(m_dir.filePath(QStringLiteral("tavo")));
            QFile file(profilePath());
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(encodeJson(toJson(saved)));
            file.close();
            auto store = std::make_unique<ProfileStore>(m_dir.path());
            EXPECT_EQ(store->look().showcase, row.showcase) << "not kept as read";
            EXPECT_EQ(store->look().bio, row.bio) << "not kept as read";
            store->update([](ProfileLook &) {});
            return store;
        }
        auto store = std::make_unique<ProfileStore>(m_dir.path());
        store->unlock({ star }, {});
        if (source == Source::player) {
            store->update([&](ProfileLook &look) {
                look.showcase = row.showcase;
                look.bio = row.bio;
            });
        } else {
            ProfileLook look = store->look();
            look.showcase = row.showcase;
            look.bio = row.bio;
            store->adopt(look);
        }
        return store;
    }

    QTemporaryDir m_dir;
};

// Up to three owned stickers, each once, in the order given; a bio of up to 80 characters.
// Every limit at its last allowed value and at its first refused one, from every source, and
// what the file holds afterwards.
TEST_P(ProfileLookLimits, ShowcaseAndBioAtTheirEdges)
{
    const auto &[row, source] = GetParam();
    const auto store = storeWith(row, source);
    EXPECT_EQ(store->look().showcase, row.keptShowcase);
    EXPECT_EQ(store->look().bio, row.keptBio);
    const ProfileStore reread(m_dir.path());
    EXPECT_EQ(reread.look(), store->look());
}

INSTANTIATE_TEST_SUITE_P(Profile, ProfileLookLimits,
    testing::Combine(
        testing::Values(LookCase { "threeOwnedAnd80Characters", { star, pencil, grid }, letters(80),
                            { star, pencil, grid }, letters(80) },
            LookCase { "fourOwnedAnd81Characters", { spark, star, pencil, grid }, letters(81),
                { spark, star, pencil }, letters(80) },
            // An unowned sticker or a repeat takes no place among the three.
            LookCase { "unownedFirst", { crown, star, pencil, grid }, letters(1),
                { star, pencil, grid }, letters(1) },
            LookCase { "repeatFirst", { star, star, pencil, grid }, letters(1),
                { star, pencil, grid }, letters(1) },
            // White space at the ends does not count toward the 80.
            LookCase { "80CharactersBetweenSpaces", { star },
                QStringLiteral("  ") + letters(80) + QStringLiteral("  "), { star }, letters(80) }),
        testing::Values(Source::player, Source::file, Source::adopted)),
    [](const auto &info) {
        return std::string(std::get<0>(info.param).name) + sourceName(std::get<1>(info.param));
    });

// The local photo is read at a start up to its limit: a file of exactly the limit is read, one
// byte more leaves the photo absent (and the file where it was).
TEST(ProfileStoreLimits, PhotoFileReadUpToItsLimit)
{
    for (const qint64 size : { ProfileStore::maxAvatarBytes, ProfileStore::maxAvatarBytes + 1 }) {
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath(QStringLiteral("tavo")));
        QFile file(dir.filePath(QStringLiteral("tavo/avatar.jpg")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(size));
        file.close();
        const ProfileStore store(dir.path());
        EXPECT_EQ(store.localAvatarData().has_value(), size == ProfileStore::maxAvatarBytes)
            << size;
        if (store.localAvatarData()) {
            EXPECT_EQ(store.localAvatarData()->size(), size);
        }
        EXPECT_TRUE(QFile::exists(file.fileName()));
    }
}

} // namespace
