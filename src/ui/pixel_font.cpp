#include "ui/pixel_font.h"

#include <QHash>
#include <QPainter>

#include <cmath>

namespace ui {

namespace PixelFont {

namespace {

struct Row
{
    char32_t character;
    const char *rows; // seven rows separated by spaces
};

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
        x += (rows.front().size() + 1) * pixel;
    }
    result.setFillRule(Qt::WindingFill);
    return result;
}

void draw(QPainter &painter, QStringView text, QPointF origin, double pixel, const QColor &color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path(text, origin, pixel), color);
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
    return { int(std::ceil(PixelFont::width(m_text) * m_pixel)),
        int(std::ceil(PixelFont::height * m_pixel)) };
}

void PixelText::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PixelFont::draw(painter, m_text, QPointF(0, 0), m_pixel, m_color);
}

} // namespace ui
