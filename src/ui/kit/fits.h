#pragma once

#include <QList>
#include <QSize>
#include <QWidget>

namespace ui {

// The first of the candidate sizes that fits within available along the given orientations;
// the last candidate when none fits; −1 for no candidates.
int firstFitting(const QList<QSize> &candidates, QSize available, Qt::Orientations orientations);

// Shows the first of its candidate views whose preferred size fits the space it gets (like a
// compact and a regular layout of one screen), re-choosing as it resizes.
class Fits : public QWidget
{
    Q_OBJECT
public:
    explicit Fits(Qt::Orientations orientations = Qt::Horizontal, QWidget *parent = nullptr);

    // Candidates in order of preference; the view takes ownership.
    void addCandidate(QWidget *candidate);
    int chosen() const { return m_chosen; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void choose();

    Qt::Orientations m_orientations;
    QList<QWidget *> m_candidates;
    int m_chosen = -1;
};

} // namespace ui
