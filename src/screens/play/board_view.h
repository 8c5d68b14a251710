#pragma once

#include "screens/play/board_painter.h"
#include "screens/play/board_state.h"
#include "screens/play/cell_animations.h"
#include "screens/play/motion.h"
#include "ui/kit/accessible_items.h"

#include <QWidget>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace game {
class GameSession;
class SudokuPreferences;
} // namespace game

namespace screens::play {

// The 9×9 grid of the game in play: cell fills with their washes, the hover ring, the selection
// block, the rules, the hint's rings and the digits and notes, in one square that fills the
// offered space. A press selects the cell under the pointer and a drag each new cell it enters.
// The board writes nothing but the session's selection; it animates only while something moves.
// Assistive technologies see its 81 cells as its children, each read as "Row 1, column 1, 5, given"
// and selected by its press action.
class BoardView : public QWidget, public ui::AccessibleItems
{
    Q_OBJECT
public:
    // session and prefs are owned by the play screen and outlive the board.
    BoardView(game::GameSession &session, const game::SudokuPreferences &prefs,
        QWidget *parent = nullptr);
    ~BoardView() override;

    // Paused: the contents vanish, the fills show no washes, no marks are drawn.
    void setBoardHidden(bool hidden);
    bool isBoardHidden() const { return m_hidden; }

    // The board's square in the widget.
    QRectF square() const;
    std::optional<int> hoverCell() const { return m_hoverCell; }
    std::optional<int> dragCell() const { return m_dragCell; }
    // What the next drawing shows.
    const BoardState &state() const { return m_state; }
    // Selects cell (0-80) with a tick, as a press on it does.
    void selectCell(int cell);
    // Whether a frame timer runs (only while something animates).
    bool isAnimating() const { return m_clock->isTicking(); }
    FrameClock &frameClock() { return *m_clock; }

    QSize sizeHint() const override { return { 540, 540 }; }
    QSize minimumSizeHint() const override { return { 180, 180 }; }

    QAccessible::Role accessibleRole() const override { return QAccessible::Table; }
    QAccessible::Role accessibleItemRole() const override { return QAccessible::Cell; }
    int accessibleItemCount() const override { return 81; }
    QString accessibleItemName(int index) const override;
    QRectF accessibleItemRect(int index) const override;
    bool isAccessibleItemSelected(int index) const override;
    void pressAccessibleItem(int index) override { selectCell(index); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    struct RingFade
    {
        Motion opacity;
        bool present = false;
    };
    // A hint's preview digit on show (appear going to 1) or on its way out (to 0).
    struct PreviewFade
    {
        engine::Step::Placement placement;
        QColor ink;
        Motion appear;
    };

    void refresh(bool animated);
    void startMotions(const BoardState &before, bool animated, double now);
    void syncRings(bool animated, double now);
    void syncPreview(bool animated, double now);
    void drag(QPointF point);
    void setHover(std::optional<int> cell);
    std::optional<int> cellUnder(QPointF point) const;
    CellAnimations::Triggers triggers() const;
    BoardFrame frame(double now, double side);
    bool isMoving(double now) const;

    game::GameSession &m_session;
    const game::SudokuPreferences &m_prefs;
    FrameClock *m_clock;
    BoardState m_state;
    std::array<int, 81> m_digits {};
    CellAnimations m_animations;
    std::array<ColorMotion, 81> m_fills;
    std::array<ColorMotion, 81> m_inks;
    ColorMotion m_selectionColor;
    Motion m_selectionColumn;
    Motion m_selectionRow;
    Motion m_contentOpacity { 1 };
    std::optional<PreviewFade> m_preview;
    std::vector<PreviewFade> m_leavingPreviews;
    std::map<HintRing, RingFade> m_rings;
    std::unique_ptr<BoardFaces> m_faces;
    bool m_hidden = false;
    bool m_pressed = false;
    std::optional<int> m_dragCell;
    std::optional<int> m_hoverCell;
};

} // namespace screens::play
