/*
 * Turns text into square pixels from a built-in table of bitmaps and paints them, straight as a
 * filled path or by way of a cache of finished images. Characters pass through glyph(), which
 * width() and path() share, so measured and drawn sizes agree. draw() picks the route: a uniform
 * scale with plain blending takes the image from RenderedTexts, which renders it on a miss, and
 * anything else fills the path directly. The glyph hash is built once and then only read, while
 * the cache is guarded by a mutex. PixelText wraps measuring and drawing in a widget of fixed
 * size.
 */
#include "ui/pixel_font.h"

#include "ui/device_scale.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QTransform>

#include <cmath>
#include <mutex>

namespace ui {

namespace PixelFont {

namespace {

struct Row
{
    char32_t character;
    const char *rows; // seven rows separated by spaces
};

// Keys must be in upper case, since the lookup raises its character first and would never find a
// lower-case entry. The rows of one glyph must be equally long, because its first row alone gives
// the width. The entry for '?' must stay: glyph() falls back on it without checking that it is
// there.
constexpr Row table[] = {
    { U'0', ".###. #...# #..## #.#.# ##..# #...# .###." },
    { U'1', "..#.. .##.. ..#.. ..#.. ..#.. ..#.. .###." },
    { U'2', ".###. #...# ....# ...#. ..#.. .#... #####" },
    { U'3', "##### ...#. ..#.. ...#. ....# #...# .###." },
    { U'4', "...#. ..##. .#.#. #..#. ##### ...#. ...#." },
    { U'5', "##### #.... ####. ....# ....# #...# .###." },
    { U'6', "..##. .#... #.... ####. #...# #...# .###." },
    { U'7', "##### ....# ...#. ..#.. .#... .#... .#..." },
    { U'8', ".###. #...# #...# .###. #...# #...# .###." },
    { U'9', ".###. #...# #...# .#### ....# ...#. .##.." },
    { U'A', ".###. #...# #...# ##### #...# #...# #...#" },
    { U'B', "####. #...# #...# ####. #...# #...# ####." },
    { U'C', ".###. #...# #.... #.... #.... #...# .###." },
    { U'D', "###.. #..#. #...# #...# #...# #..#. ###.." },
    { U'E', "##### #.... #.... ####. #.... #.... #####" },
    { U'F', "##### #.... #.... ####. #.... #.... #...." },
    { U'G', ".###. #...# #.... #.### #...# #...# .####" },
    { U'H', "#...# #...# #...# ##### #...# #...# #...#" },
    { U'I', ".###. ..#.. ..#.. ..#.. ..#.. ..#.. .###." },
    { U'J', "..### ...#. ...#. ...#. ...#. #..#. .##.." },
    { U'K', "#...# #..#. #.#.. ##... #.#.. #..#. #...#" },
    { U'L', "#.... #.... #.... #.... #.... #.... #####" },
    { U'M', "#...# ##.## #.#.# #.#.# #...# #...# #...#" },
    { U'N', "#...# #...# ##..# #.#.# #..## #...# #...#" },
    { U'O', ".###. #...# #...# #...# #...# #...# .###." },
    { U'P', "####. #...# #...# ####. #.... #.... #...." },
    { U'Q', ".###. #...# #...# #...# #.#.# #..#. .##.#" },
    { U'R', "####. #...# #...# ####. #.#.. #..#. #...#" },
    { U'S', ".#### #.... #.... .###. ....# ....# ####." },
    { U'T', "##### ..#.. ..#.. ..#.. ..#.. ..#.. ..#.." },
    { U'U', "#...# #...# #...# #...# #...# #...# .###." },
    { U'V', "#...# #...# #...# #...# #...# .#.#. ..#.." },
    { U'W', "#...# #...# #...# #.#.# #.#.# #.#.# .#.#." },
    { U'X', "#...# #...# .#.#. ..#.. .#.#. #...# #...#" },
    { U'Y', "#...# #...# .#.#. ..#.. ..#.. ..#.. ..#.." },
    { U'Z', "##### ....# ...#. ..#.. .#... #.... #####" },
    { U':', ".. ## ## .. ## ## .." },
    { U'.', ".. .. .. .. .. ## ##" },
    { U',', ".. .. .. .. ## .# #." },
    { U'\'', "# # . . . . ." },
    { U'!', "# # # # # . #" },
    { U'?', ".###. #...# ....# ...#. ..#.. ..... ..#.." },
    { U'-', "..... ..... ..... .###. ..... ..... ....." },
    { U'/', "....# ...#. ...#. ..#.. .#... .#... #...." },
    { U'#', ".#.#. ##### .#.#. .#.#. .#.#. ##### .#.#." },
    { U'\u00D7', "..... #...# .#.#. ..#.. .#.#. #...# ....." },
    { U'\u00B7', ".. .. ## ## .. .. .." },
    { U' ', "... ... ... ... ... ... ..." },
};

const QHash<char32_t, QStringList> &glyphs()
{
    // A function-local static is initialised by one thread while others wait; after that the hash
    // is only read, so glyph() can hand out references without a lock.
    static const QHash<char32_t, QStringList> built = [] {
        QHash<char32_t, QStringList> result;
        for (const Row &row : table)
            result.insert(row.character, QString::fromLatin1(row.rows).split(u' '));
        return result;
    }();
    return built;
}

} // namespace

const QStringList &glyph(char32_t character)
{
    const auto &all = glyphs();
    const QList<uint> upper = QString::fromUcs4(&character, 1).toUpper().toUcs4();
    // Upper-casing can yield more than one character: 'ß' becomes "SS", which has no single glyph
    // and so falls through to '?'.
    if (upper.size() == 1) {
        const auto found = all.constFind(upper.front());
        if (found != all.constEnd())
            return *found;
    }
    return *all.constFind(U'?');
}

int width(QStringView text)
{
    const QList<uint> characters = text.toUcs4();
    int total = 0;
    for (const uint c : characters)
        total += int(glyph(c).front().size());
    // "1:2" gives 5 + 2 + 5 lit columns and 2 gaps, 14 in all. Without the check an empty text
    // would come out as -1.
    return characters.isEmpty() ? 0 : total + int(characters.size()) - 1;
}

QPainterPath path(QStringView text, QPointF origin, double pixel)
{
    QPainterPath result;
    double x = origin.x();
    for (const uint c : text.toUcs4()) {
        const QStringList &rows = glyph(c);
        for (int r = 0; r < rows.size(); ++r)
            for (int j = 0; j < rows[r].size(); ++j)
                if (rows[r][j] == u'#')
                    result.addRect(x + j * pixel, origin.y() + r * pixel, pixel, pixel);
        // The extra column is the gap that width() counts between characters; the one after the
        // last character adds no rectangle.
        x += (rows.front().size() + 1) * pixel;
    }
    // Under the default odd-even rule, a sliver where rounding makes two neighbouring squares
    // overlap would turn into a hole.
    result.setFillRule(Qt::WindingFill);
    return result;
}

namespace {

void fill(QPainter &painter, QStringView text, QPointF origin, double pixel, const QColor &color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path(text, origin, pixel), color);
    painter.restore();
}

// Texts filled once into images of device pixels, by text, size, colour, scale and where their
// origin falls within a device pixel: filling the path of every lit pixel costs tens of times
// copying the image. At most about 8 MB, the least recently drawn going first.
class RenderedTexts
{
public:
    static RenderedTexts &shared()
    {
        static RenderedTexts texts;
        return texts;
    }

    QImage image(QStringView text, double pixel, const QColor &color, double scale, QPointF offset)
    {
        const QLocale c = QLocale::c();
        const auto number
            = [&c](double value) { return c.toString(value, 'g', QLocale::FloatingPointShortest); };
        // The text may itself contain '|', but the five fields after it cannot, so two different
        // requests never share a key. Shortest round-trip numbers keep doubles apart that differ
        // only in their last digits.
        const QString key = text.toString() + u'|' + number(pixel) + u'|'
            + QString::number(color.rgba64()) + u'|' + number(scale) + u'|' + number(offset.x())
            + u'|' + number(offset.y());
        {
            // The lock is dropped before rendering, so a slow fill does not hold up other threads.
            // Two threads may then render the same key; the later insert replaces the earlier
            // image.
            const std::lock_guard lock(m_lock);
            if (const Kept *found = m_images.object(key))
                return found->image;
        }
        // The offset adds to the size: "12" is 11 font pixels wide, so at pixel 2, scale 1.5 and
        // offset 0.5 it needs 33.5 device pixels, rounded up to 34.
        const QSizeF extent = QSizeF(width(text) * pixel, height * pixel) * scale;
        QImage image(int(std::ceil(offset.x() + extent.width())),
            int(std::ceil(offset.y() + extent.height())), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised memory.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.translate(offset);
        painter.scale(scale, scale);
        fill(painter, text, QPointF(0, 0), pixel, color);
        painter.end();
        // Set only after painting: the painter has already applied scale, and a ratio set earlier
        // would apply it a second time.
        image.setDevicePixelRatio(scale);
        const std::lock_guard lock(m_lock);
        // The cost is in bytes, matching the cache's limit. An image larger than the whole limit
        // is deleted at once by insert(), yet the local copy returned below stays valid because
        // QImage shares its data.
        m_images.insert(key, new Kept(image, m_bytes), qsizetype(image.sizeInBytes()));
        return image;
    }

    qsizetype bytes()
    {
        const std::lock_guard lock(m_lock);
        return m_bytes;
    }

    void clear()
    {
        const std::lock_guard lock(m_lock);
        m_images.clear();
    }

private:
    // An image in the cache, counted in the bytes kept for as long as the cache holds it.
    struct Kept
    {
        // Adds to the shared count here and subtracts in the destructor, so eviction, replacement
        // and clear() all keep it right. A copy would subtract twice, hence no copying. Both ends
        // run under m_lock.
        Kept(const QImage &image, qsizetype &bytes)
            : image(image)
            , bytes(bytes)
        {
            bytes += image.sizeInBytes();
        }
        ~Kept() { bytes -= image.sizeInBytes(); }
        Kept(const Kept &) = delete;
        Kept &operator=(const Kept &) = delete;

        QImage image;
        qsizetype &bytes;
    };

    std::mutex m_lock;
    qsizetype m_bytes = 0;
    // Declared after m_bytes so that it is destroyed first: the entries still write to m_bytes as
    // they go.
    QCache<QString, Kept> m_images { 8 << 20 };
};

} // namespace

qsizetype keptImageBytes()
{
    return RenderedTexts::shared().bytes();
}

void forgetKeptImages()
{
    RenderedTexts::shared().clear();
}

void draw(QPainter &painter, QStringView text, QPointF origin, double pixel, const QColor &color)
{
    if (text.isEmpty())
        return;
    const std::optional<double> scale = uniformDeviceScale(painter);
    // A kept image blended at another opacity or composition would differ from the filling.
    if (!scale || painter.opacity() != 1
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
        fill(painter, text, origin, pixel, color);
        return;
    }
    const QTransform device = painter.deviceTransform();
    // The image starts on a whole device pixel; the text's origin lies offset into it.
    const QPointF at = device.map(origin);
    // Floor, not truncation, keeps the offset from 0 up to 1 even left of the origin: 10.25 splits
    // into 10 and 0.25, -0.25 into -1 and 0.75.
    const QPointF whole(std::floor(at.x()), std::floor(at.y()));
    const QImage image = RenderedTexts::shared().image(text, pixel, color, *scale, at - whole);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // drawImage takes logical coordinates, so the whole device pixel is mapped back. The image's
    // pixel ratio cancels the painter's scale, and each image pixel lands on one device pixel.
    painter.drawImage(device.inverted().map(whole), image);
    painter.restore();
}

} // namespace PixelFont

PixelText::PixelText(const QString &text, double pixel, const QColor &color, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_pixel(pixel)
    , m_color(color)
{
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PixelText::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void PixelText::setColor(const QColor &color)
{
    m_color = color;
    // Colour does not affect the size, so unlike the other setters this needs no new layout.
    update();
}

void PixelText::setPixel(double pixel)
{
    m_pixel = pixel;
    updateGeometry();
    update();
}

QSize PixelText::sizeHint() const
{
    // Rounded up so a fractional size is not cut off: 11 font pixels at 1.5 points make 16.5,
    // hence 17.
    return { int(std::ceil(PixelFont::width(m_text) * m_pixel)),
        int(std::ceil(PixelFont::height * m_pixel)) };
}

void PixelText::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PixelFont::draw(painter, m_text, QPointF(0, 0), m_pixel, m_color);
}

} // namespace ui
