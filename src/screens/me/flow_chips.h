#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <functional>

namespace ui {
class PressButton;
struct Theme;
} // namespace ui

namespace me {

// Where the chips go at a width: all on one line at their natural widths when they fit, else in
// a grid of adaptive columns (each at least 110 points, 8 apart, 8 between rows) with every chip
// centred in its cell and never wider than it.
struct ChipsLayout
{
    bool oneRow = true;
    int columns = 0; // of the grid; the chip count on one line
    QList<QRectF> frames; // one per chip, in order
    double height = 0;
};

// The grid's column count at a width: as many 110-point columns with 8 points between them as
// fit, and at least one.
int adaptiveColumns(double width);
ChipsLayout layoutChips(const QList<QSizeF> &chipSizes, double width);

// A single choice among named options shown as capsule chips; the selected one is filled in the
// accent. The caller keeps the selection: a tapped chip calls choose with its id (again for the
// chip already selected), and the caller hands the new selection back.
class FlowChips : public QWidget
{
    Q_OBJECT
public:
    struct Item
    {
        QString id;
        QString name; // shown as it stands
        bool operator==(const Item &) const = default;
    };

    FlowChips(QList<Item> items, QString selected, std::function<void(const QString &)> choose,
        QWidget *parent = nullptr);

    void setItems(QList<Item> items);
    void setSelected(const QString &selected);
    QString selected() const { return m_selected; }
    QList<ui::PressButton *> chips() const { return m_chips; }
    // The natural size of a chip of this name: its text padded 14 across and 8 above and below.
    static QSizeF chipSize(const QString &name, const ui::Theme &theme);
    ChipsLayout layoutAt(double width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void place();

    QList<Item> m_items;
    QString m_selected;
    std::function<void(const QString &)> m_choose;
    QList<ui::PressButton *> m_chips;
};

} // namespace me
