#include "ui/kit/navigation_stack.h"

#include "ui/kit/press_button.h"
#include "ui/symbols.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QPainter>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace ui {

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
    auto *back = new PressButton(PressStyle::press(0.92));
    back->setAccessibleName(QStringLiteral("Back"));
    back->setPreferredSize(QSize(44, 40));
    back->setPainter([](QPainter &painter, const QRectF &rect, const Theme &theme) {
        Symbols::paint(painter, rect, u"chevron.left", theme.palette.accent, 18);
    });
    connect(back, &QAbstractButton::clicked, this, &NavigationStack::back);
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(8, 4, 8, 0);
    bar->addWidget(back);
    bar->addStretch();
    layout->addLayout(bar);
    layout->addWidget(page, 1);
    return frame;
}

void NavigationStack::setPath(const QVariantList &path)
{
    int shared = 0;
    while (shared < path.size() && shared < m_path.size() && path[shared] == m_path[shared])
        ++shared;
    while (m_stack->count() > shared + 1) {
        QWidget *top = m_stack->widget(m_stack->count() - 1);
        m_stack->removeWidget(top);
        top->deleteLater();
    }
    m_path = path.mid(0, shared);
    for (qsizetype i = shared; i < path.size(); ++i) {
        m_path.append(path[i]);
        m_stack->addWidget(wrap(m_destination(path[i])));
    }
    m_stack->setCurrentIndex(m_stack->count() - 1);
}

QWidget *NavigationStack::currentPage() const
{
    return page(depth());
}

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
    QVariantList shorter = m_path;
    shorter.removeLast();
    setPath(shorter);
    Q_EMIT pathChanged(m_path);
}

} // namespace ui
