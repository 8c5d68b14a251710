#include "screens/me/image_work.h"

#include <QCoreApplication>

namespace me {

namespace {

// Stops work when the application is about to quit, when there is one to quit.
void stopAtQuit(ImageWork &work)
{
    if (QCoreApplication *application = QCoreApplication::instance())
        QObject::connect(application, &QCoreApplication::aboutToQuit, [&work] { work.stop(); });
}

} // namespace

ImageWork::ImageWork(int threads)
{
    m_pool.setMaxThreadCount(std::max(1, threads));
}

ImageWork::~ImageWork()
{
    stop();
}

void ImageWork::stop()
{
    m_stop.request_stop();
    m_pool.waitForDone(); // also ends the idle threads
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
    static ImageWork work(1);
    static const bool watched = (stopAtQuit(work), true);
    Q_UNUSED(watched);
    return work;
}

} // namespace me
