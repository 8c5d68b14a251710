#include "screens/archive/month_pager.h"

#include "screens/archive/archive_rules.h"
#include "screens/archive/month_grid.h"
#include "screens/play/opacity.h"
#include "ui/kit/animation.h"
#include "ui/theme_scope.h"

#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace archive {

MonthPager::MonthPager(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void MonthPager::setGrid(MonthGrid *grid, int direction, bool animated)
{
    // A change still under way ends at once: only the newest two grids move.
    if (m_animation)
        m_animation->stop();
    finish();
    m_outgoing = m_grid;
    m_grid = grid;
    m_direction = direction;
    grid->setParent(this);
    if (m_outgoing)
        m_outgoing->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (!animated || !m_outgoing || ui::reduceMotionOf(this)) {
        finish();
        grid->show();
        return;
    }
    m_progress = 0;
    followHeight();
    place();
    grid->show();
    m_animation = ui::animate(this, monthSpring, [this](double t) {
        m_progress = t;
        followHeight();
        place();
    });
    connect(m_animation, &QAbstractAnimation::finished, this, &MonthPager::finish);
}

QSize MonthPager::sizeHint() const
{
    return QSize(7 * 44, m_grid ? m_grid->height() : 0);
}

namespace {

// The share of a change in which a taller month's extra rows fade; the height moves in the rest.
constexpr double rowFade = 0.4;

double clamped(double value)
{
    return std::clamp(value, 0.0, 1.0);
}

} // namespace

int MonthPager::heightDuring(int outgoing, int incoming, double progress)
{
    const double t = clamped(progress);
    // Shrinking waits for the leaving rows to fade; growing makes room before rows fade in.
    const double share
        = incoming < outgoing ? clamped((t - rowFade) / (1 - rowFade)) : clamped(t / (1 - rowFade));
    return int(std::lround(outgoing + (incoming - outgoing) * share));
}

double MonthPager::extraRowsOpacity(int outgoing, int incoming, double progress)
{
    const double t = clamped(progress);
    if (incoming < outgoing)
        return 1 - clamped(t / rowFade);
    if (incoming > outgoing)
        return clamped((t - (1 - rowFade)) / rowFade);
    return 1;
}

void MonthPager::followHeight()
{
    if (!m_grid)
        return;
    // The pager goes from the old month's height to the new one's with the slide, so a sixth
    // row leaves (or arrives) as the grids move instead of being cut off as the slide starts.
    setFixedHeight(m_outgoing ? heightDuring(m_outgoing->height(), m_grid->height(), m_progress)
                              : m_grid->height());
}

void MonthPager::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void MonthPager::place()
{
    const int w = width();
    const double t = m_progress;
    // The trailing edge is on the left in a right-to-left layout.
    const int direction = layoutDirection() == Qt::RightToLeft ? -m_direction : m_direction;
    if (m_grid) {
        m_grid->setGeometry(int(std::lround(direction * w * (1 - t))), 0, w, m_grid->height());
        screens::play::setOpacity(m_grid, t);
    }
    if (m_outgoing) {
        m_outgoing->setGeometry(int(std::lround(-direction * w * t)), 0, w, m_outgoing->height());
        screens::play::setOpacity(m_outgoing, 1 - t);
    }
    placeExtraRows();
}

void MonthPager::placeExtraRows()
{
    if (!m_grid)
        return;
    if (!m_outgoing || m_outgoing->rows() == m_grid->rows()) {
        m_grid->setRowsOpacity(0, 1);
        return;
    }
    MonthGrid *taller = m_outgoing->rows() > m_grid->rows() ? m_outgoing.data() : m_grid.data();
    taller->setRowsOpacity(std::min(m_outgoing->rows(), m_grid->rows()),
        extraRowsOpacity(m_outgoing->height(), m_grid->height(), m_progress));
}

void MonthPager::finish()
{
    m_progress = 1;
    if (m_outgoing) {
        m_outgoing->hide();
        m_outgoing->deleteLater();
    }
    m_outgoing = nullptr;
    followHeight();
    place();
}

} // namespace archive
