#pragma once

#include "await.h"
#include "fake_service.h"
#include "fake_service_rules.h"
#include "reply_timers.h"
#include "requests_ended.h"

#include "screens/me/avatar_image_cache.h"

#include "core/profile_store.h"
#include "game/puzzle_factory.h"
#include "game/sudoku_store.h"
#include "online/account.h"
#include "online/token_store.h"
#include "ui/theme_scope.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace socialtest {

// Spins the event loop until done() holds; false when the tests' wait ran out first.
inline bool waitFor(const std::function<bool()> &done)
{
    return QTest::qWaitFor(done, tavo_test::waitTimeoutMs);
}

// A small JPEG in one colour.
inline QByteArray jpeg(QColor color = QColor(200, 80, 40))
{
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// The requests the service saw, as "METHOD path", in order.
inline QStringList requestLog(const fake::FakeService &service)
{
    QStringList log;
    for (const fake::RecordedRequest &request : service.requests())
        log.append(QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path);
    return log;
}

// The fake service, an account over it, a store (with its profile) on a private folder, an
// avatar cache, and a theme scope to show screens in.
class SocialFixture : public testing::Test
{
protected:
    // Every request a screen sent has ended before the account goes.
    void TearDown() override { EXPECT_TRUE(tavo_test::requestsEnded(account)); }
    // "ann" exists on the service (password "password1") and the account is signed in as her.
    void signInAnn()
    {
        tokens->write(service.addUser(QStringLiteral("ann")));
        fake::await(account.refresh());
        ASSERT_TRUE(account.isSignedIn());
        service.server().clearRequests();
    }
    // Shows widget in the scope at the window's smallest content size.
    void show(QWidget *widget)
    {
        scope.setContent(widget);
        scope.resize(880, 620);
        scope.show();
        QApplication::processEvents();
    }
    int requestsTo(const QByteArray &method, const QString &path) const
    {
        int count = 0;
        for (const fake::RecordedRequest &request : service.requests())
            count += request.method == method && request.path == path;
        return count;
    }
    const fake::RecordedRequest *lastRequestTo(const QByteArray &method, const QString &path) const
    {
        const fake::RecordedRequest *found = nullptr;
        for (const fake::RecordedRequest &request : service.requests())
            if (request.method == method && request.path == path)
                found = &request;
        return found;
    }

    QTemporaryDir dir;
    fake::FakeService service;
    std::shared_ptr<online::TokenStore> tokens = std::make_shared<online::MemoryTokenStore>();
    // Its waits for the service run out only when a test says: a held answer waits for the test.
    fake::ReplyTimers timers;
    online::Account account { tokens, service.baseUrl(),
        std::make_shared<QSettings>(
            dir.filePath(QStringLiteral("preferences.ini")), QSettings::IniFormat),
        timers.limits() };
    game::PuzzleFactory factory; // nothing is generated here
    game::SudokuStore store { dir.filePath(QStringLiteral("storage")), {}, nullptr, &factory };
    me::AvatarImageCache cache { dir.filePath(QStringLiteral("avatars")) };
    ui::ThemeScope scope;
};

} // namespace socialtest
