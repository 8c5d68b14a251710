#pragma once

#include "game/sudoku_store.h"

#include <QColor>
#include <QSizeF>
#include <QWidget>

class QPainter;

namespace ui {
struct Theme;
}

namespace today {

// The mark's colour: accentInk on the accent thumb, else accent.
QColor statusMarkColor(const ui::Theme &theme, bool onAccent);
// Points the mark takes: nothing for a fresh puzzle, a 12-point ring while playing, the 13-point
// check when solved.
QSizeF statusMarkSize(const game::PuzzleStatus &status);
// Draws the mark centred in rect.
void paintStatusMark(QPainter &painter, const QRectF &rect, const game::PuzzleStatus &status,
    const QColor &color);

// The small solved check or progress ring of a puzzle's status.
class StatusMark : public QWidget
{
    Q_OBJECT
public:
    StatusMark(const game::PuzzleStatus &status, bool onAccent, QWidget *parent = nullptr);

    void setStatus(const game::PuzzleStatus &status);
    void setOnAccent(bool onAccent);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    game::PuzzleStatus m_status;
    bool m_onAccent;
};

} // namespace today
