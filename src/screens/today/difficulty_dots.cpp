/*
 * Turns a difficulty into a level, the level into three bars laid out in a 24 × 20 frame, and
 * paints them shifted to the caller's origin. The widget is a fixed frame around the same free
 * function, so other painters can draw identical dots.
 */
#include "screens/today/difficulty_dots.h"

#include "ui/theme_scope.h"

#include <QPainter>

namespace today {

int difficultyLevel(engine::Difficulty difficulty)
{
    const auto all = engine::Difficulty::allCases();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i] == difficulty)
            return int(i) + 1;
    }
    // A difficulty that allCases() lacks counts as level 1, so the first bar is lit even then.
    return 1;
}

std::array<DotBar, 3> difficultyBars(engine::Difficulty difficulty)
{
    constexpr double frameWidth = 24, frameHeight = 20, barWidth = 5, spacing = 3, tallest = 18;
    const int level = difficultyLevel(difficulty);
    const double rowWidth = 3 * barWidth + 2 * spacing;
    const double left = (frameWidth - rowWidth) / 2;
    // The middle line lies at 20 - 18 / 2 = 11, so the tallest bar spans 2 to 20 and the first, 10
    // high, 6 to 16. The row is 21 wide, which puts the bars at x 1.5, 9.5 and 17.5.
    const double middle = frameHeight - tallest / 2;
    std::array<DotBar, 3> bars;
    for (int i = 1; i <= 3; ++i) {
        const double height = 4 * i + 6;
        bars[i - 1] = { QRectF(left + (i - 1) * (barWidth + spacing), middle - height / 2,
                            barWidth, height),
            i <= level };
    }
    return bars;
}

void paintDifficultyDots(
    QPainter &painter, QPointF origin, engine::Difficulty difficulty, const ui::Theme &theme)
{
    const double radius = theme.isPixel() ? 0 : 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const DotBar &bar : difficultyBars(difficulty)) {
        painter.setBrush(bar.lit ? theme.palette.accent : theme.palette.hairline);
        painter.drawRoundedRect(bar.rect.translated(origin), radius, radius);
    }
    painter.restore();
}

DifficultyDots::DifficultyDots(engine::Difficulty difficulty, QWidget *parent)
    : QWidget(parent)
    , m_difficulty(difficulty)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(24, 20);
}

void DifficultyDots::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintDifficultyDots(painter, QPointF(0, 0), m_difficulty, ui::themeOf(this));
}

} // namespace today
