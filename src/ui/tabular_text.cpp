#include "ui/tabular_text.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QHashFunctions>
#include <QList>
#include <QPainter>
#include <QRawFont>
#include <QString>

#include <algorithm>
#include <array>
#include <memory>

namespace ui::TabularText {

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// What drawing and measuring one font needs, taken from the font once: clocks and counters
// redraw every second, and shaping each character anew through the text engine costs far more
// than the drawing itself. Characters outside the Basic Latin block are measured and drawn the
// ordinary way. A face keeps numbers only, never the font or its engine, so the application's
// font cache still lets go of engines nobody uses (and ends its clean-up rounds once it has).
// Every call takes the font the face was made for.
class Face
{
public:
    explicit Face(const QFont &font)
    {
        const QFontMetricsF metrics(font);
        m_ascent = metrics.ascent();
        m_descent = metrics.descent();
        m_advance.fill(-1);
        for (char16_t digit = u'0'; digit <= u'9'; ++digit)
            m_slot = std::max(m_slot, advance(font, QChar(digit)));
    }

    double ascent() const { return m_ascent; }
    double descent() const { return m_descent; }
    double slot() const { return m_slot; }

    double advance(const QFont &font, QChar c)
    {
        if (c.unicode() >= m_advance.size())
            return QFontMetricsF(font).horizontalAdvance(c);
        double &known = m_advance[c.unicode()];
        if (known < 0)
            known = QFontMetricsF(font).horizontalAdvance(c);
        return known;
    }

    // The glyph of c in the font's own face; 0 when that face has none (the text engine would
    // fall back to another font) or c lies outside the block.
    quint32 glyph(const QFont &font, QChar c)
    {
        if (c.unicode() >= m_glyph.size())
            return 0;
        if (!m_glyphsKnown) {
            m_glyphsKnown = true;
            const QRawFont raw = QRawFont::fromFont(font);
            std::array<QChar, 128> chars;
            for (char16_t i = 0; i < chars.size(); ++i)
                chars[i] = QChar(i);
            int count = int(m_glyph.size());
            if (!raw.isValid()
                || !raw.glyphIndexesForChars(chars.data(), int(chars.size()), m_glyph.data(), &count)
                || count != int(chars.size()))
                m_glyph.fill(0);
        }
        return m_glyph[c.unicode()];
    }

private:
    std::array<double, 128> m_advance{};
    std::array<quint32, 128> m_glyph{};
    bool m_glyphsKnown = false;
    double m_ascent = 0;
    double m_descent = 0;
    double m_slot = 0;
};

// A font as measured: its request and its height at the resolution it is measured at (a
// painter's font carries its device's, which the font's own comparison leaves out).
struct FaceKey
{
    QFont font;
    double height = 0;
    bool operator==(const FaceKey &) const = default;
};

size_t qHash(const FaceKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.font, key.height);
}

// A copy of font that shares nothing with it, so holds none of the engines the original has
// loaded: a setter parts a shared font from its original, and the second puts the value back.
QFont requestOnly(const QFont &font)
{
    QFont copy = font;
    copy.setOverline(!font.overline());
    copy.setOverline(font.overline());
    return copy;
}

// One cache per thread: fonts belong to the thread that made them.
Face &faceOf(const QFont &font)
{
    thread_local QHash<FaceKey, std::shared_ptr<Face>> faces;
    const double height = QFontMetricsF(font).height();
    if (const auto found = faces.constFind(FaceKey{ font, height }); found != faces.constEnd())
        return **found;
    // Screens use a few dozen faces; a program that keeps making new ones starts over.
    if (faces.size() >= 256)
        faces.clear();
    return **faces.insert(FaceKey{ requestOnly(font), height }, std::make_shared<Face>(font));
}

double widthIn(Face &face, const QFont &font, QStringView text)
{
    double total = 0;
    for (const QChar c : text)
        total += isDigit(c) ? face.slot() : face.advance(font, c);
    return total;
}

// Draws text from origin on its baseline in font (the painter's), whose measures face holds.
void drawIn(QPainter &painter, Face &face, const QFont &font, QPointF origin, QStringView text)
{
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(text.size());
    positions.reserve(text.size());
    double x = origin.x();
    for (const QChar c : text) {
        const double advance = face.advance(font, c);
        const double at = isDigit(c) ? x + (face.slot() - advance) / 2 : x;
        if (const quint32 glyph = face.glyph(font, c)) {
            glyphs.append(glyph);
            positions.append(QPointF(at, origin.y()));
        } else {
            painter.drawText(QPointF(at, origin.y()), QString(c));
        }
        x += isDigit(c) ? face.slot() : advance;
    }
    if (glyphs.isEmpty())
        return;
    QGlyphRun run;
    run.setRawFont(QRawFont::fromFont(font));
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    run.setUnderline(font.underline());
    run.setOverline(font.overline());
    run.setStrikeOut(font.strikeOut());
    painter.drawGlyphRun(QPointF(0, 0), run);
}

} // namespace

double width(const QFont &font, QStringView text)
{
    return widthIn(faceOf(font), font, text);
}

void draw(QPainter &painter, QPointF origin, QStringView text)
{
    const QFont font = painter.font();
    drawIn(painter, faceOf(font), font, origin, text);
}

void draw(QPainter &painter, const QRectF &rect, Qt::Alignment alignment, QStringView text)
{
    const QFont font = painter.font();
    Face &face = faceOf(font);
    const double w = widthIn(face, font, text);
    double x = rect.left();
    if (alignment & Qt::AlignHCenter)
        x = rect.center().x() - w / 2;
    else if (alignment & Qt::AlignRight)
        x = rect.right() - w;
    double baseline = rect.top() + face.ascent();
    if (alignment & Qt::AlignVCenter)
        baseline = rect.center().y() + (face.ascent() - face.descent()) / 2;
    else if (alignment & Qt::AlignBottom)
        baseline = rect.bottom() - face.descent();
    drawIn(painter, face, font, QPointF(x, baseline), text);
}

} // namespace ui::TabularText
