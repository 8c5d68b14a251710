/*
 * Draws a puzzle's thumbnail as 81 coloured squares. miniGridCells reduces the givens, the game
 * and the solved flag to one class per cell, and paintEvent draws those classes at opacities
 * driven by two animations. setContent updates the cells in place and fades only when givens
 * arrive or go. replace moves the current cells to an outgoing layer and cross-fades to the new
 * ones.
 */
#include "screens/today/mini_grid.h"

#include "game/saved_game.h"
#include "ui/kit/animation.h"
#include "ui/theme_scope.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace today {

QRectF miniGridSquare(double width, int index)
{
    const double gap = 0.035 * width;
    const double cell = (width - 2 * gap) / 9;
    const double square = 0.74 * cell;
    const double inset = (cell - square) * 0.5;
    const int row = index / 9;
    const int column = index % 9;
    // Integer division counts the box gaps already passed. At width 128 a cell is about 13.23 and
    // a gap 4.48, so index 40 (row 4, column 4) starts at 4.48 + 52.91 + 1.72 = 59.1 and its
    // square is centred on 64.
    return { (column / 3) * gap + column * cell + inset, (row / 3) * gap + row * cell + inset,
        square, square };
}

std::array<MiniCell, 81> miniGridCells(
    const std::optional<engine::Grid> &givens, const game::SavedGame *game, bool solved)
{
    std::array<MiniCell, 81> cells {};
    for (int i = 0; i < 81; ++i) {
        // Givens are tested first, so a given stays a given even when the game shows a digit there
        // or the puzzle is solved.
        if (givens && (*givens)[i] != 0)
            cells[i] = MiniCell::given;
        else if (solved || (game && game->digit(i) != 0))
            cells[i] = MiniCell::filled;
        else
            cells[i] = MiniCell::empty;
    }
    return cells;
}

double miniGridOpacity(bool hasGivens)
{
    return hasGivens ? 1.0 : 0.3;
}

MiniGrid::MiniGrid(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(128, 128);
}

void MiniGrid::setContent(const std::optional<engine::Grid> &givens,
    const std::optional<game::SavedGame> &game, bool solved)
{
    m_cells = miniGridCells(givens, game ? &*game : nullptr, solved);
    const bool hasGivens = givens.has_value();
    if (hasGivens != m_hasGivens) {
        m_hasGivens = hasGivens;
        // Starting from the opacity now shown, not from the old target, lets an interrupted fade
        // change direction without a jump.
        const double from = m_opacity;
        const double to = miniGridOpacity(hasGivens);
        if (m_fade)
            m_fade->stop();
        m_fade = ui::animate(this, ui::Ease::easeOut(0.3), [this, from, to](double t) {
            m_opacity = from + (to - from) * t;
            update();
        });
    }
    update();
}

void MiniGrid::replace(const std::optional<engine::Grid> &givens,
    const std::optional<game::SavedGame> &game, bool solved)
{
    // The old cells and opacity must be copied before the lines below overwrite them.
    m_outgoing = m_cells;
    m_outgoingOpacity = m_opacity;
    // The new thumbnail starts settled at its own opacity; only the swap moves.
    if (m_fade)
        m_fade->stop();
    m_cells = miniGridCells(givens, game ? &*game : nullptr, solved);
    m_hasGivens = givens.has_value();
    m_opacity = miniGridOpacity(m_hasGivens);
    if (m_swapAnimation)
        m_swapAnimation->stop();
    m_swap = 0;
    m_swapAnimation = ui::animate(this, ui::Spring { 0.4, 0.85 }, [this](double t) {
        m_swap = t;
        update();
    });
    update();
}

void MiniGrid::paintCells(QPainter &painter, const std::array<MiniCell, 81> &cells) const
{
    const ui::Theme &theme = ui::themeOf(this);
    // One path per cell class, indexed by the enum's value, so 81 squares take three fills. A
    // further class would need a longer array and its own fill.
    std::array<QPainterPath, 3> paths;
    const double width = this->width();
    for (int i = 0; i < 81; ++i)
        paths[std::size_t(cells[std::size_t(i)])].addRect(miniGridSquare(width, i));

    QColor empty = theme.palette.ink;
    empty.setAlphaF(theme.tone == ui::Tone::light ? 0.06 : 0.07);
    QColor given = theme.palette.ink;
    given.setAlphaF(0.62);
    painter.fillPath(paths[std::size_t(MiniCell::empty)], empty);
    painter.fillPath(paths[std::size_t(MiniCell::given)], given);
    painter.fillPath(paths[std::size_t(MiniCell::filled)], theme.palette.accent);
}

void MiniGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The clamped value drives the opacities and the raw one the scale. At m_swap 1.05 the old
    // layer is skipped, the new one has its full opacity and the scale is 1.004.
    const double swap = std::clamp(m_swap, 0.0, 1.0);
    if (swap < 1) {
        painter.setOpacity(m_outgoingOpacity * (1 - swap));
        paintCells(painter, m_outgoing);
    }
    // The incoming thumbnail grows about its centre; the spring may carry it a little past 1.
    const double scale = 0.92 + 0.08 * m_swap;
    const QPointF centre = QRectF(rect()).center();
    painter.translate(centre);
    painter.scale(scale, scale);
    painter.translate(-centre);
    painter.setOpacity(m_opacity * swap);
    paintCells(painter, m_cells);
}

} // namespace today
