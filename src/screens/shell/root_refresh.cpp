/*
 * Turns three triggers (the first show, a later activation and a time change) into calls of two
 * optional hooks, the day before the online refresh each time. The state kept between calls
 * decides which triggers count.
 */
#include "screens/shell/root_refresh.h"

namespace shell {

RootRefresh::RootRefresh(Hooks hooks, Qt::ApplicationState state, QObject *parent)
    : QObject(parent)
    , m_hooks(std::move(hooks))
    , m_state(state)
    , m_wasActive(state == Qt::ApplicationActive)
{ }

void RootRefresh::appeared()
{
    if (m_appeared)
        return;
    // Set before the hooks run, so a hook that leads back here returns at once.
    m_appeared = true;
    if (m_hooks.refreshDay)
        m_hooks.refreshDay();
    startOnline();
}

void RootRefresh::applicationStateChanged(Qt::ApplicationState state)
{
    // Built inactive, the first switch to active finds m_wasActive false and refreshes nothing;
    // going inactive and active again then gives true. It must be computed before the two members
    // below are overwritten.
    const bool activated = state == Qt::ApplicationActive && m_state != Qt::ApplicationActive && m_wasActive;
    m_state = state;
    m_wasActive = m_wasActive || state == Qt::ApplicationActive;
    if (activated)
        refreshAll();
}

void RootRefresh::significantTimeChange()
{
    refreshAll();
}

void RootRefresh::refreshAll()
{
    if (m_hooks.refreshDay)
        m_hooks.refreshDay();
    startOnline();
}

void RootRefresh::startOnline()
{
    // Runs on its own; the hook swallows its failures and nothing waits for it.
    if (m_hooks.refreshOnline)
        m_hooks.refreshOnline();
}

} // namespace shell
