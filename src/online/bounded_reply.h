#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace online {

// Makes the timer behind one of a request's waits. Plain timers count wall time; a test stands in
// timers of its own to say when a wait runs out.
using ReplyTimerMaker = std::function<std::unique_ptr<QTimer>()>;

struct ReplyLimits
{
    // The longest wait for any data; the whole request, however steadily data trickles in; the
    // largest body taken, in bytes.
    std::chrono::milliseconds idle;
    std::chrono::milliseconds deadline;
    qint64 maxBytes;
    // Empty: plain timers.
    ReplyTimerMaker makeTimer = {};
};

// Watches one reply from the moment it is sent: takes its body as it arrives, with only a little
// read ahead by Qt, and aborts it after a quiet spell, at its deadline or as soon as its body
// (declared or received) outgrows the cap. Qt reports all of these as a plain cancellation, so
// the watch remembers why. Aborts are queued so the reply never finishes inside one of its own
// signals. Make it before anything else connects to the reply's finished signal: the last bytes
// are taken there. Main thread only.
class BoundedReply
{
public:
    enum class Stop { none, timedOut, tooLarge };

    BoundedReply(QNetworkReply *reply, ReplyLimits limits);
    // The handlers hold this watch's address.
    BoundedReply(const BoundedReply &) = delete;
    BoundedReply &operator=(const BoundedReply &) = delete;

    // Why the watch aborted the reply; none while it runs or when it ended by itself.
    Stop stop() const { return m_stop; }
    // What has arrived; the whole body once the reply has finished. Empty after a stop.
    const QByteArray &body() const { return m_body; }

private:
    void take();
    void check(qint64 bytes);
    void abort(Stop why);

    QPointer<QNetworkReply> m_reply;
    qint64 m_maxBytes;
    std::unique_ptr<QTimer> m_idle;
    std::unique_ptr<QTimer> m_deadline;
    QByteArray m_body;
    Stop m_stop = Stop::none;
};

// Sends request once. Qt resends a request whose connection closes before the answer (a kept-alive
// connection the server dropped, or a server that reads and hangs up), which would repeat a score
// or a report the service already took. It resends only what it can rewind, so the body, empty or
// not, goes out of a device that cannot; the reply then fails with
// QNetworkReply::ContentReSendError instead. The reply is the caller's; its parent is network.
QNetworkReply *sendOnce(QNetworkAccessManager &network, QNetworkRequest request,
    const QByteArray &verb, const QByteArray &body);

} // namespace online
