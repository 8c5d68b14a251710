#pragma once

#include <QObject>

#include <QCoroTask>

#include <functional>

namespace shell {

// When the root view refreshes: the day (and the widget snapshot) when it first shows, then one
// online refresh; the day and an online refresh again each time the application becomes active
// and at each significant time change. Online refreshes may overlap. Main thread only.
class RootRefresh : public QObject
{
    Q_OBJECT
public:
    struct Hooks
    {
        // Re-reads today's day and publishes the widget snapshot.
        std::function<void()> refreshDay;
        // Refreshes the account and, signed in, synchronises the store; absorbs its failures.
        std::function<QCoro::Task<>()> refreshOnline;
    };

    // state: the application's state when the view is built; only later changes count. A desktop
    // application is built inactive and turns active when its window first takes the focus: that
    // first activation is the launch itself, which the first show already refreshes for.
    RootRefresh(Hooks hooks, Qt::ApplicationState state, QObject *parent = nullptr);

    // The view came on screen; only the first call does anything.
    void appeared();
    void applicationStateChanged(Qt::ApplicationState state);
    void significantTimeChange();

private:
    void refreshAll();
    void startOnline();

    Hooks m_hooks;
    Qt::ApplicationState m_state;
    bool m_wasActive; // the application has been active since the view was built
    bool m_appeared = false;
};

} // namespace shell
