#include "ui/kit/symbol_view.h"

#include "ui/kit/animation.h"
#include "ui/symbols.h"
#include "ui/theme_scope.h"

#include <QPainter>
#include <QPointer>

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

QSize SymbolView::sizeHint() const
{
    const int side = int(std::ceil(m_size * 1.25));
    return { side, side };
}

void SymbolView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QPointF centre = QRectF(rect()).center();
    painter.translate(centre);
    painter.scale(m_scale, m_scale);
    painter.translate(-centre);
    Symbols::paint(painter, QRectF(rect()), m_name, themeOf(this).palette.*m_role, m_size);
}

} // namespace ui
