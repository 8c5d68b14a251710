#pragma once

#include "core/day.h"
#include "engine/difficulty.h"
#include "game/sudoku_store.h"
#include "ui/kit/press_button.h"

#include <QWidget>

#include <array>
#include <functional>

namespace ui {
class ThemedLabel;
}

namespace archive {

// One difficulty's row of the day sheet: the difficulty's bars and title, and its daily's mark
// (the clock and ring while playing, the time with a check once solved, "Play" when fresh).
// A solved daily's row cannot be pressed.
class DaySheetRow : public ui::PressButton
{
    Q_OBJECT
public:
    explicit DaySheetRow(engine::Difficulty difficulty, QWidget *parent = nullptr);

    engine::Difficulty difficulty() const { return m_difficulty; }
    const game::PuzzleStatus &status() const { return m_status; }
    void setStatus(const game::PuzzleStatus &status);

private:
    void paintRow(QPainter &painter, const QRectF &rect, const ui::Theme &theme) const;

    engine::Difficulty m_difficulty;
    game::PuzzleStatus m_status;
};

// The sheet of one day: its title, whether solving here counts for the streak, and a row per
// difficulty. A row asks play to open that daily. The rows follow the store while the sheet is
// open.
class DaySheet : public QWidget
{
    Q_OBJECT
public:
    using Play = std::function<void(engine::Difficulty)>;

    // store outlives the sheet.
    DaySheet(const core::Day &day, game::SudokuStore &store, Play play, QWidget *parent = nullptr);

    const core::Day &day() const { return m_day; }
    QString subtitle() const;
    DaySheetRow *row(engine::Difficulty difficulty) const;

private:
    void refresh();

    core::Day m_day;
    game::SudokuStore &m_store;
    Play m_play;
    ui::ThemedLabel *m_subtitle;
    std::array<DaySheetRow *, 3> m_rows {};
};

} // namespace archive
