#pragma once

#include <QObject>
#include <QPointer>

#include <optional>

class QScrollArea;
class QWidget;

namespace me {

// Keeps what lies below a widget at the top of a scroll area still on screen when that widget
// grows or shrinks: the area scrolls by the change of its bottom edge, as far as its range allows.
// The profile editor's preview changes height with the look (a bio line, a showcase row), and the
// form under the pointer must not move with it. Lives as long as the area (its child).
class FormAnchor : public QObject
{
    Q_OBJECT
public:
    FormAnchor(QScrollArea *area, QWidget *above);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow();
    int bottom() const;

    QScrollArea *m_area;
    QPointer<QWidget> m_above;
    std::optional<int> m_bottom; // where the form last began: the widget's bottom in its parent
};

} // namespace me
