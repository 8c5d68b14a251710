#pragma once

#include <QFuture>
#include <QThreadPool>
#include <QtConcurrentRun>

#include <stop_token>
#include <utility>

namespace me {

// Decoding and encoding of photos away from the window's thread, on a small pool of its own.
// Every piece of work is handed a stop token; stop() requests it, so what runs ends soon and
// what is queued or comes later returns at once, and then the pool's threads are ended. Quitting
// therefore never waits for a photo being prepared. run() and stop() belong to the main thread.
class ImageWork
{
public:
    explicit ImageWork(int threads);
    // Stops, as stop() does.
    ~ImageWork();
    ImageWork(const ImageWork &) = delete;
    ImageWork &operator=(const ImageWork &) = delete;

    // The future of work(stop) run on the pool; after stop(), a finished future holding a
    // default Result, and work is not called.
    template<typename Result, typename Work> QFuture<Result> run(Work work)
    {
        if (isStopped())
            return QtFuture::makeReadyFuture(Result {});
        return QtConcurrent::run(&m_pool,
            [work = std::move(work), stop = m_stop.get_token()]() -> Result {
                if (stop.stop_requested())
                    return Result {};
                return work(stop);
            });
    }

    // Asks every running piece of work to stop, waits for the pool to be idle (work honours the
    // request within a short step) and ends its threads. Lasting: later work is not run.
    void stop();
    bool isStopped() const { return m_stop.stop_requested(); }

    // The avatar photos' decoding (two threads), and the picked photos' preparation (one at a
    // time): made on first use, stopped when the application is about to quit.
    static ImageWork &avatars();
    static ImageWork &photos();

private:
    QThreadPool m_pool;
    std::stop_source m_stop;
};

} // namespace me
