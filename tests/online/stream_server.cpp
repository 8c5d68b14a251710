/*
 * Answers a loopback HTTP request with a chunked body that never gets its closing zero-length
 * chunk, so the reply stays unfinished however much is sent. The server's thread listens and gives
 * each socket a Stream, which waits for the request's blank line, then sends on a timer or as the
 * socket drains. Atomics carry the port, byte count and client's departure to the test's thread.
 */
#include "stream_server.h"

#include "wait_limit.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <thread>

namespace fake {

namespace {

constexpr qint64 chunkBytes = qint64(64) << 10;
constexpr qint64 queuedBytes = qint64(1) << 20; // kept waiting in the socket, at most

const QByteArray headers = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                           "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n";

// Serves one connection until the client leaves.
class Stream : public QObject
{
public:
    Stream(QTcpSocket *socket, StreamServer::Mode mode, qint64 total,
        std::chrono::milliseconds interval, std::atomic<qint64> &sent, std::atomic<bool> &left)
        : QObject(socket)
        , m_socket(socket)
        , m_mode(mode)
        , m_total(total)
        , m_sent(sent)
        , m_left(left)
    {
        m_trickle.setInterval(interval);
        // One chunk of size 1 holding a space: six bytes on the wire, one counted as body.
        connect(&m_trickle, &QTimer::timeout, this, [this] { write("1\r\n \r\n", 1); });
        connect(socket, &QTcpSocket::readyRead, this, [this] { readRequest(); });
        connect(socket, &QTcpSocket::bytesWritten, this, [this] { flood(); });
        connect(socket, &QTcpSocket::disconnected, this, [this] {
            m_left = true;
            m_trickle.stop();
            // Deferred because the socket is still emitting this signal; the Stream, its child,
            // goes with it.
            m_socket->deleteLater();
        });
    }

private:
    void readRequest()
    {
        // A request may arrive in pieces, so they are gathered until the blank line shows up.
        m_request += m_socket->readAll();
        if (m_answered || !m_request.contains("\r\n\r\n"))
            return;
        m_answered = true;
        m_socket->write(headers);
        if (m_mode == StreamServer::Mode::trickle)
            m_trickle.start();
        else
            flood();
    }

    void flood()
    {
        // bytesWritten also fires for the headers and in trickle mode, where nothing may be added
        // here.
        if (!m_answered || m_mode != StreamServer::Mode::flood)
            return;
        // The size line is hexadecimal: 65536 bytes give "10000".
        static const QByteArray chunk
            = QByteArray::number(chunkBytes, 16) + "\r\n" + QByteArray(chunkBytes, ' ') + "\r\n";
        // Stops at 1 MiB unsent; the next bytesWritten resumes it, so the client's reading sets
        // the pace.
        while (m_socket->bytesToWrite() < queuedBytes && m_queued < m_total) {
            write(chunk, chunkBytes);
            m_queued += chunkBytes;
        }
    }

    // Counts body bytes as they are queued; the socket holds at most about queuedBytes unsent.
    void write(const QByteArray &bytes, qint64 body)
    {
        if (m_socket->state() != QAbstractSocket::ConnectedState)
            return;
        m_socket->write(bytes);
        m_socket->flush();
        m_sent += body;
    }

    QTcpSocket *m_socket;
    StreamServer::Mode m_mode;
    qint64 m_total;
    qint64 m_queued = 0;
    std::atomic<qint64> &m_sent;
    std::atomic<bool> &m_left;
    QByteArray m_request;
    bool m_answered = false;
    QTimer m_trickle;
};

} // namespace

StreamServer::StreamServer(Mode mode, qint64 totalBytes, std::chrono::milliseconds interval)
    : m_mode(mode)
    , m_totalBytes(totalBytes)
    , m_interval(interval)
{
    start();
}

StreamServer::~StreamServer()
{
    // The thread uses this object's members, so it must end before they are destroyed.
    quit();
    wait();
}

quint16 StreamServer::port()
{
    const auto giveUp = std::chrono::steady_clock::now() + tavo_test::waitLimit;
    while (m_port < 0 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Still -1 after the time limit also becomes 0.
    return quint16(std::max(0, m_port.load()));
}

void StreamServer::run()
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0)) {
        m_port = 0;
        return;
    }
    connect(&server, &QTcpServer::newConnection, &server, [&] {
        while (QTcpSocket *socket = server.nextPendingConnection())
            new Stream(socket, m_mode, m_totalBytes, m_interval, m_sent, m_clientLeft);
    });
    // Published only once connections are handled; a waiting port() returns from here on.
    m_port = server.serverPort();
    exec();
}

} // namespace fake
