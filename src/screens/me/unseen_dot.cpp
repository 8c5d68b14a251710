/*
 * Paints a small round marker in the theme's accent colour and lets callers ask whether a tile
 * carries one; the theme is looked up at each paint, so no colour is stored.
 */
#include "screens/me/unseen_dot.h"

#include "ui/theme_scope.h"

#include <QPainter>

namespace me {

UnseenDot::UnseenDot(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("unseenDot"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(size, size);
}

bool UnseenDot::isOn(const QWidget *tile)
{
    // findChild searches all descendants, not just direct children.
    return tile->findChild<UnseenDot *>(QStringLiteral("unseenDot")) != nullptr;
}

void UnseenDot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ui::themeOf(this).palette.accent);
    painter.drawEllipse(QRectF(rect()));
}

} // namespace me
