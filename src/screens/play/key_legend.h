#pragma once

#include "ui/theme.h"

#include <QList>
#include <QString>
#include <QWidget>

namespace screens::play {

// The keyboard shortcuts of the play screen as a two-column grid: each key in an outlined badge,
// its action beside it. Takes nothing but the theme.
class KeyLegend : public QWidget
{
    Q_OBJECT
public:
    struct Row
    {
        QString key;
        QString action;
    };
    // The seven rows, in order.
    static const QList<Row> &rows();

    explicit KeyLegend(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Metrics
    {
        QFont keyFont;
        QFont actionFont;
        double keyColumn = 0; // widest badge
        double badgeHeight = 0;
        double rowHeight = 0;
        double width = 0;
        double height = 0;
    };
    static Metrics metrics(const ui::Theme &theme);
};

} // namespace screens::play
