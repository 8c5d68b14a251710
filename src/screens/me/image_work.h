#pragma once

#include <QDeadlineTimer>
#include <QFuture>
#include <QThreadPool>
#include <QtConcurrentRun>

#include <chrono>
#include <memory>
#include <stop_token>
#include <utility>

namespace me {

// Decoding and encoding of photos away from the window's thread, on a small pool of its own.
// Every piece of work is handed a stop token; stop() requests it, so what runs ends soon and
// what is queued or comes later returns at once, and then the pool's threads are ended. Work that
// does not end within the stop bound is left behind, so quitting never waits long for a photo
// being prepared. run() and stop() belong to the main thread.
class ImageWork
{
public:
    // stopBound: how long stop() waits for running work, from the first request to stop.
    explicit ImageWork(int threads, std::chrono::milliseconds stopBound = std::chrono::seconds(1));
    // Stops, as stop() does.
    ~ImageWork();
    ImageWork(const ImageWork &) = delete;
    ImageWork &operator=(const ImageWork &) = delete;

    // The future of work(stop) run on the pool; after stop(), a finished future holding a
    // default Result, and work is not called. A request on abandon stops that one piece of work
    // the same way: what runs is asked to end, and what has not started yet returns at once.
    template <typename Result, typename Work>
    QFuture<Result> run(Work work, std::stop_token abandon = {})
    {
        if (isStopped())
            return QtFuture::makeReadyFuture(Result {});
        return QtConcurrent::run(m_pool.get(),
            [work = std::move(work), stop = m_stop.get_token(), abandon]() -> Result {
                std::stop_source either;
                const auto forward = [&either] { either.request_stop(); };
                const std::stop_callback whenStopped(stop, forward);
                const std::stop_callback whenAbandoned(abandon, forward);
                if (either.stop_requested())
                    return Result {};
                return work(either.get_token());
            });
    }

    // Asks every running piece of work to stop; lasting: later work is not run. Waiting comes
    // apart, so several pools can be asked first and then waited for within one bound.
    void requestStop();
    // Requests a stop, then waits for the pool to be idle (work honours the request within a
    // short step) until the stop bound has passed since the first request, and ends its threads.
    // False when some work was still running then: it is left to end on its own, and its pool is
    // never destroyed, so nothing (not even the program's exit) waits for it.
    bool stop();
    bool isStopped() const { return m_stop.stop_requested(); }

    // The avatar photos' decoding (two threads), and the picked photos' preparation (two at a
    // time, so that a pick never waits behind an earlier one still ending): made on first use,
    // stopped together when the application is about to quit.
    static ImageWork &avatars();
    static ImageWork &photos();

private:
    std::unique_ptr<QThreadPool> m_pool;
    std::stop_source m_stop;
    std::chrono::milliseconds m_stopBound;
    QDeadlineTimer m_stopDeadline;
};

} // namespace me
