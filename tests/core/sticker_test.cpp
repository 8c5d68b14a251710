/*
 * Pins the sticker and title tables, and the hash that tilts stickers, to fixed expectations. The
 * catalogue tests look entries up by exact id, then walk the tables to check that ids used in one
 * exist in another. The remaining tests cover equality, title names, rarity conversion and the
 * hash arithmetic. No test changes shared state, so they can run in any order.
 */
#include "core/sticker.h"

#include "printers.h"

#include <gtest/gtest.h>

using namespace core;

TEST(StickerCatalog, LookupIsExact)
{
    // Asserted rather than expected, so a wrong count ends the test before first() and last() are
    // reached.
    ASSERT_EQ(StickerCatalog::all().size(), 32);
    EXPECT_EQ(StickerCatalog::sticker(u"pencil"), StickerCatalog::all().first());
    EXPECT_FALSE(StickerCatalog::sticker(u"Pencil"));
    EXPECT_FALSE(StickerCatalog::sticker(u""));
    const Sticker bolt = StickerCatalog::sticker(u"bolt").value();
    EXPECT_EQ(bolt.colors, (QList<quint32> { 0xFFF07A, 0xF0B800 }));
    EXPECT_EQ(bolt.shape, Sticker::Shape::hexagon);
    EXPECT_EQ(bolt.rarity, Sticker::Rarity::rare);
    EXPECT_EQ(StickerCatalog::sticker(u"ink-holo")->name, QStringLiteral("Inkslinger, holo"));
    EXPECT_EQ(
        StickerCatalog::sticker(u"ink-holo")->hint, QStringLiteral("25 solves with no notes"));
    EXPECT_EQ(StickerCatalog::all().last().id, QStringLiteral("book"));
}

TEST(StickerCatalog, TablesHangTogether)
{
    QSet<QString> ids;
    for (const Sticker &sticker : StickerCatalog::all()) {
        EXPECT_FALSE(ids.contains(sticker.id)) << sticker.id.toStdString();
        ids.insert(sticker.id);
        EXPECT_EQ(sticker.colors.size(), 2);
        // Colours must fit in 24 bits, so a value carrying an alpha byte, such as 0xFF000000,
        // fails.
        for (quint32 color : sticker.colors)
            EXPECT_LE(color, 0xFFFFFFu);
    }
    for (const QString &id : StickerCatalog::starters())
        EXPECT_TRUE(StickerCatalog::sticker(id)) << id.toStdString();
    EXPECT_EQ(StickerCatalog::trophyStickers().size(), 9);
    for (const QString &id : StickerCatalog::trophyStickers())
        EXPECT_TRUE(StickerCatalog::sticker(id)) << id.toStdString();
    // Every title has its common and holographic sticker under the same id.
    ASSERT_EQ(TitleCatalog::all().size(), 10);
    for (const Title &title : TitleCatalog::all()) {
        EXPECT_EQ(StickerCatalog::sticker(title.id)->rarity, Sticker::Rarity::common);
        // The suffix is part of the id, so renaming a title means renaming two stickers.
        EXPECT_EQ(StickerCatalog::sticker(QString(title.id + QStringLiteral("-holo")))->rarity,
            Sticker::Rarity::holo);
    }
}

TEST(StickerCatalog, StickersDifferingOnlyInHintAreNotEqual)
{
    Sticker other = StickerCatalog::all().first();
    other.hint = QStringLiteral("Something else");
    EXPECT_NE(other, StickerCatalog::all().first());
}

TEST(TitleCatalog, NamesById)
{
    EXPECT_EQ(TitleCatalog::name(QStringLiteral("habit")), QStringLiteral("Regular"));
    EXPECT_FALSE(TitleCatalog::name(std::nullopt));
    // A null string is still a present value, unlike std::nullopt, and must match no title.
    EXPECT_FALSE(TitleCatalog::name(QString()));
    EXPECT_FALSE(TitleCatalog::name(QStringLiteral("solver-holo")));
}

TEST(Sticker, RarityIsOrderedAndOnlyThreeValuesExist)
{
    EXPECT_LT(Sticker::Rarity::common, Sticker::Rarity::holo);
    EXPECT_EQ(Sticker::rarityFromRawValue(1), Sticker::Rarity::rare);
    // 3 and -1 sit just outside the valid raw values 0 to 2.
    EXPECT_FALSE(Sticker::rarityFromRawValue(3));
    EXPECT_FALSE(Sticker::rarityFromRawValue(-1));
}

TEST(Sticker, HashGivesAFixedTilt)
{
    EXPECT_EQ(stickerHash(u""), 0);
    EXPECT_EQ(stickerHash(u"pencil"), 36109);
    // 36109 % 13 is 8, and subtracting 6 gives 2; hashes from 0 up therefore map to -6 through 6.
    EXPECT_EQ(stickerHash(u"pencil") % 13 - 6, 2);
    // Code points, not UTF-16 units: one astral character is one step.
    EXPECT_EQ(stickerHash(u"\U0001F600"), 0x1F600 % 65536);
    quint32 expected = 0;
    const QString longId(200, QLatin1Char('z'));
    for (int i = 0; i < 200; ++i)
        expected = (expected * 31 + 'z') % 65536;
    // Reducing at every step keeps the intermediate below 65536 * 31 + 122, so quint32 cannot wrap
    // however long the id.
    EXPECT_EQ(stickerHash(longId), expected);
}
