/*
 * Shows the session's board in a widget and animates it from one state to the next. A change in
 * the session, the preferences or the theme calls refresh, which rebuilds m_state and gives the
 * motions new targets; paintEvent samples those motions at a single time through frame and hands
 * the result to paintBoard. isMoving tells the clock whether to keep running. Mouse input goes the
 * other way: a press or drag finds a cell and asks the session to select it, and the view follows
 * through the session's signals.
 */
#include "screens/play/board_view.h"

#include "game/game_session.h"
#include "game/sudoku_preferences.h"
#include "ui/theme_scope.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <set>

namespace screens::play {

namespace {

const ui::Curve colorEase = ui::Ease::easeOut(0.12);
const ui::Curve selectionEase = ui::Ease::easeOut(0.15);
const ui::Curve selectionSpring = ui::Spring { 0.22, 0.92 };
const ui::Curve fade = ui::Ease::easeOut(0.2);
// Points: how far the contents are blurred once hidden. The blur grows as they fade out.
constexpr double hiddenBlur = 8;
// A preview digit grows from this scale as it comes in and shrinks back to it as it leaves.
constexpr double previewEntryScale = 0.85;
// The opacity of a preview digit once it has fully come in.
constexpr double previewOpacity = 0.72;

} // namespace

BoardView::BoardView(
    game::GameSession &session, const game::SudokuPreferences &prefs, QWidget *parent)
    : QWidget(parent)
    , m_session(session) // owned by the play screen; outlives the board
    , m_prefs(prefs)
    , m_clock(new FrameClock(this))
{
    // Before anything asks for the board's interface, so that Qt never caches a plain one.
    ui::AccessibleItems::install();
    // Without tracking, Qt sends move events only while a button is held, and hover would not
    // follow the pointer.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAccessibleName(QStringLiteral("Sudoku grid"));
    // The first state is taken without animation, and before the reset below, because triggers()
    // passes on m_digits, which refresh fills.
    refresh(false);
    m_animations.reset(triggers());

    const auto changed = [this] { refresh(true); };
    using S = game::GameSession;
    // A braced list holds pointers of one type, so a signal with another signature needs a connect
    // of its own.
    for (auto signal : { &S::gameChanged, &S::selectionChanged, &S::cellsChanged, &S::hintChanged,
             &S::cellEntryChanged, &S::cellPulseChanged, &S::cellShakeChanged })
        connect(&m_session, signal, this, changed);
    connect(&m_session, &S::solvedChanged, this, changed);
    using P = game::SudokuPreferences;
    connect(&m_prefs, &P::checkMistakesChanged, this, changed);
    connect(&m_prefs, &P::highlightHouseChanged, this, changed);
    connect(&m_prefs, &P::highlightSameChanged, this, changed);
}

BoardView::~BoardView() = default;

void BoardView::setBoardHidden(bool hidden)
{
    // Setting the same value again must not rebuild the state or give the running fades new
    // targets.
    if (hidden == m_hidden)
        return;
    m_hidden = hidden;
    refresh(true);
}

QRectF BoardView::square() const
{
    // Whole device pixels at the corner keep the rules crisp.
    const QRectF square = boardSquare(size());
    const double ratio = devicePixelRatioF();
    // Only the corner is rounded, not the size: at ratio 2 a left edge of 10.3 becomes 21 / 2 =
    // 10.5. Painting, hit testing and the accessible rectangles all use this square, so they
    // agree.
    return { std::round(square.left() * ratio) / ratio, std::round(square.top() * ratio) / ratio,
        square.width(), square.height() };
}

CellAnimations::Triggers BoardView::triggers() const
{
    return { m_session.cellEntry(), m_session.cellPulse(), m_session.cellShake(), m_session.pulse(),
        m_digits };
}

// Rebuilds the state and sets every motion towards it, or straight onto it when animated is false.
// One reading of the clock serves all of them, so changes that belong together start together.
void BoardView::refresh(bool animated)
{
    const double now = m_clock->now();
    // Kept because startMotions has to know whether there was a selection to move from.
    const BoardState before = m_state;
    m_state
        = boardState(m_session, HighlightRules::of(m_prefs), m_hidden, ui::themeOf(this).palette);
    // Must come before triggers() is called, which hands these digits to the cell animations.
    for (int i = 0; i < 81; ++i)
        m_digits[i] = m_state.cells[i].digit;
    if (animated)
        m_animations.update(triggers(), ui::reduceMotionOf(this), now);
    startMotions(before, animated, now);
    syncRings(animated, now);
    update();
    m_clock->keepRunning(isMoving(now));
}

// Sets the targets for fills, inks, the selection block and the contents. moveTo eases towards a
// value, while jump puts it there at once.
void BoardView::startMotions(const BoardState &before, bool animated, double now)
{
    const ui::Palette &palette = ui::themeOf(this).palette;
    for (int i = 0; i < 81; ++i) {
        const CellInputs &cell = m_state.cells[i];
        const QColor ink = digitInk(cell, palette);
        if (animated) {
            m_fills[i].moveTo(cell.fill, colorEase, now);
            m_inks[i].moveTo(ink, colorEase, now);
        } else {
            m_fills[i].jump(cell.fill);
            m_inks[i].jump(ink);
        }
    }
    const QColor block = m_state.selectionWrong ? palette.error : palette.accent;
    // A block that was not on show has no old colour worth easing from, so a fresh selection
    // starts in its own.
    if (animated && before.selected)
        m_selectionColor.moveTo(block, selectionEase, now);
    else
        m_selectionColor.jump(block);
    if (m_state.selected) {
        const double column = *m_state.selected % 9, row = *m_state.selected / 9;
        // The block glides only from an earlier selection and never under reduced motion; its
        // colour still eases. When the selection is cleared the position is left alone, as frame
        // stops drawing the block.
        if (animated && before.selected && !ui::reduceMotionOf(this)) {
            m_selectionColumn.moveTo(column, selectionSpring, now);
            m_selectionRow.moveTo(row, selectionSpring, now);
        } else {
            m_selectionColumn.jump(column);
            m_selectionRow.jump(row);
        }
    }
    // Hiding fades the contents to 0, and frame derives the blur from the same value.
    const double opacity = m_hidden ? 0 : 1;
    animated ? m_contentOpacity.moveTo(opacity, fade, now) : m_contentOpacity.jump(opacity);
    syncPreview(animated, now);
}

// Keeps one current preview in m_preview and the ones fading out in m_leavingPreviews. When the
// hint moves from one placement to another, the old digit leaves while the new one comes in.
void BoardView::syncPreview(bool animated, double now)
{
    // Read from the cells, which keep the preview while the board is hidden.
    std::optional<engine::Step::Placement> shown;
    for (int i = 0; i < 81 && !shown; ++i) {
        const CellInputs &cell = m_state.cells[i];
        if (cell.digit == 0 && cell.hintPreviewDigit)
            shown = engine::Step::Placement { i, *cell.hintPreviewDigit };
    }
    if (!animated)
        m_leavingPreviews.clear();
    // Previews whose fade has ended are dropped here, before a new one may join the list.
    std::erase_if(
        m_leavingPreviews, [now](const PreviewFade &p) { return !p.appear.isMoving(now); });
    if (m_preview && (!shown || m_preview->placement != *shown)) {
        // The fade is started before the copy, so the entry in the list carries it along.
        m_preview->appear.moveTo(0, fade, now);
        if (animated)
            m_leavingPreviews.push_back(*m_preview);
        m_preview.reset();
    }
    if (shown && !m_preview) {
        m_preview = PreviewFade { *shown, {}, Motion(animated ? 0 : 1) };
        m_preview->appear.moveTo(1, fade, now);
    }
    if (!m_preview)
        return;
    if (!animated)
        m_preview->appear.jump(1);
    // Renewed on each refresh, since selecting the cell or changing the theme alters the ink.
    // shown has a value here: without one, the block above would have reset m_preview.
    m_preview->ink = previewInk(m_state.cells[shown->cell], ui::themeOf(this).palette);
}

// Matches the rings on screen to those the hint wants, by kind and span. A ring found in both
// stays untouched, so it does not flicker between hint stages. While the board is hidden the state
// has no hint, so all rings fade out.
void BoardView::syncRings(bool animated, double now)
{
    std::set<HintRing> wanted;
    if (m_state.hint) {
        for (const HintRing &ring : hintRings(*m_state.hint, m_state))
            wanted.insert(ring);
    }
    for (auto it = m_rings.begin(); it != m_rings.end();) {
        RingFade &ring = it->second;
        const bool want = wanted.contains(it->first);
        // Acts only on a change of mind. A ring wanted again halfway through its fade turns back
        // from the opacity it has reached.
        if (want != ring.present) {
            ring.present = want;
            animated ? ring.opacity.moveTo(want ? 1 : 0, fade, now)
                     : ring.opacity.jump(want ? 1 : 0);
        }
        // An unwanted ring stays in the map until its fade is over; erasing it sooner would cut it
        // off.
        if (!ring.present && !ring.opacity.isMoving(now))
            it = m_rings.erase(it);
        else
            ++it;
    }
    for (const HintRing &ring : wanted) {
        if (m_rings.contains(ring))
            continue;
        // New rings start at 0 and fade in, or start at 1 when nothing is animated.
        RingFade entry { Motion(animated ? 0 : 1), true };
        entry.opacity.moveTo(1, fade, now);
        m_rings.emplace(ring, entry);
    }
}

// Has to ask every motion that frame samples: one left out could stop short of its target when the
// clock is told to rest.
bool BoardView::isMoving(double now) const
{
    if (m_animations.isRunning(now) || m_selectionColor.isMoving(now)
        || m_selectionColumn.isMoving(now) || m_selectionRow.isMoving(now)
        || m_contentOpacity.isMoving(now) || (m_preview && m_preview->appear.isMoving(now)))
        return true;
    for (const PreviewFade &preview : m_leavingPreviews) {
        if (preview.appear.isMoving(now))
            return true;
    }
    for (int i = 0; i < 81; ++i) {
        if (m_fills[i].isMoving(now) || m_inks[i].isMoving(now))
            return true;
    }
    for (const auto &[ring, fade] : m_rings) {
        if (fade.opacity.isMoving(now))
            return true;
    }
    return false;
}

// Samples all motions at now for a board of the given side. The frame points at m_state, so it
// must be used before the next refresh changes that state.
BoardFrame BoardView::frame(double now, double side)
{
    const BoardMetrics metrics = BoardMetrics::of(ui::themeOf(this).style);
    const double cell = side / 9;
    BoardFrame frame;
    frame.state = &m_state;
    frame.side = side;
    for (int i = 0; i < 81; ++i) {
        CellLook &look = frame.cells[i];
        look.fill = m_fills[i].value(now);
        look.ink = m_inks[i].value(now);
        const CellAnimations::Values values = m_animations.values(i, now);
        look.scale = values.scale;
        look.offset = values.offset;
        look.flash = values.flash;
    }
    // No hover outline while hidden or solved, nor on the selected cell, which already has its
    // block.
    if (m_hoverCell && !m_hidden && !m_state.solved && m_hoverCell != m_state.selected)
        frame.hover = m_hoverCell;
    if (m_state.selected && !m_hidden) {
        const double inset = metrics.markInset;
        // Column and row are fractions while the block glides: column 3.5 with cells of 50 and an
        // inset of 2 puts its left edge at 177, and its side is 46.
        frame.selection = QRectF(m_selectionColumn.value(now) * cell + inset,
            m_selectionRow.value(now) * cell + inset, cell - 2 * inset, cell - 2 * inset);
        frame.selectionColor = m_selectionColor.value(now);
    }
    frame.contentOpacity = m_contentOpacity.value(now);
    // At a contents opacity of 0.25 the blur is 8 * 0.75 = 6 points; at full opacity it is 0.
    frame.contentBlur = hiddenBlur * (1 - frame.contentOpacity);
    // Under reduced motion the preview only fades: it does not grow.
    const bool reduceMotion = ui::reduceMotionOf(this);
    const auto addPreview = [&](const PreviewFade &preview) {
        // Halfway in, the scale is 0.85 + 0.15 * 0.5 = 0.925 and the opacity 0.36. The clamp keeps
        // both within their ends.
        const double appear = std::clamp(preview.appear.value(now), 0.0, 1.0);
        const double scale
            = reduceMotion ? 1 : previewEntryScale + (1 - previewEntryScale) * appear;
        frame.previews.push_back({ preview.placement.cell, preview.placement.digit, preview.ink,
            previewOpacity * appear, scale });
    };
    // Leaving previews go first, so that the current one is drawn over them.
    for (const PreviewFade &preview : m_leavingPreviews)
        addPreview(preview);
    if (m_preview)
        addPreview(*m_preview);
    // The painter draws rings in list order, so the order of m_rings decides which lies on top.
    for (const auto &[ring, fade] : m_rings)
        frame.rings.push_back({ ring, fade.opacity.value(now) });
    return frame;
}

void BoardView::paintEvent(QPaintEvent *)
{
    const ui::Theme &theme = ui::themeOf(this);
    const QRectF board = square();
    const double cell = board.width() / 9;
    // A widget without room has no cells to measure fonts for.
    if (cell <= 0)
        return;
    // Building faces is costly, so they are kept until the style or the exact cell size differs.
    // Colours are not part of them.
    if (!m_faces || m_faces->style() != theme.style || m_faces->cell() != cell)
        m_faces = std::make_unique<BoardFaces>(theme.style, cell);
    const double now = m_clock->now();
    QPainter painter(this);
    painter.translate(board.topLeft());
    paintBoard(painter, frame(now, board.width()), *m_faces, theme);
    // Asked with the same time that was just painted, so the clock rests only after a frame with
    // all motions at their end has been drawn.
    m_clock->keepRunning(isMoving(now));
}

std::optional<int> BoardView::cellUnder(QPointF point) const
{
    const QRectF board = square();
    if (!board.contains(point))
        return std::nullopt;
    return cellAt(point - board.topLeft(), board.width() / 9);
}

QString BoardView::accessibleItemName(int index) const
{
    return cellAccessibleName(index, m_state.cells[std::size_t(index)]);
}

QRectF BoardView::accessibleItemRect(int index) const
{
    const QRectF board = square();
    // In the widget's coordinates, like the mouse positions.
    return cellRect(index, board.width() / 9).translated(board.topLeft());
}

bool BoardView::isAccessibleItemSelected(int index) const
{
    return m_state.cells[std::size_t(index)].isSelected;
}

void BoardView::selectCell(int cell)
{
    m_session.select(cell, true);
}

// Selects the cell under the pointer, once per cell entered: moves within the cell last selected
// do nothing. Where cellAt finds no cell, the selection stays as it was.
void BoardView::drag(QPointF point)
{
    const QRectF board = square();
    const std::optional<int> cell = cellAt(point - board.topLeft(), board.width() / 9);
    if (!cell || cell == m_dragCell)
        return;
    m_dragCell = cell;
    selectCell(*cell);
}

void BoardView::setHover(std::optional<int> cell)
{
    if (cell == m_hoverCell)
        return;
    m_hoverCell = cell;
    update();
}

void BoardView::mousePressEvent(QMouseEvent *event)
{
    // Other buttons and presses outside the board go to the base class, which lets the parent
    // widget have them.
    if (event->button() != Qt::LeftButton || !square().contains(event->position())) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    // Cleared so that a new press selects its cell even if the last drag ended there.
    m_dragCell.reset();
    drag(event->position());
}

void BoardView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressed)
        drag(event->position());
    // Hover follows the pointer during a drag too, and is cleared once the pointer is off the
    // board.
    setHover(cellUnder(event->position()));
}

void BoardView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = false;
        m_dragCell.reset();
    }
}

void BoardView::leaveEvent(QEvent *event)
{
    setHover(std::nullopt);
    QWidget::leaveEvent(event);
}

bool BoardView::event(QEvent *event)
{
    // The theme may differ once the board is placed under a scope.
    const QEvent::Type type = event->type();
    if (type == ui::ThemeScope::themeChangeEvent() || type == QEvent::ParentChange
        || type == QEvent::Show) {
        // The faces are built again at the next paint, and refresh jumps to the new colours
        // instead of easing from those of another theme.
        m_faces.reset();
        refresh(false);
    }
    // The base class still has to see the event, as it sends paint, mouse and other events on to
    // their handlers.
    return QWidget::event(event);
}

} // namespace screens::play
