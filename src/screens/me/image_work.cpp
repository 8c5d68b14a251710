#include "screens/me/image_work.h"

#include <QCoreApplication>
#include <QList>

#include <utility>
#include <vector>

namespace me {

namespace {

// Stops every shared pool when the application is about to quit, when there is one to quit:
// all are asked first, so their waits overlap.
void stopAtQuit(ImageWork &work)
{
    static QList<ImageWork *> shared;
    static bool watching = false;
    shared.append(&work);
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || std::exchange(watching, true))
        return;
    QObject::connect(application, &QCoreApplication::aboutToQuit, application, [] {
        for (ImageWork *pool : std::as_const(shared))
            pool->requestStop();
        for (ImageWork *pool : std::as_const(shared))
            pool->stop();
    });
}

// Pools whose work outlived the stop bound. Never destroyed: a pool's destructor waits for its
// work without limit.
std::vector<std::unique_ptr<QThreadPool>> &leftBehind()
{
    static auto *const pools = new std::vector<std::unique_ptr<QThreadPool>>;
    return *pools;
}

} // namespace

ImageWork::ImageWork(int threads, std::chrono::milliseconds stopBound)
    : m_pool(std::make_unique<QThreadPool>())
    , m_stopBound(stopBound)
    , m_stopDeadline(QDeadlineTimer::Forever)
{
    m_pool->setMaxThreadCount(std::max(1, threads));
}

ImageWork::~ImageWork()
{
    if (!stop())
        leftBehind().push_back(std::move(m_pool));
}

void ImageWork::requestStop()
{
    if (m_stop.request_stop())
        m_stopDeadline.setRemainingTime(m_stopBound);
}

bool ImageWork::stop()
{
    requestStop();
    if (!m_pool)
        return true;
    return m_pool->waitForDone(int(std::max<qint64>(0, m_stopDeadline.remainingTime())));
}

ImageWork &ImageWork::avatars()
{
    static ImageWork work(2);
    static const bool watched = (stopAtQuit(work), true);
    Q_UNUSED(watched);
    return work;
}

ImageWork &ImageWork::photos()
{
    static ImageWork work(2);
    static const bool watched = (stopAtQuit(work), true);
    Q_UNUSED(watched);
    return work;
}

} // namespace me
