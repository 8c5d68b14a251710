#pragma once

// Files that make a careless reader wait for good, for the tests that show nothing reads them:
// a named pipe, and the program's own input turned into a pipe that stays open.

#include <QFile>
#include <QString>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace blocking {

// A named pipe made at path. A writer waits in the background for any reader, so whoever opens
// the pipe to read gets in and meets its end at once, rather than waiting for good: a test that
// fails does not hang. wasOpened() tells whether anything did.
class NamedPipe
{
public:
    explicit NamedPipe(const QString &path)
        : m_path(path)
        , m_name(QFile::encodeName(path))
    {
        m_made = ::mkfifo(m_name.constData(), 0600) == 0;
        if (m_made)
            m_writer = std::thread([this] { serve(); });
    }
    ~NamedPipe()
    {
        if (!m_made)
            return;
        m_closing = true;
        // A reader of its own lets the waiting writer in; it then sees it is to end.
        const int reader = ::open(m_name.constData(), O_RDONLY | O_NONBLOCK);
        m_writer.join();
        if (reader >= 0)
            ::close(reader);
        ::unlink(m_name.constData());
    }
    NamedPipe(const NamedPipe &) = delete;
    NamedPipe &operator=(const NamedPipe &) = delete;

    bool isMade() const { return m_made; }
    const QString &path() const { return m_path; }
    bool wasOpened() const { return m_opened; }

private:
    void serve()
    {
        while (!m_closing) {
            const int writer = ::open(m_name.constData(), O_WRONLY);
            if (!m_closing)
                m_opened = true;
            if (writer >= 0)
                ::close(writer);
        }
    }

    QString m_path;
    QByteArray m_name;
    bool m_made = false;
    std::atomic<bool> m_closing = false;
    std::atomic<bool> m_opened = false;
    std::thread m_writer;
};

// The program's input (standard input, /dev/stdin) replaced by a pipe holding one byte, whose
// writing end stays open: a reader gets the byte and then waits for more. Put back as it was,
// and the pipe closed (so such a reader ends), when this goes.
class InputPipe
{
public:
    InputPipe()
    {
        int ends[2];
        if (::pipe(ends) != 0)
            return;
        m_saved = ::dup(STDIN_FILENO);
        ::dup2(ends[0], STDIN_FILENO);
        ::close(ends[0]);
        m_writer = ends[1];
        m_ready = m_saved >= 0 && ::write(m_writer, "x", 1) == 1;
    }
    ~InputPipe()
    {
        if (m_saved >= 0) {
            ::dup2(m_saved, STDIN_FILENO);
            ::close(m_saved);
        }
        if (m_writer >= 0)
            ::close(m_writer);
    }
    InputPipe(const InputPipe &) = delete;
    InputPipe &operator=(const InputPipe &) = delete;

    bool isReady() const { return m_ready; }
    // Whether the byte is still in the pipe: nothing has read the input.
    bool isUnread() const
    {
        int waiting = 0;
        return ::ioctl(m_writer, FIONREAD, &waiting) == 0 && waiting == 1;
    }

private:
    int m_saved = -1;
    int m_writer = -1;
    bool m_ready = false;
};

} // namespace blocking
