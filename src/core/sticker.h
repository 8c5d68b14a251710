#pragma once

#include <QHashFunctions>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <optional>

namespace core {

// A collectible. Only its id is ever stored or sent.
struct Sticker
{
    enum class Shape { circle, squircle, hexagon, seal };
    // Ordered: common < rare < holo. The raw values are 0, 1 and 2.
    enum class Rarity { common = 0, rare = 1, holo = 2 };

    QString id;
    QString name;
    QString symbol; // symbol name drawn on the sticker
    QList<quint32>
        colors; // 0xRRGGBB, a gradient from the top-leading to the bottom-trailing corner
    Shape shape = Shape::circle;
    Rarity rarity = Rarity::common;
    QString hint; // how the sticker is earned

    // Absent for any integer but 0, 1 and 2.
    static std::optional<Rarity> rarityFromRawValue(int raw);

    bool operator==(const Sticker &) const = default;
};

inline size_t qHash(const Sticker &sticker, size_t seed = 0)
{
    return qHashMulti(seed, sticker.id, sticker.name, sticker.symbol, sticker.colors,
        int(sticker.shape), int(sticker.rarity), sticker.hint);
}

// The fixed catalogue of stickers. Every table is built once, safely on first use from any
// thread, and only read afterwards.
namespace StickerCatalog {

// The 32 stickers in display order.
const QList<Sticker> &all();
// "pencil", "grid", "spark": owned by every player from the start.
const QSet<QString> &starters();
// The sticker with exactly this id (case-sensitive).
std::optional<Sticker> sticker(QStringView id);
// Trophy id to the id of the sticker it grants; trophies not listed grant none.
const QMap<QString, QString> &trophyStickers();

} // namespace StickerCatalog

struct Title
{
    QString id;
    QString name;
    bool operator==(const Title &) const = default;
};

namespace TitleCatalog {

// The 10 titles in display order.
const QList<Title> &all();
// The name of the title with this id; absent for an absent id or one the catalogue lacks.
std::optional<QString> name(const std::optional<QString> &id);

} // namespace TitleCatalog

// h = h * 31 + code point (mod 65536) over the id's Unicode scalars; the sticker view tilts a
// sticker by (h mod 13) - 6 degrees.
quint16 stickerHash(QStringView id);

} // namespace core
