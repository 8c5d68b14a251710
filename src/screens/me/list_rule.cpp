/*
 * Draws a theme-coloured hairline from the lead to the right edge, half a point thick and centred
 * in a widget one point high (0.25 to 0.75).
 */
#include "screens/me/list_rule.h"

#include "ui/hairline.h"
#include "ui/theme_scope.h"

#include <QPainter>

namespace me {

ListRule::ListRule(double lead, QWidget *parent)
    : QWidget(parent)
    , m_lead(lead)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ListRule::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    ui::fillHairline(
        painter, QRectF(m_lead, 0.25, width() - m_lead, 0.5), ui::themeOf(this).palette.hairline);
}

} // namespace me
