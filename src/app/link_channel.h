#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

class QLocalServer;
class QLocalSocket;

namespace app {

// The link a launch was given: the first argument after the program name that is neither the
// key nor the value of a "-Key value" pair, as the launch settings' reader pairs them; absent
// when there is none.
std::optional<QString> linkArgument(const QStringList &arguments);

// Where the running program listens for links from later launches: a socket in the user's
// runtime folder; empty when the platform names no such folder.
QString linkSocketPath();

// Hands text (a link, or empty just to bring the window forward) to the program listening at
// path. True once it confirmed; false when nobody listens within timeoutMs or, connected, it did
// not answer within the longer of timeoutMs and 10 s (a program still starting answers late).
bool forwardLink(const QString &path, const QString &text, int timeoutMs = 2000);

// Listens for links from later launches of the same user. What arrives is text to parse: a line
// of at most maxLineBytes, checked for the sender's user id; anything else closes the connection.
class LinkServer : public QObject
{
    Q_OBJECT
public:
    static constexpr qsizetype maxLineBytes = 4096;

    explicit LinkServer(QObject *parent = nullptr);
    ~LinkServer() override;

    // Listens at path, replacing a socket file that nobody answers on. False when it cannot.
    bool listen(const QString &path);

Q_SIGNALS:
    // A later launch asked for the window; link is its text (never run, only parsed), empty when
    // it carried none.
    void activationRequested(const QString &link);

private:
    void accept();
    void read(QLocalSocket *socket);

    QLocalServer *m_server;
};

} // namespace app
