#include "online/token_store.h"

#include "qt_printers.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDeadlineTimer>
#include <QUuid>

#include <libsecret/secret.h>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace online;

namespace {

// A service name of its own for each test, so parallel tests never share an item.
QString uniqueService()
{
    return QStringLiteral("app.tavo.tests.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Items of the store's kind with this service, whatever their content, asked of the Secret
// Service over D-Bus; -1 when it does not answer.
int itemCount(const QString &service)
{
    qDBusRegisterMetaType<QMap<QString, QString>>();
    const QMap<QString, QString> attributes { { QStringLiteral("service"), service },
        { QStringLiteral("account"), QStringLiteral("token") },
        { QStringLiteral("xdg:schema"), QStringLiteral("app.tavo.SessionToken") } };
    // A bare call: an interface object leaves QtDBus state behind that the leak check reports
    // at the end of the run once later tests have run event loops.
    QDBusMessage search = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.secrets"),
        QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("SearchItems"));
    search << QVariant::fromValue(attributes);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(search);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2) {
        ADD_FAILURE() << "Secret Service search failed: " << reply.errorMessage().toStdString();
        return -1;
    }
    const auto paths
        = [&](int i) { return qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(i)).size(); };
    return int(paths(0) + paths(1));
}

SecretSchema *tokenSchema()
{
    return secret_schema_new("app.tavo.SessionToken", SECRET_SCHEMA_NONE, "service",
        SECRET_SCHEMA_ATTRIBUTE_STRING, "account", SECRET_SCHEMA_ATTRIBUTE_STRING, nullptr);
}

// Puts bytes in the token item of service, or takes the item away, behind any store's back.
bool storeItem(const QString &service, QByteArrayView bytes)
{
    const QByteArray name = service.toUtf8();
    SecretSchema *schema = tokenSchema();
    SecretValue *value = secret_value_new(bytes.data(), bytes.size(), "application/octet-stream");
    GError *error = nullptr;
    const bool stored = secret_password_store_binary_sync(schema, SECRET_COLLECTION_DEFAULT, "raw",
        value, nullptr, &error, "service", name.constData(), "account", "token", nullptr);
    secret_value_unref(value);
    secret_schema_unref(schema);
    const bool failed = error != nullptr;
    g_clear_error(&error);
    return stored && !failed;
}

bool clearItem(const QString &service)
{
    const QByteArray name = service.toUtf8();
    SecretSchema *schema = tokenSchema();
    GError *error = nullptr;
    const bool cleared = secret_password_clear_sync(
        schema, nullptr, &error, "service", name.constData(), "account", "token", nullptr);
    secret_schema_unref(schema);
    const bool failed = error != nullptr;
    g_clear_error(&error);
    return cleared && !failed;
}

} // namespace

TEST(MemoryTokenStore, HoldsWhatWasWritten)
{
    MemoryTokenStore empty;
    EXPECT_EQ(empty.read(), std::nullopt);
    empty.write(QStringLiteral("a"));
    EXPECT_EQ(empty.read(), QStringLiteral("a"));
    empty.write(QString());
    EXPECT_EQ(empty.read(), QString()); // an empty token is a token
    empty.write(std::nullopt);
    EXPECT_EQ(empty.read(), std::nullopt);

    const MemoryTokenStore seeded(QStringLiteral("seed"));
    EXPECT_EQ(seeded.read(), QStringLiteral("seed"));
}

// What a fresh store on service finds in the Secret Service.
std::optional<QString> storedToken(const QString &service)
{
    const KeychainTokenStore store(service);
    return store.fetch().result();
}

// Runs under scripts/test, where a test keyring on a private session bus is unlocked. This test
// fails (it does not skip) when no Secret Service takes the token.
TEST(KeychainTokenStore, WritesReadsAndClearsThroughTheSecretService)
{
    const QString service = uniqueService();
    KeychainTokenStore store(service);
    EXPECT_EQ(store.fetch().result(), std::nullopt);
    store.write(std::nullopt); // erasing nothing is quiet
    EXPECT_EQ(store.read(), std::nullopt);

    store.write(QStringLiteral("first"));
    store.write(QStringLiteral("s\u00e9cond \U0001F511"));
    EXPECT_EQ(store.read(), QStringLiteral("s\u00e9cond \U0001F511"))
        << "known before it is stored";
    ASSERT_TRUE(store.finishWrites(QDeadlineTimer::Forever));
    EXPECT_EQ(itemCount(service), 1) << "no Secret Service kept the token";
    // A second store on the same service reads the same item: the token is not only in memory.
    EXPECT_EQ(storedToken(service), QStringLiteral("s\u00e9cond \U0001F511"));

    store.write(QString());
    ASSERT_TRUE(store.finishWrites(QDeadlineTimer::Forever));
    EXPECT_EQ(itemCount(service), 1);
    EXPECT_EQ(storedToken(service), QString());

    store.write(std::nullopt);
    EXPECT_EQ(store.read(), std::nullopt);
    ASSERT_TRUE(store.finishWrites(QDeadlineTimer::Forever));
    EXPECT_EQ(itemCount(service), 0);
    EXPECT_EQ(storedToken(service), std::nullopt);
}

// A sign-out right after a sign-in: the erasing comes last at the Secret Service, whatever was
// still on its way. A write reaches it even when the store is gone first.
TEST(KeychainTokenStore, WritesReachTheSecretServiceInOrderEvenAfterTheStoreIsGone)
{
    const QString service = uniqueService();
    {
        KeychainTokenStore store(service);
        for (int round = 0; round < 20; ++round) {
            store.write(QStringLiteral("signed in %1").arg(round));
            store.write(std::nullopt);
            ASSERT_TRUE(store.finishWrites(QDeadlineTimer::Forever));
            ASSERT_EQ(storedToken(service), std::nullopt)
                << "an earlier write overtook the erasing";
        }
        store.write(QStringLiteral("first"));
        store.write(QStringLiteral("last"));
    }
    EXPECT_EVENTUALLY(storedToken(service) == QStringLiteral("last"));
    EXPECT_EQ(itemCount(service), 1);
    ASSERT_TRUE(clearItem(service));
}

TEST(KeychainTokenStore, BytesThatAreNotUtf8ReadAsAbsent)
{
    const QString service = uniqueService();
    ASSERT_TRUE(storeItem(service, QByteArrayView("\xff\xfe token", 8))) << "not stored";

    KeychainTokenStore store(service);
    EXPECT_EQ(store.fetch().result(), std::nullopt);
    store.write(std::nullopt);
    ASSERT_TRUE(store.finishWrites(QDeadlineTimer::Forever));
    EXPECT_EQ(itemCount(service), 0);
}

// Requests read the token on the main thread: once found or written it is known there at once,
// and the Secret Service is not asked again. A lookup that finds nothing (a keyring not yet
// unlocked) is asked again at the next fetch.
TEST(KeychainTokenStore, KeepsTheFirstTokenFoundAndAsksAgainWhileThereIsNone)
{
    const QString service = uniqueService();
    KeychainTokenStore store(service);
    EXPECT_EQ(store.fetch().result(), std::nullopt);
    ASSERT_TRUE(storeItem(service, "found")) << "not stored";
    EXPECT_EQ(store.read(), std::nullopt) << "nothing is known before it is fetched";
    EXPECT_EQ(store.fetch().result(), QStringLiteral("found"));
    EXPECT_EQ(store.read(), QStringLiteral("found"));

    ASSERT_TRUE(clearItem(service));
    EXPECT_EQ(store.fetch().result(), QStringLiteral("found"));
    store.write(QStringLiteral("written"));
    ASSERT_TRUE(store.finishWrites(QDeadlineTimer::Forever));
    ASSERT_TRUE(clearItem(service));
    EXPECT_EQ(store.fetch().result(), QStringLiteral("written"));
    store.write(std::nullopt);
    EXPECT_EQ(store.read(), std::nullopt);
    EXPECT_EQ(store.fetch().result(), std::nullopt);
}

// Without any Secret Service (no session bus at all) the token lives in memory for the run. The
// check runs in a fresh process: libsecret keeps its first bus connection for the life of one.
TEST(KeychainTokenStore, KeepsTheTokenInMemoryWhenNoSecretServiceAnswers)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tavo-test-bus", 1);
            KeychainTokenStore store(uniqueService());
            store.write(QStringLiteral("kept"));
            store.finishWrites(QDeadlineTimer::Forever);
            const bool kept = store.fetch().result() == QStringLiteral("kept");
            const bool alone = !storedToken(store.service()).has_value();
            store.write(std::nullopt);
            const bool erased = !store.fetch().result().has_value();
            std::exit(kept && alone && erased ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
