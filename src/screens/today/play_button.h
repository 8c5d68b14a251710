#pragma once

#include "game/sudoku_store.h"
#include "ui/kit/press_button.h"

namespace today {

// The daily card's control: an accent capsule reading "Play" or "Resume · 4:05" that runs the
// action (clicked), or for a solved puzzle the plain label "Solved in 4:05", which takes no input.
class PlayButton : public ui::PressButton
{
    Q_OBJECT
public:
    explicit PlayButton(const game::PuzzleStatus &status, QWidget *parent = nullptr);

    const game::PuzzleStatus &status() const { return m_status; }
    void setStatus(const game::PuzzleStatus &status);
    bool isSolvedLabel() const { return m_status.state == game::PuzzleStatus::State::solved; }
    QString text() const;

    QSize sizeHint() const override;

private:
    void paintLabel(QPainter &painter, const QRectF &rect, const ui::Theme &theme) const;
    void paintCapsule(QPainter &painter, const QRectF &rect, const ui::Theme &theme) const;
    void applyStatus();

    game::PuzzleStatus m_status;
};

} // namespace today
