#pragma once

#include "engine/difficulty.h"

#include <QRectF>
#include <QWidget>

#include <array>

class QPainter;

namespace ui {
struct Theme;
}

namespace today {

// The level of a difficulty: easy 1, medium 2, hard 3.
int difficultyLevel(engine::Difficulty difficulty);

// One of the three rising bars, in the 24 × 20 point frame of the dots.
struct DotBar
{
    QRectF rect;
    bool lit = false; // accent; else hairline
};
// Bars 5 points wide and 10, 14 and 18 high, 3 apart, centred on one middle line, the row at the
// bottom of the frame; bar i is lit when i is not above the level.
std::array<DotBar, 3> difficultyBars(engine::Difficulty difficulty);

// Draws the dots in a 24 × 20 frame whose top left is origin.
void paintDifficultyDots(QPainter &painter, QPointF origin, engine::Difficulty difficulty,
    const ui::Theme &theme);

// Three rising bars that show a difficulty as a level from 1 to 3.
class DifficultyDots : public QWidget
{
    Q_OBJECT
public:
    explicit DifficultyDots(engine::Difficulty difficulty, QWidget *parent = nullptr);

    engine::Difficulty difficulty() const { return m_difficulty; }
    QSize sizeHint() const override { return { 24, 20 }; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    engine::Difficulty m_difficulty;
};

} // namespace today
