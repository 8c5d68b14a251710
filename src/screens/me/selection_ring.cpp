#include "screens/me/selection_ring.h"

#include "screens/play/keyed_animation.h"
#include "ui/theme_scope.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace me {

namespace {

using screens::play::animateKeyed;

constexpr double rollDistance = 7; // points a number travels as the next rolls up over it
constexpr double smallest = 0.5; // of its size, a badge grows in from and shrinks away to

} // namespace

SelectionCell::SelectionCell(const ui::PressStyle &style, QWidget *parent)
    : ui::ChoiceButton(style, parent)
{ }

double SelectionCell::level() const
{
    return std::clamp(m_level, 0.0, 1.0);
}

void SelectionCell::setSelected(bool selected, const std::optional<ui::Curve> &curve)
{
    // The same state again leaves a run under way alone: it already heads there.
    if (selected == isChecked())
        return;
    setChecked(selected);
    animateKeyed(
        this, "selectionLevel", m_level, selected ? 1 : 0, curve, [](QWidget *cell, double level) {
            static_cast<SelectionCell *>(cell)->m_level = level;
            cell->update();
        });
}

ShowcaseBadge::ShowcaseBadge(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(side, side);
    hide();
}

void ShowcaseBadge::setPlace(int place, const std::optional<ui::Curve> &curve)
{
    if (place == m_place)
        return;
    const int before = m_place;
    m_place = place;
    const auto presence = [](QWidget *badge, double value) {
        static_cast<ShowcaseBadge *>(badge)->m_presence = value;
        badge->update();
    };
    if (place > 0 && before > 0) {
        // The roll starts from where it is drawn before the spring's first step, so the new
        // number never shows alone ahead of it. Turned back midway it runs back from there;
        // sent elsewhere, the number most in view rolls out.
        const double roll = std::clamp(m_roll, 0.0, 1.0);
        const bool rolling = m_previous > 0 && roll < 1;
        double from = 0;
        if (rolling && place == m_previous) {
            from = 1 - roll;
            m_previous = m_shown;
        } else if (!rolling || roll >= 0.5) {
            m_previous = m_shown;
        }
        m_shown = place;
        m_roll = from;
        animateKeyed(
            this, "badgeRoll", from, 1, curve,
            [](QWidget *badge, double value) {
                static_cast<ShowcaseBadge *>(badge)->m_roll = value;
                badge->update();
            },
            [this] { m_previous = 0; });
        return;
    }
    if (place > 0) {
        screens::play::stopKeyed(this, "badgeRoll");
        m_roll = 1;
        m_previous = 0;
        m_shown = place;
        show();
        raise();
        animateKeyed(this, "badgePresence", m_presence, 1, curve, presence);
        return;
    }
    animateKeyed(this, "badgePresence", m_presence, 0, curve, presence, [this] {
        if (m_place == 0)
            hide();
    });
}

void ShowcaseBadge::paintEvent(QPaintEvent *)
{
    const double presence = std::clamp(m_presence, 0.0, 1.0);
    if (presence <= 0 || m_shown == 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(presence);
    const QRectF bounds(rect());
    const double scale = smallest + (1 - smallest) * m_presence;
    painter.translate(bounds.center());
    painter.scale(scale, scale);
    painter.translate(-bounds.center());
    QPainterPath disc;
    disc.addEllipse(bounds);
    painter.fillPath(disc, ui::themeOf(this).palette.accent);
    painter.setClipPath(disc);
    for (const Face &face : faces())
        drawFace(painter, face);
}

QList<ShowcaseBadge::Face> ShowcaseBadge::faces() const
{
    if (m_shown == 0)
        return {};
    const double roll = std::clamp(m_roll, 0.0, 1.0);
    if (m_previous > 0 && roll < 1)
        return { { m_previous, 1 - roll, -rollDistance * roll },
            { m_shown, roll, rollDistance * (1 - roll) } };
    return { { m_shown, 1, 0 } };
}

void ShowcaseBadge::drawFace(QPainter &painter, const Face &face) const
{
    painter.save();
    painter.setOpacity(painter.opacity() * face.opacity);
    // The system font at a fixed size: the badge does not grow with the theme's text.
    QFont font = this->font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(ui::themeOf(this).palette.accentInk);
    painter.drawText(
        QRectF(rect()).translated(0, face.offset), Qt::AlignCenter, QString::number(face.number));
    painter.restore();
}

} // namespace me
