#include "core/launch_options.h"

#include <QDir>
#include <QTemporaryDir>

#include "printers.h"

#include <gtest/gtest.h>

using namespace core;

namespace {

class LaunchOptionsTest : public ::testing::Test
{
protected:
    LaunchOptions options(QStringList arguments) const
    {
        arguments.prepend(QStringLiteral("tavo"));
        return LaunchOptions(arguments, m_settings);
    }
    void store(const char *key, const QVariant &value) const
    {
        m_settings->setValue(QString::fromLatin1(key), value);
    }

    QTemporaryDir m_dir;
    std::shared_ptr<QSettings> m_settings = std::make_shared<QSettings>(
        m_dir.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat);
};

struct BaseCase
{
    const char *name;
    const char *address;
    bool accepted;
};

void PrintTo(const BaseCase &row, std::ostream *out)
{
    *out << row.name;
}

class APIBase : public ::testing::TestWithParam<BaseCase>
{
};

} // namespace

TEST_F(LaunchOptionsTest, NothingSetGivesNoOverrides)
{
    const LaunchOptions none = options({});
    EXPECT_FALSE(none.storageRoot());
    EXPECT_FALSE(none.today());
    EXPECT_FALSE(none.apiBase());
    EXPECT_FALSE(none.isUITest());
}

TEST_F(LaunchOptionsTest, TodayComesFromTheCommandLineBeforeThePreferences)
{
    EXPECT_EQ(options({ QStringLiteral("-TavoToday"), QStringLiteral("2026-03-01") }).today(),
        Day(2026, 3, 1));
    EXPECT_EQ(options({ QStringLiteral("-TavoToday"), QStringLiteral("2026-3-1") }).today(),
        Day(2026, 3, 1));
    EXPECT_FALSE(options({ QStringLiteral("-TavoToday"), QStringLiteral("tomorrow") }).today());
    EXPECT_FALSE(options({ QStringLiteral("-TavoToday") }).today()); // a key without its value

    store("TavoToday", QStringLiteral("2025-12-24"));
    EXPECT_EQ(options({}).today(), Day(2025, 12, 24));
    EXPECT_EQ(options({ QStringLiteral("-TavoToday"), QStringLiteral("2026-03-01") }).today(),
        Day(2026, 3, 1));
    // Read afresh every time.
    store("TavoToday", QStringLiteral("2025-12-25"));
    EXPECT_EQ(options({}).today(), Day(2025, 12, 25));
}

TEST_F(LaunchOptionsTest, StorageRootIsAnAbsoluteFolder)
{
    EXPECT_EQ(
        options({ QStringLiteral("-TavoStorageRoot"), m_dir.path() }).storageRoot(), m_dir.path());
    EXPECT_EQ(
        options({ QStringLiteral("-TavoStorageRoot"), QStringLiteral("relative/x") }).storageRoot(),
        QDir::current().absoluteFilePath(QStringLiteral("relative/x")));
    EXPECT_FALSE(options({ QStringLiteral("-TavoStorageRoot"), QString() }).storageRoot());
}

TEST_F(LaunchOptionsTest, UITestReadsBooleans)
{
    EXPECT_TRUE(options({ QStringLiteral("-TavoUITest"), QStringLiteral("YES") }).isUITest());
    EXPECT_TRUE(options({ QStringLiteral("-TavoUITest"), QStringLiteral("1") }).isUITest());
    EXPECT_FALSE(options({ QStringLiteral("-TavoUITest"), QStringLiteral("NO") }).isUITest());
    store("TavoUITest", true);
    EXPECT_TRUE(options({}).isUITest());
}

TEST_P(APIBase, OnlyHttpsOrLoopbackHttpIsUsed)
{
    QTemporaryDir dir;
    auto settings = std::make_shared<QSettings>(
        dir.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat);
    const LaunchOptions options({ QStringLiteral("tavo"), QStringLiteral("-TavoAPIBase"),
                                    QString::fromLatin1(GetParam().address) },
        settings);
    EXPECT_EQ(options.apiBase().has_value(), GetParam().accepted);
    if (GetParam().accepted) {
        EXPECT_EQ(options.apiBase()->toString(), QString::fromLatin1(GetParam().address));
    }
}

INSTANTIATE_TEST_SUITE_P(Addresses, APIBase,
    ::testing::Values(BaseCase { "https", "https://api.tavo.example/v1", true },
        BaseCase { "httpLoopback", "http://127.0.0.1:8080", true },
        BaseCase { "httpLoopbackRange", "http://127.4.5.6", true },
        BaseCase { "httpLocalhost", "http://localhost:9000/api", true },
        BaseCase { "httpIPv6Loopback", "http://[::1]:8080", true },
        BaseCase { "httpRemote", "http://api.tavo.example", false },
        BaseCase { "httpLookalike", "http://127.0.0.1.example.com", false },
        BaseCase { "httpPrivate", "http://10.0.0.1", false },
        BaseCase { "ftp", "ftp://api.tavo.example", false },
        BaseCase { "noHost", "https://", false }, BaseCase { "garbage", "not a url", false },
        BaseCase { "empty", "", false }),
    [](const auto &info) { return std::string(info.param.name); });
