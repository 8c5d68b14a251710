/*
 * Coroutines queue here for one busy flag: turn() takes it at once or parks the coroutine's
 * handle, and ending a Turn hands the flag to the front handle. The flag stays true across that
 * handover.
 */
#include "online/serial_gate.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace online {

SerialGate::Turn &SerialGate::Turn::operator=(Turn &&other) noexcept
{
    if (this != &other) {
        release();
        m_state = std::move(other.m_state);
    }
    return *this;
}

void SerialGate::Turn::release()
{
    // Moving the pointer out empties this Turn, so releasing it again does nothing.
    const std::shared_ptr<State> state = std::move(m_state);
    if (!state)
        return;
    if (state->waiting.empty()) {
        state->busy = false;
        return;
    }
    // The turn passes straight to the next waiter, so nobody can slip in between.
    const std::coroutine_handle<> next = state->waiting.front();
    state->waiting.pop_front();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [next] { next.resume(); }, Qt::QueuedConnection);
}

bool SerialGate::Awaiter::await_ready() const noexcept
{
    if (state->busy)
        return false;
    state->busy = true;
    return true;
}

void SerialGate::Awaiter::await_suspend(std::coroutine_handle<> waiter) const
{
    state->waiting.push_back(waiter);
}

QCoro::Task<SerialGate::Turn> SerialGate::turn()
{
    // This copy lives in the coroutine's frame and keeps the state alive while it waits.
    std::shared_ptr<State> state = m_state;
    co_await Awaiter { state.get() };
    co_return Turn(std::move(state));
}

} // namespace online
