#include "screens/me/avatar_photo.h"
#include "screens/me/image_work.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace {

// Work running when the pool is stopped is asked to end and is waited for; work queued behind it,
// or handed over later, is never run.
TEST(ImageWork, StoppingEndsRunningWorkAndRunsNoMore)
{
    me::ImageWork work(1, std::chrono::minutes(1));
    std::atomic<bool> started = false;
    const QFuture<int> running = work.run<int>([&started](std::stop_token stop) {
        started = true;
        while (!stop.stop_requested())
            std::this_thread::yield();
        return 1;
    });
    std::atomic<bool> queuedRan = false;
    const QFuture<int> queued = work.run<int>([&queuedRan](std::stop_token) {
        queuedRan = true;
        return 2;
    });
    ASSERT_EVENTUALLY(started);
    EXPECT_TRUE(work.stop());
    EXPECT_TRUE(work.isStopped());
    ASSERT_TRUE(running.isFinished());
    EXPECT_EQ(running.result(), 1);
    ASSERT_TRUE(queued.isFinished());
    EXPECT_EQ(queued.result(), 0);
    EXPECT_FALSE(queuedRan);

    bool laterRan = false;
    const QFuture<int> later = work.run<int>([&laterRan](std::stop_token) {
        laterRan = true;
        return 3;
    });
    ASSERT_TRUE(later.isFinished());
    EXPECT_EQ(later.result(), 0);
    EXPECT_FALSE(laterRan);
}

// A photo being prepared when its work is stopped (as at quitting) ends without a result
// rather than being finished: the decode's reading is cut off.
TEST(ImageWork, APhotoBeingPreparedStopsWithItsWork)
{
    QImage picture(6000, 4000, QImage::Format_RGB32);
    picture.fill(QColor(30, 90, 160));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "PNG", 0));
    ASSERT_TRUE(me::squareAvatarJPEG(png, me::avatarPhotoBudget, me::avatarPhotoSide));

    me::ImageWork work(1, std::chrono::minutes(1));
    std::atomic<bool> started = false;
    const QFuture<std::optional<QByteArray>> prepared
        = work.run<std::optional<QByteArray>>([&png, &started](std::stop_token stop) {
              started = true;
              return me::squareAvatarJPEG(png, me::avatarPhotoBudget, me::avatarPhotoSide, stop);
          });
    ASSERT_EVENTUALLY(started);
    EXPECT_TRUE(work.stop());
    ASSERT_TRUE(prepared.isFinished());
    EXPECT_FALSE(prepared.result());
}

// Work that never heeds the request to stop (a read that never returns) is waited for no longer
// than the stop bound and then left behind: neither stopping nor dropping the pool, as the
// program does when it quits, waits for it.
TEST(ImageWork, StoppingWaitsNoLongerThanItsBound)
{
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    auto work = std::make_unique<me::ImageWork>(1, std::chrono::milliseconds(1));
    std::atomic<bool> started = false;
    const QFuture<int> stuck = work->run<int>([&started, released](std::stop_token) {
        started = true;
        released.wait();
        return 1;
    });
    ASSERT_EVENTUALLY(started);
    std::atomic<bool> gaveUp = false;
    std::atomic<bool> ended = false;
    std::thread quitting([&] {
        gaveUp = !work->stop();
        work.reset();
        ended = true;
    });
    EXPECT_EVENTUALLY(ended);
    release.set_value();
    quitting.join();
    EXPECT_TRUE(gaveUp);
    EXPECT_EVENTUALLY(stuck.isFinished()); // what was left behind still ends on its own
}

} // namespace
