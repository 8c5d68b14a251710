#pragma once

#include <QObject>

class QScrollArea;
class QWidget;

namespace me {

// Keeps what lies below a widget at the top of a scroll area still on screen when that widget
// grows or shrinks: the area scrolls by the change of its height. The profile editor's preview
// changes height with the look (a bio line, a showcase row), and the form under the pointer must
// not move with it. Lives as long as the area (its child).
class FormAnchor : public QObject
{
    Q_OBJECT
public:
    FormAnchor(QScrollArea *area, QWidget *above);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QScrollArea *m_area;
    QWidget *m_above;
};

} // namespace me
