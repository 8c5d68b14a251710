#include "app/link_channel.h"

#include "core/launch_options.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>

#include <sys/socket.h>
#include <unistd.h>

namespace app {

namespace {

// Whether the process at the other end of socket runs as this user.
bool isSameUser(const QLocalSocket &socket)
{
#ifdef SO_PEERCRED
    ucred credentials {};
    socklen_t length = sizeof credentials;
    if (getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &length)
        != 0)
        return false;
    return credentials.uid == getuid();
#else
    Q_UNUSED(socket);
    return true; // the runtime folder is private to the user
#endif
}

} // namespace

std::optional<QString> linkArgument(const QStringList &arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (!arguments[i].startsWith(u'-') && !core::LaunchOptions::startsPair(arguments, i - 1))
            return arguments[i];
    }
    return std::nullopt;
}

QString linkSocketPath()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return QString();
    return runtime + QStringLiteral("/tavo-links");
}

bool forwardLink(const QString &path, const QString &text, int timeoutMs)
{
    if (path.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    QByteArray line = text.toUtf8().left(LinkServer::maxLineBytes - 1);
    line.replace('\n', ' ');
    socket.write(line + '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // A program is there: it answers once its window is up, which may take a while longer.
    const int replyMs = std::max(timeoutMs, 10000);
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(replyMs))
            return false;
    }
    return socket.readLine().trimmed() == "ok";
}

LinkServer::LinkServer(QObject *parent)
    : QObject(parent)
    , m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &LinkServer::accept);
}

LinkServer::~LinkServer()
{
    m_server->close();
}

bool LinkServer::listen(const QString &path)
{
    if (path.isEmpty())
        return false;
    // A socket that a running program still answers on is its own, and stays (the server would
    // otherwise put its own in its place). A file left by a program that ended without closing it
    // is replaced.
    QLocalSocket probe;
    probe.connectToServer(path);
    if (probe.waitForConnected(200)) {
        probe.abort();
        return false;
    }
    if (m_server->listen(path))
        return true;
    QLocalServer::removeServer(path);
    return m_server->listen(path);
}

void LinkServer::accept()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!isSameUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // A sender that never finishes its line is dropped.
        QTimer::singleShot(5000, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        read(socket);
    }
}

void LinkServer::read(QLocalSocket *socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() >= maxLineBytes)
            socket->abort();
        return;
    }
    const QByteArray line = socket->readLine(maxLineBytes).trimmed();
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    socket->write("ok\n");
    socket->flush();
    socket->disconnectFromServer();
    Q_EMIT activationRequested(QString::fromUtf8(line));
}

} // namespace app
