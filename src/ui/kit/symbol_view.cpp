/*
 * Paints one symbol with a scale and an opacity that two independent animations drive. Bouncing
 * changes the scale, showing and hiding change the presence, and painting multiplies both into one
 * transform. The widget stays visible through a hiding transition and is really hidden only at its
 * last step.
 */
#include "ui/kit/symbol_view.h"

#include "ui/kit/animation.h"
#include "ui/symbols.h"
#include "ui/theme_scope.h"

#include <QPainter>
#include <QPointer>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace ui {

SymbolView::SymbolView(const QString &name, double size, QColor Palette::*role, QWidget *parent)
    : QWidget(parent)
    , m_name(name)
    , m_size(size)
    , m_role(role)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SymbolView::setName(const QString &name)
{
    m_name = name;
    update();
}

void SymbolView::setRole(QColor Palette::*role)
{
    m_role = role;
    update();
}

void SymbolView::bounce()
{
    if (reduceMotionOf(this))
        return;
    QPointer<SymbolView> self(this);
    animate(this, Spring { 0.3, 0.45 }, [self](double progress) {
        if (!self)
            return;
        // Up to 1.2 and back: a spring pulse around rest.
        self->m_scale = 1 + 0.2 * std::sin(std::clamp(progress, 0.0, 1.0) * 3.14159265);
        self->update();
    });
}

void SymbolView::setShown(bool shown)
{
    // The request alone is not enough: after a plain hide() m_shown is still true, and
    // setShown(true) must go on to show the widget.
    if (shown == m_shown && (m_transition || isHidden() != shown))
        return; // there already, or on its way
    m_shown = shown;
    if (m_transition)
        m_transition->stop();
    if (!parentWidget() || !parentWidget()->isVisible()) {
        m_presence = 1;
        setVisible(shown);
        update();
        return;
    }
    // A hidden symbol starts from 0 although its presence rests at 1. Turned around at 0.4, it
    // runs from 0.4 to 1 and is at 0.7 at half progress.
    const double from = isHidden() ? 0 : m_presence;
    const double to = shown ? 1 : 0;
    m_presence = from;
    // Under reduce motion it keeps its size and only fades.
    m_grows = !reduceMotionOf(this);
    show();
    m_transition = animate(this, Ease::easeOut(0.2), [this, from, to](double progress) {
        m_presence = from + (to - from) * std::clamp(progress, 0.0, 1.0);
        update();
        if (progress >= 1 && !m_shown) {
            hide();
            // Back to full, so that a later plain show() does not paint an invisible symbol.
            m_presence = 1;
        }
    });
}

QSize SymbolView::sizeHint() const
{
    // Leaves room for the bounce: size 20 gives a side of 25, and the peak of 1.2 needs 24.
    const int side = int(std::ceil(m_size * 1.25));
    return { side, side };
}

void SymbolView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setOpacity(m_presence);
    // A shown symbol grows from a hundredth of its size (under reduce motion it only fades).
    const double scale = m_scale * (m_grows ? 0.01 + 0.99 * m_presence : 1.0);
    const QPointF centre = QRectF(rect()).center();
    // Moves the origin to the centre and back, so that scaling leaves the centre in place.
    painter.translate(centre);
    painter.scale(scale, scale);
    painter.translate(-centre);
    Symbols::paint(painter, QRectF(rect()), m_name, themeOf(this).palette.*m_role, m_size);
}

} // namespace ui
