#pragma once

#include "ui/kit/spinner.h"

#include <QObject>
#include <QPointer>

class QScrollArea;
class QTimer;
class QWidget;

namespace ui {

// Pull to refresh as the desktop has it: the wheel turned upwards by two notches while the page
// is already at its top, or F5 or Ctrl+R, asks for a refresh. While the page says one runs, its
// indicator (a spinner the page places where it fits) turns, and no further refresh is asked.
class PullToRefresh : public QObject
{
    Q_OBJECT
public:
    // Watches scroll's wheel; the keys act within keys as context says (see QShortcut). Both
    // outlive this object, which belongs to keys.
    PullToRefresh(
        QScrollArea *scroll, QWidget *keys, Qt::ShortcutContext context, double indicatorSize);
    ~PullToRefresh() override;

    // Hidden while no refresh runs. The page takes it into its layout.
    Spinner *indicator() const { return m_indicator; }
    bool isRefreshing() const { return m_refreshing; }
    void setRefreshing(bool refreshing);

Q_SIGNALS:
    // The player asked for a refresh while none ran.
    void triggered();
    void refreshingChanged(bool refreshing);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void trigger();

    QScrollArea *m_scroll;
    QPointer<Spinner> m_indicator;
    QTimer *m_pullReset;
    double m_pull = 0; // wheel travel past the top, in eighths of a degree
    bool m_refreshing = false;
};

} // namespace ui
