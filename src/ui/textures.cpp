#include "ui/textures.h"

#include "ui/color.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <cmath>
#include <cstdint>
#include <numbers>

namespace ui {

namespace {

// A 64-bit linear congruential generator giving numbers in [0, 1).
class GrainRandom
{
public:
    double next()
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(m_state >> 11) * 0x1.0p-53;
    }

private:
    std::uint64_t m_state = 0x9E3779B97F4A7C15ULL;
};

} // namespace

PaperGrain PaperGrain::make(QSizeF size, bool dark)
{
    PaperGrain grain;
    grain.color = dark ? QColor(Qt::white) : colorFromHex(0x5A4A32);
    grain.fibreOpacity = dark ? 0.02 : 0.035;
    const double w = size.width();
    const double h = size.height();
    const auto n = static_cast<long long>(std::max(0.0, w * h / 90));
    const double strength = dark ? 0.025 : 0.05;
    GrainRandom random;
    grain.specks.reserve(n);
    for (long long i = 0; i < n; ++i) {
        const double x = random.next() * w;
        const double y = random.next() * h;
        const double d = random.next() * 0.9 + 0.35;
        const double opacity = (random.next() + 0.4) * strength;
        grain.specks.append({ QRectF(x, y, d, d), opacity });
    }
    if (n >= 60) {
        for (long long i = 0; i < n / 60; ++i) {
            const double x = random.next() * w;
            const double y = random.next() * h;
            const double angle = random.next() * std::numbers::pi;
            const double length = random.next() * 18 + 6;
            grain.fibres.append(
                QLineF(x, y, x + std::cos(angle) * length, y + std::sin(angle) * length));
        }
    }
    return grain;
}

void PaperGrain::paint(QPainter &painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const Speck &speck : specks) {
        QColor c = color;
        c.setAlphaF(float(speck.opacity));
        painter.setBrush(c);
        painter.drawEllipse(speck.bounds);
    }
    QColor fibre = color;
    fibre.setAlphaF(float(fibreOpacity));
    painter.setPen(QPen(fibre, 0.5));
    painter.drawLines(fibres);
    painter.restore();
}

QList<QLineF> graphPaperLines(QSizeF size)
{
    QList<QLineF> lines;
    for (double x = 0; x <= size.width(); x += 8)
        lines.append(QLineF(x, 0, x, size.height()));
    for (double y = 0; y <= size.height(); y += 8)
        lines.append(QLineF(0, y, size.width(), y));
    return lines;
}

void paintGraphPaper(QPainter &painter, QSizeF size, const QColor &color)
{
    QPainterPath path;
    for (const QLineF &line : graphPaperLines(size)) {
        path.moveTo(line.p1());
        path.lineTo(line.p2());
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(path, QPen(color, 0.5));
    painter.restore();
}

} // namespace ui
