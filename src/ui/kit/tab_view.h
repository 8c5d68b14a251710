#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QStackedWidget;

namespace ui {

// A strip of tabs, each a symbol over a text with an optional badge count (none at 0).
class TabBar : public QWidget
{
    Q_OBJECT
public:
    explicit TabBar(QWidget *parent = nullptr);

    int addTab(const QString &text, const QString &symbol);
    int count() const { return int(m_tabs.size()); }
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    void setBadge(int index, int count);
    int badge(int index) const { return m_tabs.value(index).badge; }
    bool isBadgeVisible(int index) const { return badge(index) > 0; }
    // The index of the tab at a point, −1 for none.
    int tabAt(QPointF point) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void currentChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct Tab
    {
        QString text;
        QString symbol;
        int badge = 0;
    };
    QRectF tabRect(int index) const;

    QList<Tab> m_tabs;
    int m_current = -1;
};

// Tabs over a stack of pages; the selection is an index.
class TabView : public QWidget
{
    Q_OBJECT
public:
    explicit TabView(QWidget *parent = nullptr);

    // The view takes ownership of page.
    int addTab(QWidget *page, const QString &text, const QString &symbol);
    int currentIndex() const;
    void setCurrentIndex(int index);
    void setBadge(int index, int count);
    TabBar *tabBar() const { return m_bar; }
    QWidget *page(int index) const;

    // A full-screen page (a game being played) hides the tabs while it shows.
    void setBarHidden(bool hidden);
    bool isBarHidden() const;
    // The tab view around widget; null outside one.
    static TabView *of(const QWidget *widget);

Q_SIGNALS:
    void currentChanged(int index);

private:
    TabBar *m_bar;
    QStackedWidget *m_pages;
};

} // namespace ui
