/*
 * Presents the items that one widget draws by itself to Qt's accessibility layer as child
 * interfaces with no QObject behind them. A factory recognises widgets that also derive from
 * AccessibleItems and gives them a container interface, which makes a child the first time its
 * index is asked for and keeps the child's registered id. Names, rectangles and selection are not
 * copied: queries go back to the widget and answer from its present state. A child knows its item
 * only by index, so it stands for whatever the widget now holds there.
 */
#include "ui/kit/accessible_items.h"

#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <vector>

namespace ui {

namespace {

// Null for other widgets, and for one already being taken down.
AccessibleItems *itemsOf(QWidget *widget)
{
    // A cast across two unrelated bases, settled at run time: once destruction has reached
    // ~QWidget the object is a plain QWidget and the result is null.
    return dynamic_cast<AccessibleItems *>(widget);
}

// One item: no object of its own, so its widget's interface owns it and removes it with itself.
class ItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    ItemAccessible(QWidget *widget, int index)
        : m_widget(widget)
        , m_index(index)
    { }

    bool isValid() const override
    {
        const AccessibleItems *source = items();
        // The item count may shrink after this child was made: with four items left, the child of
        // index 5 stays registered but is invalid until the count grows again.
        return source && m_index < source->accessibleItemCount();
    }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override
    {
        return m_widget && m_widget->window() ? m_widget->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface *parent() const override
    {
        return m_widget ? QAccessible::queryAccessibleInterface(m_widget.data()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name || !isValid())
            return {};
        return items()->accessibleItemName(m_index);
    }
    void setText(QAccessible::Text, const QString &) override { }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRectF item = items()->accessibleItemRect(m_index);
        return QRect(m_widget->mapToGlobal(item.topLeft().toPoint()), item.size().toSize());
    }
    QAccessible::Role role() const override
    {
        const AccessibleItems *source = items();
        return source ? source->accessibleItemRole() : QAccessible::NoRole;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.selectable = true;
        state.selected = isValid() && items()->isAccessibleItemSelected(m_index);
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast matters: the action interface is the second base, so a bare this turned into
        // void * would point at the wrong part of the object.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this)
                                                    : nullptr;
    }
    QStringList actionNames() const override { return { pressAction() }; }
    void doAction(const QString &name) override
    {
        // Checked again here, since the item may have gone between the client's finding it and
        // pressing it.
        if (name == pressAction() && isValid())
            items()->pressAccessibleItem(m_index);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    // Null once the widget is gone or being taken down.
    AccessibleItems *items() const { return m_widget ? itemsOf(m_widget) : nullptr; }

    // Clears itself when the widget is destroyed, so late queries get empty answers instead of
    // reaching freed memory.
    QPointer<QWidget> m_widget;
    int m_index;
};

// The widget as a container of its items.
class ItemsAccessible : public QAccessibleWidget
{
public:
    ItemsAccessible(QWidget *widget, const AccessibleItems &items)
        : QAccessibleWidget(widget, items.accessibleRole())
    { }

    ~ItemsAccessible() override
    {
        // The children have no QObject whose end would drop them from Qt's cache, so they are
        // deleted here by id; 0 marks an index that was never asked for.
        for (QAccessible::Id id : m_children) {
            if (id != 0)
                QAccessible::deleteAccessibleInterface(id);
        }
    }

    int childCount() const override
    {
        const AccessibleItems *source = itemsOf(widget());
        return source ? source->accessibleItemCount() : 0;
    }

    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // Slots up to the index are filled with 0: asking first for child 3 makes four slots, of
        // which only the last gets an id. The list never shrinks, so ids stay the same when the
        // item count changes.
        if (std::size_t(index) >= m_children.size())
            m_children.resize(std::size_t(index) + 1, 0);
        QAccessible::Id &id = m_children[std::size_t(index)];
        if (id == 0)
            id = QAccessible::registerAccessibleInterface(new ItemAccessible(widget(), index));
        return QAccessible::accessibleInterface(id);
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (std::size_t i = 0; i < m_children.size(); ++i) {
            if (m_children[i] != 0 && QAccessible::accessibleInterface(m_children[i]) == child)
                return int(i);
        }
        return -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        const AccessibleItems *source = itemsOf(widget());
        if (!source)
            return nullptr;
        const QPointF local = widget()->mapFromGlobal(QPoint(x, y));
        // The lowest index wins where rectangles meet, as QRectF::contains counts the edges: with
        // items spanning 0–20 and 20–40, x = 20 gives the first.
        for (int i = 0; i < source->accessibleItemCount(); ++i) {
            if (source->accessibleItemRect(i).contains(local))
                return child(i);
        }
        return nullptr;
    }

private:
    mutable std::vector<QAccessible::Id> m_children;
};

// Null tells Qt to go on to its other factories, so widgets without items keep their usual
// interface.
QAccessibleInterface *factory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (AccessibleItems *items = widget ? itemsOf(widget) : nullptr)
        return new ItemsAccessible(widget, *items);
    return nullptr;
}

} // namespace

void AccessibleItems::install()
{
    // The initialiser of a local static runs on the first call only, even when threads race to it.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace ui
