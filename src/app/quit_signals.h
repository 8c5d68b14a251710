#pragma once

#include <QObject>

class QSocketNotifier;

namespace app {

// Ends the program through its normal quit when SIGTERM, SIGINT or SIGHUP arrives (a desktop
// logout, `kill`, Ctrl+C in a terminal): the handler only writes the signal into a socket pair,
// and the event loop, reading it, asks every event loop to exit, so what main() saves after the
// loop is saved. One at a time per process; the signals' default actions come back when it goes.
class QuitSignals : public QObject
{
public:
    explicit QuitSignals(QObject *parent = nullptr);
    ~QuitSignals() override;

    // False when the socket pair or a handler could not be set up (the defaults stay then).
    bool isActive() const { return m_notifier != nullptr; }

private:
    void drain();

    int m_fds[2] = { -1, -1 };
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace app
