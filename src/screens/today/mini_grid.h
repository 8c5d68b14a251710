#pragma once

#include "engine/board.h"

#include <QPointer>
#include <QRectF>
#include <QVariantAnimation>
#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>

class QPainter;

namespace game {
struct SavedGame;
}

namespace today {

// The drawn square of cell index (0-80) in a thumbnail of width points: nine cells a row with a
// wider gap (0.035 of the width) between boxes; each square is 0.74 of its cell, centred in it.
// The height is not consulted, so a frame wider than tall overflows below.
QRectF miniGridSquare(double width, int index);

enum class MiniCell : std::uint8_t { empty, given, filled };

// The class of each cell: given where givens holds a digit; else filled when solved or when the
// game shows a digit there; else empty. givens and the game's grids hold 81 entries.
std::array<MiniCell, 81> miniGridCells(
    const std::optional<engine::Grid> &givens, const game::SavedGame *game, bool solved);

// Opacity of the whole thumbnail: 1 with givens, 0.3 while they are still to come.
double miniGridOpacity(bool hasGivens);

// The thumbnail of a grid, without digits: faint empty squares, inked givens and accent squares
// where the player wrote (or everywhere when solved). Give it a square frame.
class MiniGrid : public QWidget
{
    Q_OBJECT
public:
    explicit MiniGrid(QWidget *parent = nullptr);

    // The arrival or loss of givens fades the thumbnail over 0.3 s.
    void setContent(const std::optional<engine::Grid> &givens,
        const std::optional<game::SavedGame> &game, bool solved);
    // Shows another puzzle: the old thumbnail fades out while the new one fades in, growing from
    // 0.92 of its size, on a spring (response 0.4 s, damping 0.85).
    void replace(const std::optional<engine::Grid> &givens,
        const std::optional<game::SavedGame> &game, bool solved);
    // How far the latest replacement has come: 0 just begun, 1 settled.
    double swapProgress() const { return m_swap; }
    const std::array<MiniCell, 81> &cells() const { return m_cells; }
    bool hasGivens() const { return m_hasGivens; }
    double shownOpacity() const { return m_opacity; }

    QSize sizeHint() const override { return { 128, 128 }; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintCells(QPainter &painter, const std::array<MiniCell, 81> &cells) const;

    std::array<MiniCell, 81> m_cells {};
    bool m_hasGivens = false;
    double m_opacity = miniGridOpacity(false);
    QPointer<QVariantAnimation> m_fade;
    // The thumbnail being replaced, drawn fading out while m_swap runs to 1.
    std::array<MiniCell, 81> m_outgoing {};
    double m_outgoingOpacity = 0;
    double m_swap = 1;
    QPointer<QVariantAnimation> m_swapAnimation;
};

} // namespace today
