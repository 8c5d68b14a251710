/*
 * Builds the fixed tables of stickers, titles and trophy grants, and answers lookups by id. The
 * sticker list is put together in display order on first use; the first lookup then derives a hash
 * from id to list position, and sticker() goes through that hash to copy an entry out of the list.
 * The starter set and the trophy table hold only ids, so they are tied to the list by spelling
 * alone, and an id changed in one place must be changed in the others. stickerHash() stands apart
 * and works on any text, in the catalogue or not.
 */
#include "core/sticker.h"

#include <QHash>

namespace core {

namespace {

using Shape = Sticker::Shape;
using Rarity = Sticker::Rarity;

// fromUtf8 copies each text, so the pointers need to live only for the duration of the call;
// addPair() relies on this when it passes buffers of its own local arrays.
Sticker make(const char *id, const char *name, const char *symbol, quint32 from, quint32 to,
    Shape shape, Rarity rarity, const char *hint)
{
    // The values follow the field order of Sticker. Four of them are QStrings, so swapping two
    // would still compile and only show up on screen.
    return { QString::fromUtf8(id), QString::fromUtf8(name), QString::fromUtf8(symbol),
        { from, to }, shape, rarity, QString::fromUtf8(hint) };
}

// A common sticker and its holographic form: same name with ", holo", symbol, colours and shape.
void addPair(QList<Sticker> &list, const char *id, const char *name, const char *symbol,
    quint32 from, quint32 to, Shape shape, const char *hint, const char *holoHint)
{
    // The common form goes in just before its holo form, which keeps the two side by side in
    // display order.
    list.append(make(id, name, symbol, from, to, shape, Rarity::common, hint));
    // "solver" gives "solver-holo". The joined texts are named locals so that their buffers
    // outlive the make() call below.
    const QByteArray holoId = QByteArray(id) + "-holo";
    const QByteArray holoName = QByteArray(name) + ", holo";
    list.append(make(
        holoId.constData(), holoName.constData(), symbol, from, to, shape, Rarity::holo, holoHint));
}

// The order of the appends is the display order. Ids must be unique, and since they are what is
// stored, renaming one cuts existing records off from their sticker.
QList<Sticker> buildCatalog()
{
    QList<Sticker> list;
    list.append(make("pencil", "Pencil", "pencil", 0xFFB45E, 0xF0782A, Shape::circle,
        Rarity::common, "A starter"));
    list.append(make("grid", "Grid", "square.grid.3x3.fill", 0x6CB8FF, 0x1F7AE0, Shape::squircle,
        Rarity::common, "A starter"));
    list.append(make("spark", "Spark", "sparkle", 0xB7A8FF, 0x6A55D6, Shape::hexagon,
        Rarity::common, "A starter"));
    addPair(list, "solver", "Solver", "checkmark.seal.fill", 0x5BE3B5, 0x0E9C78, Shape::seal,
        "Solve 10 puzzles", "Solve 250 puzzles");
    addPair(list, "habit", "Flame", "flame.fill", 0xFFB347, 0xE8461F, Shape::circle,
        "Reach a 3-day streak", "Reach a 30-day streak");
    addPair(list, "purist", "Unlit", "lightbulb.slash.fill", 0xFFE27A, 0xD9A400, Shape::squircle,
        "5 solves with no hints", "100 solves with no hints");
    addPair(list, "clean", "Clean Hands", "sparkles", 0x9FE8FF, 0x2BA8D9, Shape::hexagon,
        "5 perfect solves", "100 perfect solves");
    addPair(list, "deep", "Swordfish", "fish.fill", 0x6FA8FF, 0x2B3FA8, Shape::circle,
        "Solve a hard puzzle", "Solve 50 hard puzzles");
    addPair(list, "quick", "Hare", "hare.fill", 0xFFD1A8, 0xE88A4F, Shape::seal,
        "Easy under 5 minutes", "Easy under 90 seconds");
    addPair(list, "traveller", "Time Traveller", "clock.arrow.circlepath", 0xC9A8FF, 0x7B4FD9,
        Shape::squircle, "Solve an archive daily", "Solve 50 archive dailies");
    addPair(list, "completionist", "Full Set", "square.stack.3d.up.fill", 0xFF9EC4, 0xE0457B,
        Shape::hexagon, "All three dailies in a day", "30 full days");
    addPair(list, "owl", "Night Owl", "moon.stars.fill", 0x8A8FFF, 0x2A2F7A, Shape::circle,
        "Solve in Night mode", "50 solves in Night mode");
    addPair(list, "ink", "Inkslinger", "signature", 0x8FB3E0, 0x24468A, Shape::squircle,
        "Medium or hard, no notes", "25 solves with no notes");
    // From here to the end come the stickers that trophyStickers() grants.
    list.append(make("star", "Gold Star", "star.fill", 0xFFE07A, 0xF0A500, Shape::seal,
        Rarity::common, "Finish your first puzzle"));
    list.append(make("crown", "Crown", "crown.fill", 0xFFD27A, 0xD98A00, Shape::circle,
        Rarity::rare, "Beat a personal best"));
    list.append(make("calendar", "A Full Week", "calendar", 0xFF8A7A, 0xD63C35, Shape::squircle,
        Rarity::rare, "A 7-day streak"));
    list.append(make("sun", "Morning Sun", "sun.max.fill", 0xFFE27A, 0xFF9B48, Shape::seal,
        Rarity::rare, "A 30-day streak"));
    // Added on its own: there is no plain "trophy" sticker, so dropping "-holo" from an id does
    // not always yield another valid id.
    list.append(make("trophy-holo", "Hundred", "trophy.fill", 0xFFE07A, 0xC98A00, Shape::hexagon,
        Rarity::holo, "A 100-day streak"));
    list.append(make("rosette", "Rosette", "rosette", 0xFF9EC4, 0xB0306A, Shape::circle,
        Rarity::rare, "All three dailies in one day"));
    list.append(make("bolt", "Lightning", "bolt.fill", 0xFFF07A, 0xF0B800, Shape::hexagon,
        Rarity::rare, "Hard in under 10 minutes"));
    list.append(make("controller", "Sprite", "gamecontroller.fill", 0xE6A4B8, 0x7B4F8A,
        Shape::squircle, Rarity::common, "Finish in the Pixel style"));
    list.append(make("book", "Margins", "book.closed.fill", 0xE8D2A8, 0xA8783C, Shape::squircle,
        Rarity::common, "Finish in the Book style"));
    return list;
}

// Positions stay valid because the list never changes once built. Building the index calls all(),
// so all() must not in turn depend on the index.
const QHash<QString, qsizetype> &idIndex()
{
    static const QHash<QString, qsizetype> index = [] {
        QHash<QString, qsizetype> map;
        const QList<Sticker> &stickers = StickerCatalog::all();
        // insert() replaces an existing key, so with a repeated id only the later sticker could be
        // looked up.
        for (qsizetype i = 0; i < stickers.size(); ++i)
            map.insert(stickers[i].id, i);
        return map;
    }();
    return index;
}

} // namespace

std::optional<Sticker::Rarity> Sticker::rarityFromRawValue(int raw)
{
    // The two bounds suffice because the raw values have no gaps: -1 and 3 are refused. A rarity
    // added above holo would need the upper bound moved.
    if (raw < int(Rarity::common) || raw > int(Rarity::holo))
        return std::nullopt;
    return Rarity(raw);
}

const QList<Sticker> &StickerCatalog::all()
{
    static const QList<Sticker> catalog = buildCatalog();
    return catalog;
}

const QSet<QString> &StickerCatalog::starters()
{
    static const QSet<QString> ids { QStringLiteral("pencil"), QStringLiteral("grid"),
        QStringLiteral("spark") };
    return ids;
}

std::optional<Sticker> StickerCatalog::sticker(QStringView id)
{
    // The keys are QStrings, so the view is turned into one for the search. An empty or unknown id
    // simply finds nothing.
    const auto found = idIndex().constFind(id.toString());
    if (found == idIndex().constEnd())
        return std::nullopt;
    return all().at(found.value());
}

const QMap<QString, QString> &StickerCatalog::trophyStickers()
{
    // Trophy ids and sticker ids are separate sets, even where both say "book". A QMap iterates in
    // key order, so "best" comes before "first" whatever the order written here.
    static const QMap<QString, QString> map {
        { QStringLiteral("first"), QStringLiteral("star") },
        { QStringLiteral("best"), QStringLiteral("crown") },
        { QStringLiteral("streak7"), QStringLiteral("calendar") },
        { QStringLiteral("streak30"), QStringLiteral("sun") },
        { QStringLiteral("streak100"), QStringLiteral("trophy-holo") },
        { QStringLiteral("trio"), QStringLiteral("rosette") },
        { QStringLiteral("lightning"), QStringLiteral("bolt") },
        { QStringLiteral("pixel"), QStringLiteral("controller") },
        { QStringLiteral("book"), QStringLiteral("book") },
    };
    return map;
}

const QList<Title> &TitleCatalog::all()
{
    // The ids are those of the common stickers made by addPair(), but the names are separate:
    // "habit" is Flame as a sticker and Regular as a title.
    static const QList<Title> titles {
        { QStringLiteral("solver"), QStringLiteral("Solver") },
        { QStringLiteral("habit"), QStringLiteral("Regular") },
        { QStringLiteral("purist"), QStringLiteral("Purist") },
        { QStringLiteral("clean"), QStringLiteral("Clean Hands") },
        { QStringLiteral("deep"), QStringLiteral("Deep Diver") },
        { QStringLiteral("quick"), QStringLiteral("Quickdraw") },
        { QStringLiteral("traveller"), QStringLiteral("Time Traveller") },
        { QStringLiteral("completionist"), QStringLiteral("Completionist") },
        { QStringLiteral("owl"), QStringLiteral("Night Owl") },
        { QStringLiteral("ink"), QStringLiteral("Inkslinger") },
    };
    return titles;
}

std::optional<QString> TitleCatalog::name(const std::optional<QString> &id)
{
    if (!id)
        return std::nullopt;
    // A plain scan is enough for so short a list. The match is exact, so "solver-holo" has no
    // title.
    for (const Title &title : all())
        if (title.id == *id)
            return title.name;
    return std::nullopt;
}

quint16 stickerHash(QStringView id)
{
    quint32 h = 0;
    // Going by code points counts a character outside the basic plane once, not as two surrogates.
    // Reducing at each step keeps h below 65536, so the product cannot overflow and the final cast
    // loses nothing. "ink" runs 105, then 3365, then 104422 mod 65536 = 38886, a tilt of -3
    // degrees; an empty id gives 0.
    for (const char32_t scalar : id.toUcs4())
        h = (h * 31 + scalar) % 65536;
    return quint16(h);
}

} // namespace core
