/*
 * Picks one of several alternative widgets by comparing their size hints with the space at hand.
 * Adding a candidate and resizing both run the same choice over the whole list, which shows the
 * chosen one and hides the others.
 */
#include "ui/kit/fits.h"

#include <QResizeEvent>

namespace ui {

int firstFitting(const QList<QSize> &candidates, QSize available, Qt::Orientations orientations)
{
    for (int i = 0; i < candidates.size(); ++i) {
        const QSize size = candidates[i];
        // An axis left out of orientations counts as fitting. With Horizontal, widths 600 and 300
        // in 400 available give index 1, whatever the heights.
        const bool fitsWidth
            = !(orientations & Qt::Horizontal) || size.width() <= available.width();
        const bool fitsHeight
            = !(orientations & Qt::Vertical) || size.height() <= available.height();
        if (fitsWidth && fitsHeight)
            return i;
    }
    return int(candidates.size()) - 1;
}

Fits::Fits(Qt::Orientations orientations, QWidget *parent)
    : QWidget(parent)
    , m_orientations(orientations)
{ }

void Fits::addCandidate(QWidget *candidate)
{
    candidate->setParent(this);
    candidate->hide();
    m_candidates.append(candidate);
    choose();
}

QSize Fits::minimumSizeHint() const
{
    // The last candidate is the fallback, so the view can shrink to it.
    return m_candidates.isEmpty() ? QSize() : m_candidates.last()->minimumSizeHint();
}

QSize Fits::sizeHint() const
{
    // Asks for the first candidate's size, so a layout with enough room lets the preferred one
    // show.
    return m_candidates.isEmpty() ? QSize() : m_candidates.front()->sizeHint();
}

void Fits::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    choose();
}

void Fits::choose()
{
    QList<QSize> sizes;
    for (const QWidget *candidate : m_candidates)
        sizes.append(candidate->sizeHint());
    const int index = firstFitting(sizes, size(), m_orientations);
    for (int i = 0; i < m_candidates.size(); ++i) {
        // Hidden candidates get the geometry too, so one that is shown later already has its size.
        m_candidates[i]->setGeometry(rect());
        m_candidates[i]->setVisible(i == index);
    }
    m_chosen = index;
}

} // namespace ui
