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
    const char *reason = nullptr; // why it is refused; null: nothing is said
    const char *shown = nullptr; // how the refusal shows the address; null: as given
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

// A day that is no day is passed over for the next place that holds one, and said once for the
// place it came from, with the day used instead; a sound day from the command line hides the
// preferences' text.
TEST_F(LaunchOptionsTest, ATodayThatIsNoDayIsPassedOverAndSaid)
{
    const QString tomorrow = QStringLiteral("tomorrow");
    const auto line = [](const char *text, const char *source, const char *instead) {
        return QStringLiteral("TavoToday \"%1\" from the %2 is not used: it is not a day "
                              "(YYYY-MM-DD); %3")
            .arg(QString::fromUtf8(text), QString::fromUtf8(source), QString::fromUtf8(instead));
    };
    const char *realDate = "the real date is used instead";
    EXPECT_EQ(options({ QStringLiteral("-TavoToday"), tomorrow }).todayRefusals(),
        QStringList { line("tomorrow", "command line", realDate) });
    EXPECT_EQ(
        options({ QStringLiteral("-TavoToday"), QStringLiteral("2026-03-01") }).todayRefusals(),
        QStringList());
    EXPECT_EQ(options({}).todayRefusals(), QStringList());

    store("TavoToday", QStringLiteral("2025-12-24"));
    EXPECT_EQ(options({ QStringLiteral("-TavoToday"), tomorrow }).today(), Day(2025, 12, 24));
    EXPECT_EQ(options({ QStringLiteral("-TavoToday"), tomorrow }).todayRefusals(),
        QStringList { line("tomorrow", "command line",
            "the day 2025-12-24 from the preferences is used instead") });

    store("TavoToday", QStringLiteral("someday\nsoon"));
    EXPECT_FALSE(options({}).today());
    EXPECT_EQ(
        options({}).todayRefusals(), QStringList { line("someday?soon", "preferences", realDate) });
    EXPECT_EQ(options({ QStringLiteral("-TavoToday"), tomorrow }).todayRefusals(),
        (QStringList { line("tomorrow", "command line", realDate),
            line("someday?soon", "preferences", realDate) }));
    EXPECT_EQ(
        options({ QStringLiteral("-TavoToday"), QStringLiteral("2026-03-01") }).todayRefusals(),
        QStringList());
}

TEST_F(LaunchOptionsTest, GivenKeysAreTheCommandLinesSettings)
{
    store("TavoAPIBase", QStringLiteral("https://a.example"));
    EXPECT_EQ(options({ QStringLiteral("tavo://daily"), QStringLiteral("-TavoToday"),
                          QStringLiteral("2026-03-01"), QStringLiteral("-TavoStorageRoot"),
                          QStringLiteral("-TavoToday"), QStringLiteral("-TavoToday"),
                          QStringLiteral("x"), QStringLiteral("-TavoAPIBase") })
                  .givenKeys(),
        (QStringList { QStringLiteral("TavoToday"), QStringLiteral("TavoStorageRoot") }));
    EXPECT_EQ(options({}).givenKeys(), QStringList());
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

TEST_P(APIBase, OnlyHttpsOrLoopbackHttpIsUsedAndARefusalSaysWhy)
{
    QTemporaryDir dir;
    auto settings = std::make_shared<QSettings>(
        dir.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat);
    const LaunchOptions options({ QStringLiteral("tavo"), QStringLiteral("-TavoAPIBase"),
                                    QString::fromUtf8(GetParam().address) },
        settings);
    EXPECT_EQ(options.apiBase().has_value(), GetParam().accepted);
    if (GetParam().accepted) {
        EXPECT_EQ(options.apiBase()->toString(), QString::fromUtf8(GetParam().address));
    }
    if (GetParam().reason) {
        const char *shown = GetParam().shown ? GetParam().shown : GetParam().address;
        EXPECT_EQ(options.apiBaseRefusal(),
            QStringLiteral("TavoAPIBase \"%1\" from the command line is not used: %2")
                .arg(QString::fromUtf8(shown), QString::fromUtf8(GetParam().reason)));
    } else {
        EXPECT_EQ(options.apiBaseRefusal(), std::nullopt);
    }
}

constexpr const char *httpElsewhere
    = "plain http is accepted only to this machine (localhost, 127.0.0.0/8, ::1)";
constexpr const char *noAddress = "it is not a web address";
constexpr const char *httpsOnly = "only https is accepted, or http to this machine";
constexpr const char *noHost = "it names no host";

INSTANTIATE_TEST_SUITE_P(Addresses, APIBase,
    ::testing::Values(BaseCase { "https", "https://api.tavo.example/v1", true },
        BaseCase { "httpLoopback", "http://127.0.0.1:8080", true },
        BaseCase { "httpLoopbackRange", "http://127.4.5.6", true },
        BaseCase { "httpLocalhost", "http://localhost:9000/api", true },
        BaseCase { "httpIPv6Loopback", "http://[::1]:8080", true },
        BaseCase { "httpRemote", "http://api.tavo.example", false, httpElsewhere },
        BaseCase { "httpLookalike", "http://127.0.0.1.example.com", false, httpElsewhere },
        BaseCase { "httpPrivate", "http://10.0.0.1", false, httpElsewhere },
        BaseCase { "ftp", "ftp://api.tavo.example", false, httpsOnly },
        BaseCase { "noHost", "https://", false, noHost },
        BaseCase { "noScheme", "api.tavo.example/v1", false, noAddress },
        BaseCase { "garbage", "not a url", false, noAddress },
        // The password is no one else's business, even in the player's own terminal, and nor is
        // a token in a query or fragment. A password may hold "/", "?", "#" and "@", so all
        // before the last "@" goes, whatever the text's shape.
        BaseCase { "userInfo", "http://ann:s3cret@api.tavo.example/v1", false, httpElsewhere,
            "http://api.tavo.example/v1" },
        BaseCase { "userInfoAndQueryWithAt", "http://ann:s3cret@api.tavo.example/v1?k=a@b", false,
            httpElsewhere, "http://b" },
        BaseCase { "userInfoNoScheme", "ann:s3cret@api.tavo.example", false, noAddress,
            "api.tavo.example" },
        BaseCase {
            "slashInPassword", "http://user:pa/ss@host/v1", false, noAddress, "http://host/v1" },
        BaseCase { "questionMarkInPassword", "http://user:pa?ss@host/v1", false, noAddress,
            "http://host/v1" },
        BaseCase {
            "hashInPassword", "http://user:pa#ss@host/v1", false, noAddress, "http://host/v1" },
        BaseCase { "atInPassword", "http://user:p@ss@host.example/v1", false, noAddress,
            "http://host.example/v1" },
        BaseCase { "noSchemeSlashes", "//user:pw@host/v1", false, httpsOnly, "//host/v1" },
        BaseCase { "oneSlash", "http:/user:pw@host/v1", false, noHost, "http:/host/v1" },
        BaseCase {
            "backslashes", "http:\\\\user:pw@host/v1", false, noAddress, "http:\\\\host/v1" },
        BaseCase { "queryToken", "http://api.tavo.example/v1?token=s3cret", false, httpElsewhere,
            "http://api.tavo.example/v1" },
        BaseCase { "fragmentToken", "http://api.tavo.example/v1#token=s3cret", false, httpElsewhere,
            "http://api.tavo.example/v1" },
        // One line, whatever the text holds.
        BaseCase { "lineBreak", "https://api.tavo\nexample\u202e/v1", false, noAddress,
            "https://api.tavo?example?/v1" },
        BaseCase { "empty", "", false }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(LaunchOptionsTest, ARefusedAddressFromThePreferencesSaysSo)
{
    store("TavoAPIBase", QStringLiteral("http://10.0.0.1/v1"));
    EXPECT_FALSE(options({}).apiBase());
    EXPECT_EQ(options({}).apiBaseRefusal(),
        QStringLiteral("TavoAPIBase \"http://10.0.0.1/v1\" from the preferences is not used: "
                       "plain http is accepted only to this machine (localhost, 127.0.0.0/8, "
                       "::1)"));
    // The command line's address is the one used, and it is sound.
    EXPECT_EQ(options({ QStringLiteral("-TavoAPIBase"), QStringLiteral("https://a.example") })
                  .apiBaseRefusal(),
        std::nullopt);
}

TEST_F(LaunchOptionsTest, ARefusedAddressIsShownUpTo200Characters)
{
    const auto address = [](int length) -> QString {
        return QStringLiteral("http://") + QString(length - 15, u'a') + QStringLiteral(".example");
    };
    const auto shown = [this](const QString &address) {
        const auto refusal = options({ QStringLiteral("-TavoAPIBase"), address }).apiBaseRefusal();
        return refusal ? refusal->section(u'"', 1, 1) : QString();
    };
    EXPECT_EQ(shown(address(200)), address(200));
    EXPECT_EQ(shown(address(201)), address(201).left(199) + u'\u2026');
}
