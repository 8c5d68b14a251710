#pragma once

#include <QByteArray>
#include <QThread>

#include <atomic>
#include <chrono>

namespace fake {

// An HTTP server on 127.0.0.1 running in a thread of its own, so it keeps sending while the
// test's main thread is busy. Every request gets a 200 answer with a chunked body of no stated
// length, in one of two ways:
// - flood: 64 KiB chunks as fast as the client takes them, up to totalBytes in all;
// - trickle: one byte every interval, without end.
class StreamServer : public QThread
{
public:
    enum class Mode { flood, trickle };

    StreamServer(Mode mode, qint64 totalBytes = 0,
        std::chrono::milliseconds interval = std::chrono::milliseconds(50));
    ~StreamServer() override;

    // Waits for the thread to listen; 0 when it could not.
    quint16 port();
    // Body bytes handed to the system so far (what the client could have received).
    qint64 sentBytes() const { return m_sent; }
    // True once a client closed its connection.
    bool clientLeft() const { return m_clientLeft; }

protected:
    void run() override;

private:
    Mode m_mode;
    qint64 m_totalBytes;
    std::chrono::milliseconds m_interval;
    std::atomic<qint64> m_sent { 0 };
    std::atomic<bool> m_clientLeft { false };
    std::atomic<int> m_port { -1 };
};

} // namespace fake
