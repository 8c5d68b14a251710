/*
 * Draws three segments and turns mouse, arrow key and accessibility presses into choose(), which
 * records the choice, starts the thumb's move and emits selectedChanged. The thumb and the marks
 * run on separate animations; each keeps where it began and a progress, and painting works out the
 * present look from those. Titles, marks, thumb and hit areas all derive from segmentRect(), so
 * they follow a resize. Statuses are asked for afresh at each use, which is why easeMarks() has to
 * run before they change.
 */
#include "screens/today/difficulty_picker.h"

#include "core/haptics.h"
#include "screens/today/status_mark.h"
#include "screens/today/today_texts.h"
#include "ui/kit/animation.h"
#include "ui/theme_scope.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace today {

namespace {

constexpr double padding = 3;
constexpr double spacing = 4;
constexpr double segmentHeight = 36;
constexpr double markSpacing = 5;
constexpr double pressedScale = 0.96;

// A difficulty that allCases() lacks falls back to segment 0.
int indexOf(engine::Difficulty difficulty)
{
    const auto all = engine::Difficulty::allCases();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i] == difficulty)
            return int(i);
    }
    return 0;
}

double mix(double a, double b, double t)
{
    return a + (b - a) * t;
}

QRectF lerp(const QRectF &from, const QRectF &to, double t)
{
    return { mix(from.x(), to.x(), t), mix(from.y(), to.y(), t), mix(from.width(), to.width(), t),
        mix(from.height(), to.height(), t) };
}

} // namespace

DifficultyPicker::DifficultyPicker(StatusFunction status, QWidget *parent)
    : QWidget(parent)
    , m_status(std::move(status))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    // Before anything asks for the picker's interface, so that Qt never caches a plain one.
    ui::AccessibleItems::install();
    setAccessibleName(QStringLiteral("Difficulty"));
}

// The index has to be 0 to 2; it goes into allCases() unchecked.
QString DifficultyPicker::accessibleItemName(int index) const
{
    return difficultyTitle(engine::Difficulty::allCases()[std::size_t(index)]);
}

bool DifficultyPicker::isAccessibleItemSelected(int index) const
{
    return index == indexOf(m_selected);
}

// Takes the player's path, so assistive technologies get the same tick, move and signal as a
// click.
void DifficultyPicker::pressAccessibleItem(int index)
{
    choose(engine::Difficulty::allCases()[std::size_t(index)]);
}

void DifficultyPicker::setSelected(engine::Difficulty difficulty)
{
    // The running move stops before the progress becomes 1, or its next step would pull the thumb
    // back. This happens for an unchanged difficulty too, which ends a move midway.
    if (m_move)
        m_move->stop();
    m_thumbProgress = 1;
    if (difficulty == m_selected) {
        update();
        return;
    }
    m_selected = difficulty;
    update();
    Q_EMIT selectedChanged(difficulty);
}

void DifficultyPicker::choose(engine::Difficulty difficulty)
{
    if (difficulty == m_selected)
        return;
    core::Haptics::shared().play(core::Haptics::Event::tick);
    // Read before the progress and the choice change, since thumbRect() depends on both. A choice
    // made midway through a move thus starts from where the thumb is now, not from a segment.
    m_thumbFrom = thumbRect();
    m_thumbProgress = 0;
    m_selected = difficulty;
    if (m_move)
        m_move->stop();
    m_move = ui::animate(this, ui::Spring { 0.32, 0.82 }, [this](double t) {
        m_thumbProgress = t;
        update();
    });
    update();
    // Emitted last, so a slot reading selected() gets the new value. A slot that passes it back to
    // setSelected() ends the move at once.
    Q_EMIT selectedChanged(difficulty);
}

void DifficultyPicker::easeMarks(const ui::Curve &curve)
{
    // Midway through an ease the new one starts from what shows: both marks, each where it is.
    for (int i = 0; i < 3; ++i)
        m_marksFrom[std::size_t(i)] = marksShown(i);
    // Reset only after the loop, because marksShown() reads this progress: at 0 it would give the
    // start of the previous ease instead of the marks on screen.
    m_markProgress = 0;
    if (m_markRun)
        m_markRun->stop();
    m_markRun = ui::animate(this, curve, [this](double t) {
        // Clamped because the opacities are worked out from this value and have to stay within 0
        // and 1.
        m_markProgress = std::clamp(t, 0.0, 1.0);
        update();
    });
}

QList<DifficultyPicker::MarkLook> DifficultyPicker::marksShown(int index) const
{
    game::PuzzleStatus status = statusOf(index);
    const double progress = m_markProgress;
    const QList<MarkLook> &from = m_marksFrom[std::size_t(index)];
    // At rest the starting marks are ignored, so their lists may be empty before the first ease.
    if (progress >= 1)
        return { { status, 1 } };
    // One mark of the same state needs no fade, only its progress moves: from 0.2 to 0.6, halfway,
    // it shows 0.4.
    if (from.size() == 1 && from.front().status.state == status.state) {
        status.progress = mix(from.front().status.progress, status.progress, progress);
        return { { status, 1 } };
    }
    // The marks of before fade out from where they are; the new one fades in from where it is
    // (it still shows when the day is stepped back midway).
    QList<MarkLook> marks;
    // Gathers how strongly the new status already shows. Say an ease from A to B turns back at
    // 0.4, with A at 0.6 and B at 0.4: halfway through the new ease B is down to 0.2 and A is at
    // 0.8, without a jump.
    double shown = 0;
    for (const MarkLook &mark : from) {
        if (mark.status == status)
            shown = 1 - (1 - shown) * (1 - mark.opacity);
        else if (mark.opacity * (1 - progress) > 0)
            marks.append({ mark.status, mark.opacity * (1 - progress) });
    }
    marks.append({ status, mix(shown, 1, progress) });
    return marks;
}

game::PuzzleStatus DifficultyPicker::statusOf(int index) const
{
    // Without a status function each segment counts as fresh.
    return m_status ? m_status(engine::Difficulty::allCases()[std::size_t(index)])
                    : game::PuzzleStatus::fresh();
}

QRectF DifficultyPicker::titleRect(int index) const
{
    const QFont font = ui::themeOf(this).uiFont(14, QFont::DemiBold);
    const double width = QFontMetricsF(font).horizontalAdvance(
        difficultyTitle(engine::Difficulty::allCases()[std::size_t(index)]));
    const QRectF segment = segmentRect(index);
    const double mark = statusMarkSize(statusOf(index)).width();
    const double row = (mark > 0 ? mark + markSpacing : 0) + width;
    // Mark, gap and title are centred together as one row. With a 14 wide mark, a 40 wide title
    // and the centre at 100, the row is 59 wide, the title starts at 89.5 and the mark at 70.5.
    return { segment.center().x() + row / 2 - width, segment.top(), width, segment.height() };
}

QRectF DifficultyPicker::markRoom(int index) const
{
    const QRectF title = titleRect(index);
    // The room has the width of a solved mark whatever the segment's own status, so it stays even
    // where no mark is drawn.
    const double widest = statusMarkSize(game::PuzzleStatus::solved(0)).width();
    return { title.left() - markSpacing - widest, title.top(), widest, title.height() };
}

QRectF DifficultyPicker::segmentRect(int index) const
{
    const QRectF inner = QRectF(rect()).adjusted(padding, padding, -padding, -padding);
    // A picker 314 wide has 308 inside the padding; less two gaps of 4 that leaves three segments
    // of 100, starting at 3, 107 and 211.
    const double width = (inner.width() - 2 * spacing) / 3;
    return { inner.left() + index * (width + spacing), inner.top(), width, inner.height() };
}

std::optional<engine::Difficulty> DifficultyPicker::segmentAt(QPointF point) const
{
    for (int i = 0; i < 3; ++i) {
        // Each hit area takes half of the gap beside it and the padding above and below, so no
        // click between two segments is lost. On a shared edge the lower index wins.
        if (segmentRect(i).adjusted(-spacing / 2, -padding, spacing / 2, padding).contains(point))
            return engine::Difficulty::allCases()[std::size_t(i)];
    }
    return std::nullopt;
}

QRectF DifficultyPicker::thumbRect() const
{
    const QRectF target = segmentRect(indexOf(m_selected));
    // An empty start has no place to move from, so the thumb then goes straight to its target.
    if (m_thumbProgress >= 1 || m_thumbFrom.isEmpty())
        return target;
    return lerp(m_thumbFrom, target, m_thumbProgress);
}

QSize DifficultyPicker::sizeHint() const
{
    const ui::Theme &theme = ui::themeOf(this);
    const QFontMetricsF metrics(theme.uiFont(14, QFont::DemiBold));
    double widest = 0;
    // Room for a mark is counted for each title regardless of its status, so the hint stays the
    // same when a puzzle's status changes.
    for (engine::Difficulty d : engine::Difficulty::allCases())
        widest = std::max(widest, metrics.horizontalAdvance(difficultyTitle(d)) + 14 + markSpacing);
    const double height = std::max(segmentHeight, metrics.height() + 12);
    return QSize(int(std::ceil(3 * (widest + 24) + 2 * spacing + 2 * padding)),
        int(std::ceil(height + 2 * padding)));
}

QSize DifficultyPicker::minimumSizeHint() const
{
    return QSize(sizeHint().width() * 3 / 4, sizeHint().height());
}

void DifficultyPicker::paintEvent(QPaintEvent *)
{
    const ui::Theme &theme = ui::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::NoPen);

    QColor track = theme.palette.background;
    track.setAlphaF(theme.tone == ui::Tone::light ? 0.7 : 0.8);
    const QRectF bounds(rect());
    painter.setBrush(track);
    painter.drawRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);

    const QRectF thumb = thumbRect();
    painter.setBrush(theme.palette.accent);
    painter.drawRoundedRect(thumb, thumb.height() / 2, thumb.height() / 2);

    for (int i = 0; i < 3; ++i)
        paintSegment(painter, i, theme);
}

void DifficultyPicker::paintSegment(QPainter &painter, int index, const ui::Theme &theme) const
{
    const engine::Difficulty difficulty = engine::Difficulty::allCases()[std::size_t(index)];
    const bool selected = difficulty == m_selected;
    const QColor color = selected ? theme.palette.accentInk : theme.palette.ink;
    const QRectF segment = segmentRect(index);
    painter.save();
    if (m_pressed == index) {
        // Scales about the segment's centre; without the two shifts it would shrink towards the
        // widget's corner. Only mark and title shrink, as the thumb is already painted.
        painter.translate(segment.center());
        painter.scale(pressedScale, pressedScale);
        painter.translate(-segment.center());
    }
    // The mark lies before the title; while the marks ease, the old one fades out where the new
    // one fades in, or a ring moves on to its new progress.
    const QRectF titleBox = titleRect(index);
    // Each mark is aligned by its own width to end just before the title, so two fading marks of
    // different widths share their right edge.
    const auto paintMark = [&](const game::PuzzleStatus &status, double opacity) {
        const double width = statusMarkSize(status).width();
        if (width <= 0 || opacity <= 0)
            return;
        painter.save();
        painter.setOpacity(painter.opacity() * opacity);
        paintStatusMark(painter,
            QRectF(titleBox.left() - markSpacing - width, segment.top(), width, segment.height()),
            status, color);
        painter.restore();
    };
    for (const MarkLook &mark : marksShown(index))
        paintMark(mark.status, mark.opacity);
    painter.setFont(theme.uiFont(14, QFont::DemiBold));
    painter.setPen(color);
    // The 2 extra points widen the box on the right only, so the left-aligned title does not move.
    painter.drawText(titleBox.adjusted(0, 0, 2, 0), Qt::AlignLeft | Qt::AlignVCenter,
        difficultyTitle(difficulty));
    painter.restore();
}

void DifficultyPicker::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    if (auto difficulty = segmentAt(event->position())) {
        m_pressed = indexOf(*difficulty);
        update();
    }
}

void DifficultyPicker::mouseReleaseEvent(QMouseEvent *event)
{
    // Cleared before the early return, so a release of another button also ends the press, and the
    // left release that follows chooses nothing.
    const std::optional<int> pressed = std::exchange(m_pressed, std::nullopt);
    update();
    if (event->button() != Qt::LeftButton || !pressed)
        return QWidget::mouseReleaseEvent(event);
    const auto difficulty = segmentAt(event->position());
    // Releasing over another segment, or outside them all, cancels the press.
    if (difficulty && indexOf(*difficulty) == *pressed)
        choose(*difficulty);
}

void DifficultyPicker::keyPressEvent(QKeyEvent *event)
{
    const int index = indexOf(m_selected);
    // The arrows stop at the ends instead of wrapping; there, as with other keys, the base class
    // gets the event and leaves it to the parent.
    if (event->key() == Qt::Key_Left && index > 0)
        choose(engine::Difficulty::allCases()[std::size_t(index - 1)]);
    else if (event->key() == Qt::Key_Right && index < 2)
        choose(engine::Difficulty::allCases()[std::size_t(index + 1)]);
    else
        QWidget::keyPressEvent(event);
}

} // namespace today
