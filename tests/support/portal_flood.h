#pragma once

// A desktop that floods its portal's change signal: on a thread of its own, one setting switches
// between two values as fast as the bus takes the signals, until stopped or until a cap is
// reached, so the program under test meets the flood whatever its own thread is doing.

#include "fake_portal.h"
#include "wait_limit.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace tavo_test {

class PortalFlood
{
public:
    // Starts at once: first is sent first, then second, and so on, cap signals at most.
    PortalFlood(const FakePortal &portal, FakePortal::Setting setting, QVariant first,
        QVariant second, int cap)
        : m_thread([this, &portal, setting, first, second, cap] {
            run(portal, setting, first, second, cap);
        })
    { }

    ~PortalFlood() { stop(); }

    // Ends the flood and waits for its thread.
    void stop()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    // Waits until count signals have been passed on by the bus, or the flood ended (or the
    // tests' wait limit passed); whether they have.
    bool waitForSent(int count)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, waitLimit, [&] { return m_sent >= count || m_ended || m_stop; });
        return m_sent >= count;
    }

    // How many signals the bus has passed on so far.
    int sent() const
    {
        const std::lock_guard lock(m_mutex);
        return m_sent;
    }

    // Whether the flood ended by itself, its cap reached or the bus no longer answering.
    bool hasEnded() const
    {
        const std::lock_guard lock(m_mutex);
        return m_ended;
    }

private:
    void run(const FakePortal &portal, const FakePortal::Setting &setting, const QVariant &first,
        const QVariant &second, int cap)
    {
        constexpr int step = 64;
        for (int sent = 0; sent < cap; sent += step) {
            for (int i = 0; i < step; ++i)
                portal.announce(setting, i % 2 == 0 ? first : second);
            // Keeps pace with the bus, so what counts as sent has been passed on rather than
            // queued in this process.
            const bool passed = portal.passedOn();
            const std::lock_guard lock(m_mutex);
            if (m_stop)
                return;
            if (!passed)
                break;
            m_sent = sent + step;
            m_changed.notify_all();
        }
        const std::lock_guard lock(m_mutex);
        m_ended = true;
        m_changed.notify_all();
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_stop = false;
    bool m_ended = false;
    int m_sent = 0;
    std::thread m_thread; // last: starts once the rest exists
};

} // namespace tavo_test
