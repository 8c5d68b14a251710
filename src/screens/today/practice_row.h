#pragma once

#include "engine/difficulty.h"
#include "ui/kit/press_button.h"

namespace game {
class SudokuStore;
}

namespace today {

// One row of the practice list: the difficulty's dots, title and summary (or the practice game
// under way), and the best time of any hint-free solve. Clicking it runs the row's action
// (clicked). Redrawn when the store's games or records change.
class PracticeRow : public ui::PressButton
{
    Q_OBJECT
public:
    // store outlives the row.
    PracticeRow(engine::Difficulty difficulty, game::SudokuStore &store, QWidget *parent = nullptr);

    engine::Difficulty difficulty() const { return m_difficulty; }
    // The second line and the best time as drawn now.
    QString subtitle() const;
    QString best() const;
    bool isInProgress() const;

    QSize sizeHint() const override;

private:
    void paintRow(QPainter &painter, const QRectF &rect, const ui::Theme &theme) const;

    engine::Difficulty m_difficulty;
    game::SudokuStore &m_store;
};

} // namespace today
