/*
 * Pairs a painted strip of tabs with a stack of pages. The bar owns the selection: a click or a
 * call from code changes its index, its signal switches the page, and the view then emits its own
 * signal. Tabs and pages are matched by index alone, so they must be added together and in the
 * same order.
 */
#include "ui/kit/tab_view.h"

#include "ui/hairline.h"
#include "ui/symbols.h"
#include "ui/theme_scope.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {

namespace {

constexpr double tabWidth = 88;
constexpr double barHeight = 52;

} // namespace

TabBar::TabBar(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

// The first tab becomes current without currentChanged, so a listener has to read the starting
// index itself.
int TabBar::addTab(const QString &text, const QString &symbol)
{
    m_tabs.append({ text, symbol, 0 });
    if (m_current < 0)
        m_current = 0;
    updateGeometry();
    update();
    return int(m_tabs.size()) - 1;
}

// An index out of range or already current is ignored, so currentChanged means a real change.
void TabBar::setCurrentIndex(int index)
{
    if (index < 0 || index >= count() || index == m_current)
        return;
    m_current = index;
    update();
    Q_EMIT currentChanged(index);
}

void TabBar::setBadge(int index, int count)
{
    if (index < 0 || index >= this->count() || m_tabs[index].badge == count)
        return;
    m_tabs[index].badge = count;
    update();
}

QRectF TabBar::tabRect(int index) const
{
    // Centres the tabs: three in a width of 400 take 264, so they start at 68 and the second at
    // 156. In a bar too narrow for them, left is negative and both ends are cut off.
    const double left = (width() - tabWidth * count()) / 2;
    return { left + index * tabWidth, 0, tabWidth, barHeight };
}

int TabBar::tabAt(QPointF point) const
{
    // QRectF counts its edges as inside, so a point on the border of two tabs goes to the lower
    // index.
    for (int i = 0; i < count(); ++i)
        if (tabRect(i).contains(point))
            return i;
    return -1;
}

QSize TabBar::sizeHint() const
{
    // The extra point keeps the hairline at the bottom below the tab area; with no tabs, the width
    // of one is still asked for.
    return { int(tabWidth * std::max(1, count())), int(barHeight) + 1 };
}

void TabBar::mouseReleaseEvent(QMouseEvent *event)
{
    const int index = tabAt(event->position());
    if (index >= 0)
        setCurrentIndex(index);
}

void TabBar::paintEvent(QPaintEvent *)
{
    const Theme &theme = themeOf(this);
    const Palette &p = theme.palette;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), p.surface);
    fillHairline(painter, QRectF(0, height() - 0.5, width(), 0.5), p.hairline);
    const QFont label = theme.uiFont(11, QFont::Medium);
    for (int i = 0; i < count(); ++i) {
        const Tab &tab = m_tabs[i];
        const QRectF r = tabRect(i);
        const QColor color = i == m_current ? p.accent : p.inkSoft;
        Symbols::paint(
            painter, QRectF(r.left(), r.top() + 4, r.width(), 26), tab.symbol, color, 22);
        // Set again for each tab, because drawing a badge leaves its own font and pen in the
        // painter.
        painter.setFont(label);
        painter.setPen(color);
        painter.drawText(QRectF(r.left(), r.top() + 31, r.width(), 18), Qt::AlignCenter, tab.text);
        if (tab.badge <= 0)
            continue;
        const QString text = QString::number(tab.badge);
        const QFont badgeFont = theme.uiFont(11, QFont::DemiBold);
        // Text 6 wide gives 16, raised to 18, and the radius of 9 makes a circle; longer numbers
        // stretch it into a capsule.
        const double w = std::max(18.0, QFontMetricsF(badgeFont).horizontalAdvance(text) + 10);
        const QRectF badge(r.center().x() + 6, r.top() + 2, w, 18);
        painter.setPen(Qt::NoPen);
        painter.setBrush(p.error);
        painter.drawRoundedRect(badge, 9, 9);
        painter.setFont(badgeFont);
        painter.setPen(p.errorInk);
        painter.drawText(badge, Qt::AlignCenter, text);
    }
}

TabView::TabView(QWidget *parent)
    : QWidget(parent)
    , m_bar(new TabBar(this))
    , m_pages(new QStackedWidget(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(m_pages, 1);
    connect(m_bar, &TabBar::currentChanged, this, [this](int index) {
        // The page switches before the signal goes out, so listeners already find the new page
        // current.
        m_pages->setCurrentIndex(index);
        Q_EMIT currentChanged(index);
    });
}

int TabView::addTab(QWidget *page, const QString &text, const QString &symbol)
{
    // QStackedWidget makes its first page current by itself, which agrees with the bar selecting
    // its first tab.
    m_pages->addWidget(page);
    return m_bar->addTab(text, symbol);
}

int TabView::currentIndex() const
{
    return m_bar->currentIndex();
}

void TabView::setCurrentIndex(int index)
{
    m_bar->setCurrentIndex(index);
}

void TabView::setBadge(int index, int count)
{
    m_bar->setBadge(index, count);
}

QWidget *TabView::page(int index) const
{
    return m_pages->widget(index);
}

void TabView::setBarHidden(bool hidden)
{
    m_bar->setHidden(hidden);
}

bool TabView::isBarHidden() const
{
    // Asks for the explicit hidden flag, so a bar whose window is not shown yet does not count as
    // hidden.
    return m_bar->isHidden();
}

TabView *TabView::of(const QWidget *widget)
{
    // Starts at the parent: given a TabView, it finds the one around it, not itself. The nearest
    // one wins.
    for (QWidget *w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto *tabs = qobject_cast<TabView *>(w))
            return tabs;
    return nullptr;
}

} // namespace ui
