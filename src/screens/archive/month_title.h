#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QVariantAnimation;

namespace archive {

// The month's name and year (interface text, 20 points, semibold). A change rolls the new title
// in from below while the old one fades out upwards, like a counter going up.
class MonthTitle : public QWidget
{
    Q_OBJECT
public:
    explicit MonthTitle(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text, bool animated);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QString m_previous;
    double m_progress = 1; // 0 when a change starts, 1 at rest
    QPointer<QVariantAnimation> m_animation;
};

} // namespace archive
