/*
 * Shows named options as tappable capsule chips and reports taps to the caller. Natural chip sizes
 * are measured in the theme's font, layoutChips turns them and a width into frames, and place
 * hands those frames to the buttons. heightForWidth and sizeHint run the same layout, so the size
 * reported to the parent agrees with where the chips go. New items rebuild the buttons, while a
 * new selection only rechecks the existing ones. A tap goes out through m_choose and shows as
 * selected once setSelected brings it back.
 */
#include "screens/me/flow_chips.h"

#include "core/haptics.h"
#include "screens/me/themed_part.h"
#include "ui/kit/press_button.h"
#include "ui/theme_scope.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace me {

namespace {

constexpr double spacing = 8;
constexpr double minimumColumn = 110;

QFont chipFont(const ui::Theme &theme)
{
    return theme.uiFont(14, QFont::DemiBold);
}

} // namespace

// There is one gap fewer than columns, so a gap is added to the width before dividing by column
// plus gap. At 346 points, 354 / 118 gives 3 columns (3 * 110 + 2 * 8 = 346); at 345 it gives 2.
// The minimum of 1 also keeps layoutChips from dividing by zero.
int adaptiveColumns(double width)
{
    return std::max(1, int(std::floor((width + spacing) / (minimumColumn + spacing))));
}

ChipsLayout layoutChips(const QList<QSizeF> &chipSizes, double width)
{
    ChipsLayout layout;
    if (chipSizes.isEmpty())
        return layout;
    // Starts one gap below zero because the loop adds a gap for each chip: widths of 60 and 70
    // give -8 + 68 + 78 = 138.
    double rowWidth = -spacing;
    double rowHeight = 0;
    for (const QSizeF &size : chipSizes) {
        rowWidth += size.width() + spacing;
        rowHeight = std::max(rowHeight, size.height());
    }
    if (rowWidth <= width) {
        layout.columns = int(chipSizes.size());
        double x = 0;
        for (const QSizeF &size : chipSizes) {
            layout.frames.append(QRectF(QPointF(x, (rowHeight - size.height()) / 2), size));
            x += size.width() + spacing;
        }
        layout.height = rowHeight;
        return layout;
    }
    layout.oneRow = false;
    layout.columns = adaptiveColumns(width);
    // The gaps come off first and the columns share the rest: at 300 points two columns get (300 -
    // 8) / 2 = 146 each. A chip 100 wide in the second one starts at 154 + 23 = 177.
    const double cell = (width - spacing * (layout.columns - 1)) / layout.columns;
    double top = 0;
    for (qsizetype first = 0; first < chipSizes.size(); first += layout.columns) {
        const qsizetype last = std::min(chipSizes.size(), first + layout.columns);
        double height = 0;
        for (qsizetype i = first; i < last; ++i)
            height = std::max(height, chipSizes[i].height());
        for (qsizetype i = first; i < last; ++i) {
            const double w = std::min(cell, chipSizes[i].width());
            const double left = double(i - first) * (cell + spacing) + (cell - w) / 2;
            layout.frames.append(
                QRectF(left, top + (height - chipSizes[i].height()) / 2, w, chipSizes[i].height()));
        }
        top += height + spacing;
    }
    // The loop leaves a gap below the last row too, which is not part of the height.
    layout.height = top - spacing;
    return layout;
}

FlowChips::FlowChips(QList<Item> items, QString selected,
    std::function<void(const QString &)> choose, QWidget *parent)
    : QWidget(parent)
    , m_items(std::move(items))
    , m_selected(std::move(selected))
    , m_choose(std::move(choose))
{
    setAttribute(Qt::WA_TranslucentBackground);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    rebuild();
}

void FlowChips::setItems(QList<Item> items)
{
    if (items == m_items)
        return;
    m_items = std::move(items);
    rebuild();
}

// Does not call m_choose, so the caller can answer a tap with it without a loop. An id that
// matches no chip leaves them all unchecked.
void FlowChips::setSelected(const QString &selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    for (ui::PressButton *chip : std::as_const(m_chips)) {
        chip->setChecked(chip->objectName() == QStringLiteral("chip.") + m_selected);
        chip->update();
    }
}

QSizeF FlowChips::chipSize(const QString &name, const ui::Theme &theme)
{
    // Rounded up, so that a fraction of a point lost in the width does not elide the name: an
    // advance of 40.3 gives 41 + 28 = 69.
    const QFontMetricsF metrics(chipFont(theme));
    return QSizeF(
        std::ceil(metrics.horizontalAdvance(name)) + 28, std::ceil(metrics.height()) + 16);
}

ChipsLayout FlowChips::layoutAt(double width) const
{
    const ui::Theme &theme = ui::themeOf(this);
    QList<QSizeF> sizes;
    for (const Item &item : m_items)
        sizes.append(chipSize(item.name, theme));
    return layoutChips(sizes, width);
}

int FlowChips::heightForWidth(int width) const
{
    return int(std::ceil(layoutAt(width).height));
}

QSize FlowChips::sizeHint() const
{
    // A width this large keeps the chips on one line, where the last frame's right edge is the
    // natural width.
    const ChipsLayout row = layoutAt(1e6);
    const double width = row.frames.isEmpty() ? 0 : row.frames.last().right();
    return QSize(int(std::ceil(width)), int(std::ceil(row.height)));
}

QSize FlowChips::minimumSizeHint() const
{
    return QSize(int(minimumColumn), 0);
}

bool FlowChips::event(QEvent *event)
{
    // The chip sizes depend on the font, so both the hints given to the parent layout and the
    // chips' own places are renewed.
    if (changesMeasure(event)) {
        updateGeometry();
        place();
    }
    return QWidget::event(event);
}

void FlowChips::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void FlowChips::rebuild()
{
    qDeleteAll(m_chips);
    m_chips.clear();
    for (const Item &item : std::as_const(m_items)) {
        auto *chip = new ui::PressButton(ui::PressStyle::press(0.95), this);
        chip->setObjectName(QStringLiteral("chip.") + item.id);
        chip->setCheckable(true);
        chip->setChecked(item.id == m_selected);
        chip->setAccessibleName(item.name);
        chip->setPainter([chip, name = item.name](
                             QPainter &painter, const QRectF &rect, const ui::Theme &theme) {
            const bool on = chip->isChecked();
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(on ? theme.palette.accent : theme.palette.surfaceHigh);
            painter.drawRoundedRect(rect, rect.height() / 2, rect.height() / 2);
            painter.setFont(chipFont(theme));
            painter.setPen(on ? theme.palette.accentInk : theme.palette.ink);
            const QRectF text = rect.adjusted(14, 0, -14, 0);
            painter.drawText(text, Qt::AlignCenter,
                QFontMetricsF(painter.font()).elidedText(name, Qt::ElideRight, text.width()));
        });
        // The caller owns the selection: a tap only reports the chip.
        connect(chip, &QAbstractButton::clicked, this, [this, chip, id = item.id] {
            // A checkable button has already toggled itself when clicked arrives; this puts back
            // the state the caller's selection calls for.
            chip->setChecked(id == m_selected);
            core::Haptics::shared().play(core::Haptics::Event::tick);
            if (m_choose)
                m_choose(id);
        });
        m_chips.append(chip);
        chip->show();
    }
    updateGeometry();
    place();
}

void FlowChips::place()
{
    const ChipsLayout layout = layoutAt(width());
    // Rounds outwards to whole coordinates, so a button is never smaller than its frame.
    for (qsizetype i = 0; i < m_chips.size() && i < layout.frames.size(); ++i)
        m_chips[i]->setGeometry(layout.frames[i].toAlignedRect());
}

} // namespace me
