#pragma once

#include <QList>
#include <QVariant>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QStackedWidget;

namespace ui {

class PressButton;

// The bar above a pushed page: the back button at the leading end and the page's own items at the
// trailing end, on the theme's surface.
class NavigationBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int barHeight = 44;

    explicit NavigationBar(QWidget *parent = nullptr);

    // Puts item after the bar's other trailing items; the bar owns it from now on.
    void addTrailing(QWidget *item);
    // The bar of the nearest pushed page around widget; null outside a navigation stack's pages.
    static NavigationBar *of(const QWidget *widget);

Q_SIGNALS:
    void backRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PressButton *m_back;
    QHBoxLayout *m_trailing;
};

// A stack of pages bound to a list of routes: a root page, then one page per route. Setting the
// path keeps the pages of the routes it shares with the old path (from the front) and builds the
// rest; going back shortens the path by one and reports the new path.
class NavigationStack : public QWidget
{
    Q_OBJECT
public:
    // Makes the page of a route; the stack owns it.
    using Destination = std::function<QWidget *(const QVariant &route)>;

    NavigationStack(QWidget *root, Destination destination, QWidget *parent = nullptr);

    QVariantList path() const { return m_path; }
    void setPath(const QVariantList &path);
    // Pages above the root.
    int depth() const { return int(m_path.size()); }
    QWidget *currentPage() const;
    QWidget *page(int level) const; // 0 is the root

    // Drops the top route (nothing at the root) and emits pathChanged.
    void back();

Q_SIGNALS:
    // The stack changed the path itself (back); the owner of the routes follows.
    void pathChanged(const QVariantList &path);

private:
    QWidget *wrap(QWidget *page);

    Destination m_destination;
    QStackedWidget *m_stack;
    QVariantList m_path;
};

} // namespace ui
