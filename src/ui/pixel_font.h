#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QStringList>
#include <QStringView>
#include <QWidget>

class QPainter;

namespace ui {

// A 5-by-7 bitmap font of 48 characters (digits, capitals, a little punctuation). Lower case
// draws as capitals; any other character draws as "?". Safe from any thread.
namespace PixelFont {

constexpr int height = 7;

// The glyph's rows, top to bottom, '#' lit and '.' unlit; all rows have the glyph's width.
const QStringList &glyph(char32_t character);
// Width of text in font pixels, one gap pixel between characters; 0 for an empty text.
int width(QStringView text);
// The lit pixels of text as one path, pixel points per font pixel, from origin (top left).
QPainterPath path(QStringView text, QPointF origin, double pixel);
// Fills the text's pixels once with color. Under a plain scale, at full opacity and blending
// over what lies below, it copies an image of the text kept from an earlier draw at the same
// size, colour, scale and place within a device pixel, which looks the same to the device pixel.
void draw(QPainter &painter, QStringView text, QPointF origin, double pixel, const QColor &color);
// The bytes of the images draw keeps, at most 8 MB; forgetting them all starts afresh.
qsizetype keptImageBytes();
void forgetKeptImages();

} // namespace PixelFont

// A text drawn in the pixel font, sized to fit it exactly: width × pixel by 7 × pixel points.
// Its accessible name is the text as given.
class PixelText : public QWidget
{
    Q_OBJECT
public:
    PixelText(const QString &text, double pixel, const QColor &color, QWidget *parent = nullptr);

    void setText(const QString &text);
    void setColor(const QColor &color);
    void setPixel(double pixel);
    QString text() const { return m_text; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    double m_pixel;
    QColor m_color;
};

} // namespace ui
