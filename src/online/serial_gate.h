#pragma once

#include <QCoroTask>

#include <coroutine>
#include <deque>
#include <memory>

namespace online {

// Lets coroutines take turns: one holds the turn at a time, the others wait in the order in
// which they asked. A waiter is resumed from the event loop, never inside the releaser's call.
// Main thread only.
class SerialGate
{
    struct State
    {
        bool busy = false;
        std::deque<std::coroutine_handle<>> waiting;
    };

public:
    // Held while its coroutine runs; the next waiter gets the turn when it is destroyed.
    class Turn
    {
    public:
        Turn() = default;
        explicit Turn(std::shared_ptr<State> state)
            : m_state(std::move(state))
        { }
        Turn(Turn &&other) noexcept = default;
        Turn &operator=(Turn &&other) noexcept;
        Turn(const Turn &) = delete;
        Turn &operator=(const Turn &) = delete;
        ~Turn() { release(); }

    private:
        void release();

        std::shared_ptr<State> m_state;
    };

    // Resumes once every earlier turn has ended.
    QCoro::Task<Turn> turn();
    // Whether a turn is held now.
    bool isBusy() const { return m_state->busy; }

private:
    // Holds a plain pointer: g++ 12 may destroy a temporary awaiter twice.
    struct Awaiter
    {
        State *state;
        bool await_ready() const noexcept;
        void await_suspend(std::coroutine_handle<> waiter) const;
        void await_resume() const noexcept { }
    };

    // Shared with the turns, so a turn may end after the gate is gone.
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace online
