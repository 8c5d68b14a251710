/*
 * Shows a root page and one framed page per route above it, with the stacked widget's index equal
 * to the page's level. A new path is compared with the current one from the front; pages past the
 * common part are dropped and the missing ones built. The bar's back button and the back shortcut
 * shorten the path the same way and report it, while a path set from outside is applied without a
 * signal.
 */
#include "ui/kit/navigation_stack.h"

#include "ui/hairline.h"
#include "ui/kit/press_button.h"
#include "ui/symbols.h"
#include "ui/theme_scope.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QPainter>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace ui {

NavigationBar::NavigationBar(QWidget *parent)
    : QWidget(parent)
    , m_back(new PressButton(PressStyle::press(0.92)))
    , m_trailing(new QHBoxLayout)
{
    setFixedHeight(barHeight);
    m_back->setAccessibleName(QStringLiteral("Back"));
    m_back->setPreferredSize(QSize(44, 40));
    m_back->setPainter([](QPainter &painter, const QRectF &rect, const Theme &theme) {
        Symbols::paint(painter, rect, u"chevron.left", theme.palette.accent, 18);
    });
    connect(m_back, &QAbstractButton::clicked, this, &NavigationBar::backRequested);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 2, 12, 2);
    layout->setSpacing(0);
    layout->addWidget(m_back);
    layout->addStretch();
    m_trailing->setSpacing(0);
    layout->addLayout(m_trailing);
}

void NavigationBar::addTrailing(QWidget *item)
{
    m_trailing->addWidget(item);
    item->show();
}

// Checks the direct children of widget and then of each ancestor, so in nested stacks the inner
// bar is found first. The window itself is not searched.
NavigationBar *NavigationBar::of(const QWidget *widget)
{
    // A pushed page shares its frame with its bar.
    for (const QWidget *w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        if (auto *bar = w->findChild<NavigationBar *>(QString(), Qt::FindDirectChildrenOnly))
            return bar;
    }
    return nullptr;
}

void NavigationBar::paintEvent(QPaintEvent *)
{
    const Palette &p = themeOf(this).palette;
    QPainter painter(this);
    painter.fillRect(rect(), p.surface);
    fillHairline(painter, QRectF(0, barHeight - 0.5, width(), 0.5), p.hairline);
}

NavigationStack::NavigationStack(QWidget *root, Destination destination, QWidget *parent)
    : QWidget(parent)
    , m_destination(std::move(destination))
    , m_stack(new QStackedWidget(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
    m_stack->addWidget(root);
    auto *backShortcut = new QShortcut(QKeySequence::Back, this);
    // The shortcut works only while the focus is within this stack.
    backShortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(backShortcut, &QShortcut::activated, this, &NavigationStack::back);
}

QWidget *NavigationStack::wrap(QWidget *page)
{
    // A pushed page sits under a bar with the back button.
    auto *frame = new QWidget;
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new NavigationBar(frame);
    connect(bar, &NavigationBar::backRequested, this, &NavigationStack::back);
    layout->addWidget(bar);
    layout->addWidget(page, 1);
    return frame;
}

void NavigationStack::setPath(const QVariantList &path)
{
    // From [a, b, c] to [a, d], shared is 1: the pages of c and b go, the root and a stay, then d
    // is built.
    int shared = 0;
    while (shared < path.size() && shared < m_path.size() && path[shared] == m_path[shared])
        ++shared;
    while (m_stack->count() > shared + 1) {
        QWidget *top = m_stack->widget(m_stack->count() - 1);
        // removeWidget() only takes the page out of the stack. Its deletion waits for the event
        // loop, since back() may be running from a click on this very page's back button.
        m_stack->removeWidget(top);
        top->deleteLater();
    }
    m_path = path.mid(0, shared);
    for (qsizetype i = shared; i < path.size(); ++i) {
        // The route is added before its page is made, so depth() read from within m_destination
        // already counts the new page.
        m_path.append(path[i]);
        m_stack->addWidget(wrap(m_destination(path[i])));
    }
    m_stack->setCurrentIndex(m_stack->count() - 1);
}

QWidget *NavigationStack::currentPage() const
{
    return page(depth());
}

// Gives null for a level out of range. Index 1 below relies on wrap() adding the bar first and the
// page second.
QWidget *NavigationStack::page(int level) const
{
    QWidget *frame = m_stack->widget(level);
    if (!frame || level == 0)
        return frame;
    // The page itself, under the back bar.
    return frame->layout()->itemAt(1)->widget();
}

void NavigationStack::back()
{
    if (m_path.isEmpty())
        return;
    // setPath() compares its argument with m_path, so the shorter path must be a separate copy.
    QVariantList shorter = m_path;
    shorter.removeLast();
    setPath(shorter);
    Q_EMIT pathChanged(m_path);
}

} // namespace ui
