/*
 * Paints the controls of the pad and runs their animations. PadControl owns the frame clock, the
 * hover wash, the opacity and paintEvent(), which calls the subclass's drawContent() and lays the
 * wash over the result. A state change sets a motion going and calls settle() to repaint and start
 * the clock; each paint then reports whether anything still moves, so the ticking ends by itself.
 * A subclass with a motion of its own must include it in isMoving(), or its animation stalls as
 * soon as nothing else moves.
 */
#include "screens/play/pad_controls.h"

#include "screens/play/board_geometry.h"

#include "ui/color.h"
#include "ui/digit_face.h"
#include "ui/pixel_font.h"
#include "ui/press_style.h"
#include "ui/symbols.h"
#include "ui/theme_scope.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace screens::play {

namespace {

const ui::Curve washEase = ui::Ease::easeOut(0.12);
const ui::Curve swapEase = ui::Ease::easeInOut(0.22);

QColor faded(QColor color, double opacity)
{
    // Multiplies the alpha instead of replacing it, so a translucent colour keeps its share: 0.5
    // faded by 0.5 gives 0.25.
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

// The old symbol shrinks away as the new one grows in (progress 0 … 1).
void drawSwappedSymbol(QPainter &painter, const QRectF &rect, const QString &oldName,
    const QString &name, double progress, const QColor &color, double size)
{
    const auto draw = [&](const QString &symbol, double opacity, double scale) {
        if (symbol.isEmpty() || opacity <= 0)
            return;
        painter.save();
        // Multiplied in, because the painter already carries the opacity of the whole control.
        painter.setOpacity(painter.opacity() * opacity);
        painter.translate(rect.center());
        painter.scale(scale, scale);
        painter.translate(-rect.center());
        ui::Symbols::paint(painter, rect, symbol, color, size);
        painter.restore();
    };
    // Equal names skip the cross-fade, which would make an unchanged symbol dip and shrink for no
    // change.
    if (progress >= 1 || oldName == name) {
        ui::Symbols::paint(painter, rect, name, color, size);
        return;
    }
    // Halfway through, both symbols are at opacity 0.5 and scale 0.875.
    draw(oldName, 1 - progress, 1 - 0.25 * progress);
    draw(name, progress, 0.75 + 0.25 * progress);
}

void drawKeyFrame(QPainter &painter, const QRectF &rect, const ui::Theme &theme,
    const QColor &border, double borderWidth)
{
    const double radius = padCornerRadius(theme.style);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme.palette.surface);
    painter.drawPath(continuousRect(rect, radius));
    painter.setPen(QPen(border, borderWidth));
    painter.setBrush(Qt::NoBrush);
    // The outline's radius is smaller by half the border, 0.75 for a border of 1.5, so that its
    // curve follows the fill's; it is held at 0 for corners that are nearly square.
    painter.drawPath(continuousRect(
        strokeInside(rect, borderWidth), std::max(0.0, radius - borderWidth / 2)));
}

} // namespace

PadControl::PadControl(double pressScale, QWidget *parent)
    : QAbstractButton(parent)
    , m_clock(new FrameClock(this))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus); // keys belong to the play screen, not to the pad
    ui::applyPressStyle(this, ui::PressStyle::press(pressScale));
}

double PadControl::washAmount() const
{
    return isEnabled() ? m_wash.value(m_clock->now()) : 0;
}

QPainterPath PadControl::shape(const QRectF &rect, const ui::Theme &theme) const
{
    return continuousRect(rect, padCornerRadius(theme.style));
}

bool PadControl::isMoving(double now) const
{
    return m_wash.isMoving(now) || m_opacity.isMoving(now);
}

void PadControl::setOpacity(double opacity, bool animated)
{
    // jump() makes both ends of the motion equal, so it also ends a fade under way.
    if (animated)
        m_opacity.moveTo(opacity, ui::Ease::easeOut(0.25), now());
    else
        m_opacity.jump(opacity);
    settle(now());
}

void PadControl::settle(double now)
{
    // Needed even when nothing moves: after a jump the clock stays off, and this is the only
    // repaint.
    update();
    m_clock->keepRunning(isMoving(now));
}

void PadControl::paintEvent(QPaintEvent *)
{
    const ui::Theme &theme = ui::themeOf(this);
    // One reading of the clock serves the whole paint, so the drawing and the check at the end
    // speak of the same moment. That is why the wash is worked out below from this time and not
    // through washAmount(), which reads the clock again.
    const double time = now();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setOpacity(m_opacity.value(time));
    const QRectF bounds(rect());
    drawContent(painter, bounds, theme, time);
    const double wash = isEnabled() ? m_wash.value(time) : 0;
    // The wash takes the outline from shape(), so a control that is not shaped like a pad key has
    // to override it, as AutoNotesButton does.
    if (wash > 0)
        painter.fillPath(shape(bounds, theme), faded(theme.palette.ink, 0.06 * wash));
    // Comes after the drawing and uses its time, so the timer stops only once a frame without
    // motion has been painted.
    m_clock->keepRunning(isMoving(time));
}

void PadControl::setHovering(bool hovering)
{
    m_hovering = hovering;
    // When the pointer leaves midway, the wash turns back from where it stands, since moveTo()
    // sets off from the current value.
    m_wash.moveTo(hovering ? 1 : 0, washEase, now());
    settle(now());
}

void PadControl::enterEvent(QEnterEvent *event)
{
    setHovering(true);
    QAbstractButton::enterEvent(event);
}

void PadControl::leaveEvent(QEvent *event)
{
    setHovering(false);
    QAbstractButton::leaveEvent(event);
}

void PadControl::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange) {
        // A control that cannot act does not invite a click.
        setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
    QAbstractButton::changeEvent(event);
}

ToolButton::ToolButton(QWidget *parent)
    : PadControl(0.9, parent)
{
    setCheckable(true);
}

void ToolButton::setFace(const ToolFace &face, bool animated)
{
    if (face == m_face)
        return;
    // The first face has no symbol to swap from and appears at once. The old name must be saved
    // before m_face is overwritten below.
    if (face.symbol != m_face.symbol && animated && !m_face.symbol.isEmpty()) {
        m_oldSymbol = m_face.symbol;
        // Back to 0 first, as moveTo() ignores a target the motion already has.
        m_swap.jump(0);
        m_swap.moveTo(1, swapEase, now());
    }
    m_face = face;
    setText(face.title);
    setAccessibleName(face.title);
    setChecked(face.isOn);
    settle(now());
}

bool ToolButton::isMoving(double now) const
{
    return PadControl::isMoving(now) || m_swap.isMoving(now);
}

void ToolButton::drawContent(
    QPainter &painter, const QRectF &rect, const ui::Theme &theme, double now)
{
    const ui::Palette &p = theme.palette;
    // m_face.enabled only dims the ink here; it is separate from the widget's own isEnabled(),
    // which overrides the colour below.
    QColor color = m_face.isOn ? p.accent : faded(p.ink, m_face.enabled ? 0.9 : 0.35);
    if (!isEnabled()) // the whole pad is off: every tool looks like one that cannot act
        color = faded(p.ink, inkOpacity());
    const QFont font = theme.uiFont(12, QFont::Medium);
    const double titleHeight = QFontMetricsF(font).height();
    // Centres the symbol (26), the gap (5) and the title as one block. A title 15 high makes a
    // block of 46, which starts 23 above the centre, with the title 31 below the top.
    const double top = rect.center().y() - (26 + 5 + titleHeight) / 2;
    const QRectF symbol(rect.left(), top, rect.width(), 26);
    drawSwappedSymbol(painter, symbol, m_oldSymbol, m_face.symbol, m_swap.value(now), color, 22);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QRectF(rect.left(), top + 31, rect.width(), titleHeight), Qt::AlignCenter,
        m_face.title);
}

NumberKey::NumberKey(int digit, QWidget *parent)
    : PadControl(0.94, parent)
{
    m_face.digit = digit;
    setText(QString::number(digit));
    setAccessibleName(QString::number(digit));
}

std::optional<QString> NumberKey::countText() const
{
    if (m_face.isConcealed)
        return std::nullopt;
    return keyCountText(m_face.placed, m_face.countMode, m_face.isPencil);
}

void NumberKey::setFace(const KeyFace &face, bool animated)
{
    // The old face is needed to choose the curve, while countText() reads m_face and so needs the
    // new one in place.
    const KeyFace before = m_face;
    m_face = face;
    const double time = now();
    const bool pencilChanged = before.isPencil != face.isPencil;
    // A change of mode springs; a change of what the keys count eases.
    const ui::Curve curve = pencilChanged ? ui::Curve(ui::Spring { 0.28, 0.84 })
                                          : ui::Curve(ui::Ease::easeOut(0.2));
    // The motions that are eased share one curve and one start time, so size, height and count
    // change in step.
    const auto move = [&](Motion &motion, double target, bool eased) {
        eased ? motion.moveTo(target, curve, time) : motion.jump(target);
    };
    // Under reduced motion the digit takes its new size and place at once; the count still fades.
    const bool moves = animated && !ui::reduceMotionOf(this);
    move(m_pencil, face.isPencil ? 1 : 0, moves);
    move(m_raise, isKeyDigitRaised(face.countMode, face.isPencil) ? 1 : 0, moves);
    const std::optional<QString> count = countText();
    // When the count goes away its last text is kept, so that there is something to draw while it
    // fades out.
    if (count)
        m_lastCount = *count;
    move(m_count, count ? 1 : 0, animated);
    setAccessibleDescription(face.isConcealed
            ? QString()
            : keyAccessibleHint(face.placed, face.countMode, face.isPencil));
    // Goes last because it ends in settle(), which repaints and starts the clock for the motions
    // set above as well.
    setOpacity(face.isFinished ? 0.28 : 1, animated);
}

bool NumberKey::isMoving(double now) const
{
    return PadControl::isMoving(now) || m_pencil.isMoving(now) || m_raise.isMoving(now)
        || m_count.isMoving(now);
}

void NumberKey::drawContent(
    QPainter &painter, const QRectF &rect, const ui::Theme &theme, double now)
{
    const ui::Palette &p = theme.palette;
    if (m_face.isFocus && isEnabled())
        drawKeyFrame(painter, rect, theme, p.accent, 1.5);
    else
        drawKeyFrame(painter, rect, theme, p.hairline, padHairline(theme.style));

    // A spring may overshoot its target. The colour mix is held to 0–1, while the raise and the
    // scale below use the raw values and so show the bounce.
    const double pencil = std::clamp(m_pencil.value(now), 0.0, 1.0);
    const QColor ink = faded(ui::mix(p.ink, p.noteInk, pencil), inkOpacity());
    const QPointF centre = rect.center() - QPointF(0, 5 * m_raise.value(now));
    const QString digit = QString::number(m_face.digit);
    if (theme.isPixel()) {
        // Pixel digits do not scale smoothly: they switch between two whole pixel sizes at the
        // midpoint of the motion.
        const double pixel = m_pencil.value(now) > 0.5 ? 2 : 3;
        // Steps back by half of a glyph 5 wide and 7 high, which is 7.5 and 10.5 at pixel size 3.
        // Rounding keeps the blocks on whole coordinates.
        const QPointF origin(std::round(centre.x() - 2.5 * pixel), std::round(centre.y() - 3.5 * pixel));
        ui::PixelFont::draw(painter, digit, origin, pixel, ink);
    } else {
        const QFont font = ui::DigitFace::key(theme.style, 27);
        const QFontMetricsF metrics(font);
        // In full pencil mode the digit shrinks to 0.68 of its size. The painter is scaled, not
        // the font, so the metrics above hold throughout the motion.
        const double scale = 1 - 0.32 * m_pencil.value(now);
        painter.save();
        painter.translate(centre);
        painter.scale(scale, scale);
        painter.setFont(font);
        painter.setPen(ink);
        // drawText() takes the left end of the baseline, so half the cap height below the centre
        // puts the middle of the digit on it.
        painter.drawText(QPointF(-metrics.horizontalAdvance(digit) / 2, metrics.capHeight() / 2),
            digit);
        painter.restore();
    }

    const double count = m_count.value(now);
    // Draws m_lastCount and not countText(), which is already absent while the count fades out.
    if (count > 0 && !m_lastCount.isEmpty()) {
        const QFont font = theme.clockFont(10, QFont::Medium);
        const double height = QFontMetricsF(font).height();
        painter.setFont(font);
        painter.setPen(faded(p.inkSoft, std::clamp(count, 0.0, 1.0) * inkOpacity()));
        painter.drawText(QRectF(rect.left(), rect.bottom() - 5 - height, rect.width(), height),
            Qt::AlignCenter, m_lastCount);
    }
}

EraseKey::EraseKey(QWidget *parent)
    : PadControl(0.94, parent)
{
    setAccessibleName(QStringLiteral("Erase"));
}

void EraseKey::drawContent(QPainter &painter, const QRectF &rect, const ui::Theme &theme, double)
{
    drawKeyFrame(painter, rect, theme, theme.palette.hairline, padHairline(theme.style));
    ui::Symbols::paint(painter, rect, u"delete.left", faded(theme.palette.ink, inkOpacity()), 22);
}

AutoNotesButton::AutoNotesButton(QWidget *parent)
    : PadControl(0.96, parent)
{
    setCheckable(true);
    setText(QStringLiteral("Auto notes"));
    setAccessibleName(QStringLiteral("Auto notes"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void AutoNotesButton::setOn(bool on, bool animated)
{
    // Setting the same state again leaves a swap under way alone.
    if (on == m_on)
        return;
    m_on = on;
    setChecked(on);
    setAccessibleDescription(on ? QStringLiteral("On") : QStringLiteral("Off"));
    if (animated) {
        m_swap.jump(0);
        m_swap.moveTo(1, swapEase, now());
    }
    settle(now());
}

QSize AutoNotesButton::sizeHint() const
{
    const QFontMetricsF metrics(ui::themeOf(this).uiFont(14, QFont::Medium));
    // Margin, symbol, gap, title and margin, in the order drawContent() places them; the two must
    // change together or the title is cut. A title 70 wide gives 118.
    const double width = 12 + 18 + 6 + metrics.horizontalAdvance(text()) + 12;
    // The taller of symbol and title counts: with a title 17 high, the symbol's 18 makes the
    // button 30 high.
    const double height = 6 + std::max(18.0, metrics.height()) + 6;
    return { int(std::ceil(width)), int(std::ceil(height)) };
}

QPainterPath AutoNotesButton::shape(const QRectF &rect, const ui::Theme &) const
{
    QPainterPath path;
    // A radius of half the height rounds the ends fully, into a capsule.
    path.addRoundedRect(rect, rect.height() / 2, rect.height() / 2);
    return path;
}

bool AutoNotesButton::isMoving(double now) const
{
    return PadControl::isMoving(now) || m_swap.isMoving(now);
}

void AutoNotesButton::drawContent(
    QPainter &painter, const QRectF &rect, const ui::Theme &theme, double now)
{
    const ui::Palette &p = theme.palette;
    const QRectF symbol(rect.left() + 12, rect.center().y() - 9, 18, 18);
    const QString name = m_on ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle");
    // There are only two symbols, so the old one follows from m_on and need not be remembered as
    // in ToolButton.
    const QString old = m_on ? QStringLiteral("circle") : QStringLiteral("checkmark.circle.fill");
    drawSwappedSymbol(painter, symbol, old, name, m_swap.value(now),
        faded(m_on && isEnabled() ? p.accent : p.inkFaint, inkOpacity()), 15);
    painter.setFont(theme.uiFont(14, QFont::Medium));
    painter.setPen(faded(p.inkSoft, inkOpacity()));
    // The title's box runs to the right edge, over the margin, which leaves slack beside the text.
    painter.drawText(QRectF(symbol.right() + 6, rect.top(), rect.right() - symbol.right() - 6, rect.height()),
        Qt::AlignLeft | Qt::AlignVCenter, text());
}

} // namespace screens::play
