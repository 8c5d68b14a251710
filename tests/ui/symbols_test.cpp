/*
 * Checks that symbol names lead to something drawable, by name first and then by pixel. The name
 * tests look up a fixed list together with the symbols that stickers and appearances carry, then
 * ask the icon font itself for each code point. The circled numbers are judged from images: drawn
 * large, their ring is probed and their digits are counted as separate dark shapes; drawn at tile
 * size, their rows of ink are measured. Tests that need glyphs register the fonts first.
 */
#include "core/choices.h"
#include "core/sticker.h"
#include "ui/fonts.h"
#include "ui/symbols.h"

#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Every symbol name the screens draw: stickers, trophies, accomplishments, tools, tabs, menus,
// rows, banners and sheets.
const char *const usedNames[] = {
    "10.circle",
    "50.circle",
    "100.circle",
    "arrow.counterclockwise",
    "arrow.up.right",
    "arrow.uturn.backward",
    "bolt",
    "bolt.fill",
    "book.closed",
    "book.closed.fill",
    "calendar",
    "checkmark",
    "checkmark.circle.fill",
    "checkmark.seal",
    "checkmark.seal.fill",
    "chevron.left",
    "chevron.right",
    "circle",
    "circle.lefthalf.filled",
    "clock.arrow.circlepath",
    "crown.fill",
    "delete.left",
    "doc.on.doc",
    "doc.text",
    "ellipsis",
    "ellipsis.circle",
    "exclamationmark.bubble",
    "exclamationmark.circle",
    "exclamationmark.circle.fill",
    "exclamationmark.triangle",
    "eye",
    "eye.slash",
    "figure.walk",
    "fish",
    "fish.fill",
    "flag.checkered",
    "flame",
    "flame.fill",
    "gamecontroller.fill",
    "gearshape",
    "hand.raised",
    "hand.raised.square",
    "hare",
    "hare.fill",
    "key",
    "lightbulb",
    "lightbulb.fill",
    "lightbulb.slash",
    "lightbulb.slash.fill",
    "list.number",
    "lock.fill",
    "magnifyingglass",
    "moon",
    "moon.stars",
    "moon.stars.fill",
    "moon.zzz",
    "paintbrush.pointed",
    "pause.fill",
    "pencil",
    "pencil.circle",
    "pencil.circle.fill",
    "pencil.slash",
    "person.2",
    "person.crop.circle",
    "person.crop.circle.badge.exclamationmark",
    "person.crop.circle.badge.plus",
    "photo.on.rectangle.angled",
    "play.fill",
    "plus.square.on.square",
    "questionmark.circle",
    "rectangle.portrait.and.arrow.right",
    "rosette",
    "seal.fill",
    "signature",
    "sparkle",
    "sparkles",
    "square.and.arrow.up",
    "square.grid.3x3",
    "square.grid.3x3.fill",
    "square.grid.3x3.topleft.filled",
    "square.grid.4x3.fill",
    "square.stack.3d.up",
    "square.stack.3d.up.fill",
    "star",
    "star.fill",
    "stopwatch",
    "sun.horizon",
    "sun.max",
    "sun.max.fill",
    "sun.min",
    "sunrise",
    "text.badge.star",
    "trash",
    "trophy",
    "trophy.fill",
    "water.waves",
    "wifi.slash",
    "xmark",
    "xmark.circle.fill",
};

TEST(Symbols, EveryUsedNameIsMapped)
{
    // Misses are collected rather than checked one by one, so a single failure names them all.
    QStringList unmapped;
    for (const char *name : usedNames)
        if (!ui::Symbols::has(QString::fromLatin1(name)))
            unmapped.append(QString::fromLatin1(name));
    // Catalogue stickers and appearances bring their own symbols, so a new one is covered without
    // being added to the list above.
    for (const core::Sticker &sticker : core::StickerCatalog::all())
        if (!ui::Symbols::has(sticker.symbol))
            unmapped.append(sticker.symbol);
    for (const core::Appearance appearance : core::Appearance::allCases())
        if (!ui::Symbols::has(appearance.symbol()))
            unmapped.append(appearance.symbol());
    EXPECT_TRUE(unmapped.isEmpty()) << unmapped.join(u' ').toStdString();
    // Guards against a lookup that says yes to everything, which would pass all the checks above.
    EXPECT_FALSE(ui::Symbols::has(u"no.such.symbol"));
    // Kept in a variable because both iterators of the set have to come from the same list. The
    // set drops repeats, so the sizes agree only when no name occurs twice.
    const QStringList names = ui::Symbols::names();
    EXPECT_EQ(names.size(), QSet<QString>(names.begin(), names.end()).size()) << "no name twice";
}

TEST(Symbols, EveryMappedGlyphIsInTheIconFont)
{
    ui::Fonts::registerAll();
    const QRawFont raw = QRawFont::fromFont(ui::Symbols::font(24));
    // Qt quietly substitutes another family when the one asked for is missing, and the glyph
    // checks would then question the wrong font.
    ASSERT_EQ(raw.familyName(), ui::Fonts::symbolFamily());
    for (const QString &name : ui::Symbols::names()) {
        // A mapped name may have no code point; there is no glyph to look for then, and it is
        // passed over.
        if (const auto glyph = ui::Symbols::codepoint(name)) {
            EXPECT_TRUE(raw.supportsCharacter(QChar(*glyph))) << name.toStdString();
        }
    }
}

// A numbered trophy symbol: its own number, that many digits, inside a ring, drawn black at
// 96 points on white.
struct CircledNumber
{
    const char *name;
    const char *symbol;
    int digits;
};

// Draws a symbol in the middle of a white square and reads it back as dark and light pixels. At 96
// points in 128 pixels it has a margin of 16 on each side, so nothing of the ring is cut off.
class CircledNumbers : public testing::TestWithParam<CircledNumber>
{
protected:
    static constexpr int side = 128;
    static constexpr double size = 96;

    static QImage drawn(const QString &symbol)
    {
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels, so it has to be filled before anything is drawn
        // or read.
        image.fill(Qt::white);
        QPainter painter(&image);
        EXPECT_TRUE(ui::Symbols::paint(painter, QRectF(0, 0, side, side), symbol, Qt::black, size));
        return image;
    }

    static bool dark(const QImage &image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

    // Separate dark shapes wholly inside radius of the centre: the digits within the ring.
    static int shapesWithin(const QImage &image, double radius)
    {
        // Distances are taken from pixel centres, hence the added 0.5: pixels 63 and 64 then lie
        // equally far from the centre at 64.
        const double c = side / 2.0;
        const auto within
            = [&](int x, int y) { return std::hypot(x + 0.5 - c, y + 0.5 - c) < radius; };
        // A flood fill counts the shapes: each dark pixel not seen yet starts a new one, and
        // everything connected to it is marked before the scan goes on. The hollow of a 0 is
        // light, so a 0 still counts once.
        std::vector<bool> seen(side * side, false);
        int shapes = 0;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                if (seen[y * side + x] || !within(x, y) || !dark(image, x, y))
                    continue;
                ++shapes;
                std::vector<QPoint> todo { { x, y } };
                // Pixels are marked when they are put on the list, not when taken off, so none is
                // listed twice.
                seen[y * side + x] = true;
                while (!todo.empty()) {
                    const QPoint p = todo.back();
                    todo.pop_back();
                    // Only the four direct neighbours connect, so digits touching merely at a
                    // corner still count as two.
                    for (const QPoint step :
                        { QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1) }) {
                        const QPoint q = p + step;
                        // The bounds come before the lookup in seen, where an x of -1 would
                        // otherwise land in the row above.
                        if (q.x() < 0 || q.y() < 0 || q.x() >= side || q.y() >= side)
                            continue;
                        // Testing the radius here as well keeps a fill from leaking out into the
                        // ring and joining digits through it.
                        if (seen[q.y() * side + q.x()] || !within(q.x(), q.y())
                            || !dark(image, q.x(), q.y()))
                            continue;
                        seen[q.y() * side + q.x()] = true;
                        todo.push_back(q);
                    }
                }
            }
        }
        return shapes;
    }
};

TEST_P(CircledNumbers, ShowTheirOwnNumberInARing)
{
    ui::Fonts::registerAll();
    const CircledNumber &c = GetParam();
    const QImage image = drawn(QString::fromLatin1(c.symbol));
    // At this size the ring's outer edge lies about 44 from the centre. The probes go 3 further
    // in, to 41, to land in the ink rather than on its soft edge. The digits are counted within 41
    // - 4 - 1 = 36, which leaves the ring out.
    const int mid = side / 2;
    // The ring, about 22/24 of the symbol across, is inked on all four sides...
    const int ring = int(std::lround(size * 22 / 24 / 2 - size * 0.75 / 24));
    for (const QPoint at : { QPoint(mid - ring, mid), QPoint(mid + ring, mid),
             QPoint(mid, mid - ring), QPoint(mid, mid + ring) })
        EXPECT_TRUE(dark(image, at.x(), at.y())) << "ring at " << at.x() << "," << at.y();
    // ...and round: where a square's corners would be, nothing is drawn.
    const int corner = int(size / 3);
    // An offset of 32 both ways is about 45 from the centre, just outside a ring of radius 44 but
    // well inside a square of the same width.
    for (const QPoint at : { QPoint(mid - corner, mid - corner), QPoint(mid + corner, mid - corner),
             QPoint(mid - corner, mid + corner), QPoint(mid + corner, mid + corner) })
        EXPECT_FALSE(dark(image, at.x(), at.y())) << "corner at " << at.x() << "," << at.y();
    // Inside the ring, one shape per digit, dark on the light ground.
    EXPECT_EQ(shapesWithin(image, ring - size / 24 - 1), c.digits);
}

// Ten and fifty both have two digits, so counting shapes cannot tell them apart; comparing whole
// pictures can.
TEST(CircledNumbers, EachNumberIsItsOwn)
{
    ui::Fonts::registerAll();
    const auto picture = [](const QString &symbol) {
        QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        ui::Symbols::paint(painter, QRectF(0, 0, 64, 64), symbol, Qt::black, 48);
        return image;
    };
    const QImage ten = picture(QStringLiteral("10.circle"));
    const QImage fifty = picture(QStringLiteral("50.circle"));
    const QImage hundred = picture(QStringLiteral("100.circle"));
    EXPECT_NE(ten, fifty);
    EXPECT_NE(ten, hundred);
    EXPECT_NE(fifty, hundred);
}

// On a trophy tile of the Me screen the symbol is 0.38 of a 52-point medallion: each number must
// still stand clear in its ring, its digits as tall as the ring's inside allows, and the ring as
// large as the icon font's circled glyphs.
TEST_P(CircledNumbers, StayLegibleAtTheSizeOfATrophyTile)
{
    ui::Fonts::registerAll();
    constexpr int tile = 52;
    // This comes to 19.76 points, about a fifth of the size used for the shape count, where thin
    // strokes can blur or run together.
    constexpr double symbol = tile * 0.38;
    QImage image(tile, tile, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is read.
        QPainter painter(&image);
        ui::Symbols::paint(painter, QRectF(0, 0, tile, tile),
            QString::fromLatin1(GetParam().symbol), Qt::black, symbol);
    }
    // The rows inked inside the ring (its inner edge lies about 0.4 of the symbol from the
    // centre) are the digits; the ring's own rows are the whole symbol's height.
    const double c = tile / 2.0;
    // The extremes start crossed, so the first inked row replaces them. With no ink at all the
    // height works out as -1 - 52 + 1 = -52 and the checks at the end fail.
    int top = tile, bottom = -1, ringTop = tile, ringBottom = -1;
    for (int y = 0; y < tile; ++y) {
        for (int x = 0; x < tile; ++x) {
            // More lenient than the 128 used for the large drawing, because strokes this thin are
            // antialiased to grey.
            if (qGray(image.pixel(x, y)) >= 160)
                continue;
            ringTop = std::min(ringTop, y);
            ringBottom = std::max(ringBottom, y);
            // The limit is about 7.3 pixels, short of the ring's inner edge at about 7.9, so the
            // ring's ink is not taken for digits.
            if (std::hypot(x + 0.5 - c, y + 0.5 - c) < symbol * 0.37) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    EXPECT_GE(bottom - top + 1, 7) << "digits " << top << "-" << bottom;
    // A ring 22/24 of 19.76 across is about 18.1 pixels high, hence at least 18 rows.
    EXPECT_GE(ringBottom - ringTop + 1, 18) << "ring " << ringTop << "-" << ringBottom;
}

// Every row runs through both parameterized tests above, the large drawing and the tile. The digit
// count matters only to the first.
INSTANTIATE_TEST_SUITE_P(Trophies, CircledNumbers,
    testing::Values(CircledNumber { "ten", "10.circle", 2 },
        CircledNumber { "fifty", "50.circle", 2 }, CircledNumber { "hundred", "100.circle", 3 }),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
