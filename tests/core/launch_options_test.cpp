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

// A launch setting is named as given exactly when its reader takes a value for it from the
// command line: only the settings the program reads, however the arguments are shaped.
// A text of three numbers that names no day of the calendar would show one date and play the
// grid of another: it is passed over and said like any other text that is no day.
TEST_F(LaunchOptionsTest, ATodayThatIsNoCalendarDayIsPassedOver)
{
    const auto refusal = [](const char *text, const char *source, const char *instead) {
        return QStringLiteral("TavoToday \"%1\" from the %2 is not used: it is not a day "
                              "(YYYY-MM-DD); %3")
            .arg(QString::fromUtf8(text), QString::fromUtf8(source), QString::fromUtf8(instead));
    };
    for (const char *text : { "2026-02-30", "2026-13-45", "0000-00-00", "2025-02-29" }) {
        const LaunchOptions given
            = options({ QStringLiteral("-TavoToday"), QString::fromUtf8(text) });
        EXPECT_EQ(given.today(), std::nullopt) << text;
        EXPECT_EQ(given.todayRefusals(),
            QStringList { refusal(text, "command line", "the real date is used instead") });
    }
    EXPECT_EQ(options({ QStringLiteral("-TavoToday"), QStringLiteral("2028-02-29") }).today(),
        Day(2028, 2, 29));
    EXPECT_EQ(options({ QStringLiteral("-TavoToday"), QStringLiteral("2026-12-31") }).today(),
        Day(2026, 12, 31));

    // The preferences' day is checked the same way.
    store("TavoToday", QStringLiteral("2026-02-30"));
    EXPECT_EQ(options({}).today(), std::nullopt);
    EXPECT_EQ(options({}).todayRefusals(),
        QStringList { refusal("2026-02-30", "preferences", "the real date is used instead") });
    store("TavoToday", QStringLiteral("2024-02-29"));
    EXPECT_EQ(
        options({ QStringLiteral("-TavoToday"), QStringLiteral("2026-02-29") }).todayRefusals(),
        QStringList { refusal("2026-02-29", "command line",
            "the day 2024-02-29 from the preferences is used instead") });
}

TEST_F(LaunchOptionsTest, GivenKeysAreTheSettingsTheReadersTake)
{
    store("TavoAPIBase", QStringLiteral("https://a.example"));
    const struct
    {
        QStringList arguments;
        QStringList keys;
    } rows[] = {
        { {}, {} },
        { { QStringLiteral("tavo://daily"), QStringLiteral("-TavoToday"),
              QStringLiteral("2026-03-01"), QStringLiteral("-TavoAPIBase") },
            { QStringLiteral("TavoToday") } },
        { { QStringLiteral("-TavoToday"), QStringLiteral("-TavoStorageRoot"),
              QStringLiteral("/x") },
            { QStringLiteral("TavoStorageRoot"), QStringLiteral("TavoToday") } },
        { { QStringLiteral("-TavoAPIBase=https://b.example"), QStringLiteral("x") }, {} },
        { { QStringLiteral("-TavoFoo"), QStringLiteral("1"), QStringLiteral("-TavoUITest"),
              QStringLiteral("1"), QStringLiteral("-tavotoday"), QStringLiteral("2026-03-01") },
            {} },
        { { QStringLiteral("-TavoToday\x1b[2J"), QStringLiteral("1"),
              QStringLiteral("-TavoToday\ntavo: x"), QStringLiteral("1") },
            {} },
    };
    for (const auto &row : rows)
        EXPECT_EQ(options(row.arguments).givenKeys(), row.keys)
            << row.arguments.join(u' ').toStdString();

    // What the readers take from the keys above.
    const LaunchOptions both = options(
        { QStringLiteral("-TavoToday"), QStringLiteral("-TavoStorageRoot"), QStringLiteral("/x") });
    EXPECT_EQ(both.storageRoot(), QStringLiteral("/x"));
    EXPECT_EQ(both.text(QStringLiteral("TavoToday")), QStringLiteral("-TavoStorageRoot"));
    EXPECT_EQ(options({ QStringLiteral("-TavoAPIBase=https://b.example"), QStringLiteral("x") })
                  .apiBase(),
        QUrl(QStringLiteral("https://a.example")));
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
constexpr const char *userInfo = "a user name or password is not accepted (it is left out here)";
constexpr const char *userInfoAndHttpElsewhere
    = "a user name or password is not accepted (it is left out here), and plain http is accepted "
      "only to this machine (localhost, 127.0.0.0/8, ::1)";
constexpr const char *userInfoAndNoAddress
    = "a user name or password is not accepted (it is left out here), and it is not a web address";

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
        // before the last "@" goes, whatever the text's shape; the reason speaks of the address
        // as shown.
        BaseCase { "userInfo", "http://ann:s3cret@api.tavo.example/v1", false,
            userInfoAndHttpElsewhere, "http://api.tavo.example/v1" },
        BaseCase { "userInfoAndQueryWithAt", "http://ann:s3cret@api.tavo.example/v1?k=a@b", false,
            userInfoAndHttpElsewhere, "http://b" },
        BaseCase { "userInfoNoScheme", "ann:s3cret@api.tavo.example", false, userInfoAndNoAddress,
            "api.tavo.example" },
        BaseCase { "slashInPassword", "http://user:pa/ss@127.0.0.1:42155/v1", false, userInfo,
            "http://127.0.0.1:42155/v1" },
        BaseCase { "questionMarkInPassword", "http://user:pa?ss@host/v1", false,
            userInfoAndHttpElsewhere, "http://host/v1" },
        BaseCase {
            "hashInPassword", "https://user:pa#ss@host/v1", false, userInfo, "https://host/v1" },
        BaseCase { "atInPassword", "https://user:p@ss@host.example/v1", false, userInfo,
            "https://host.example/v1" },
        BaseCase { "noSchemeSlashes", "//user:pw@host/v1", false,
            "a user name or password is not accepted (it is left out here), and only https is "
            "accepted, or http to this machine",
            "//host/v1" },
        BaseCase { "oneSlash", "http:/user:pw@host/v1", false,
            "a user name or password is not accepted (it is left out here), and it names no host",
            "http:/host/v1" },
        BaseCase { "backslashes", "https:\\\\user:pw@host/v1", false, userInfoAndNoAddress,
            "https:\\\\host/v1" },
        // User info makes an otherwise sound address unusable, however the "@" is written.
        BaseCase { "userInfoLoopback", "http://u:pw@127.0.0.1/v1", false, userInfo,
            "http://127.0.0.1/v1" },
        BaseCase { "userInfoLocalhost", "http://u:pw@localhost:9000/v1", false, userInfo,
            "http://localhost:9000/v1" },
        BaseCase { "userInfoIPv6Loopback", "http://u:pw@[::1]:8080/v1", false, userInfo,
            "http://[::1]:8080/v1" },
        BaseCase { "userInfoHttps", "https://u:pw@api.tavo.example/v1", false, userInfo,
            "https://api.tavo.example/v1" },
        BaseCase { "userNameOnly", "https://u@api.tavo.example/v1", false, userInfo,
            "https://api.tavo.example/v1" },
        BaseCase { "percentAt", "http://ann:s3cret%40evil.example/v1", false,
            userInfoAndHttpElsewhere, "http://evil.example/v1" },
        BaseCase { "percentAtLoopback", "https://ann:s3cret%40127.0.0.1/v1", false, userInfo,
            "https://127.0.0.1/v1" },
        BaseCase { "fullWidthAt", "http://ann:s3cret\uff20evil.example/v1", false,
            userInfoAndHttpElsewhere, "http://evil.example/v1" },
        BaseCase { "smallAt", "https://ann:s3cret\ufe6bapi.tavo.example/v1", false, userInfo,
            "https://api.tavo.example/v1" },
        BaseCase { "encodedWhole", "http%3A%2F%2Fann%3As3cret%40evil.example%2Fv1", false,
            userInfoAndHttpElsewhere, "http://evil.example/v1" },
        BaseCase { "encodedTwice", "https://ann:s3cret%2540api.tavo.example/v1", false, userInfo,
            "https://api.tavo.example/v1" },
        BaseCase { "encodedEveryByte",
            "%68%74%74%70%73%3a%2f%2f%61%3a%73%33%63%72%65%74%40%68%2f%76%31", false, userInfo,
            "https://h/v1" },
        BaseCase { "queryToken", "http://api.tavo.example/v1?token=s3cret", false, httpElsewhere,
            "http://api.tavo.example/v1" },
        BaseCase { "fragmentToken", "http://api.tavo.example/v1#token=s3cret", false, httpElsewhere,
            "http://api.tavo.example/v1" },
        BaseCase { "encodedQueryToken", "http%3A%2F%2Fapi.tavo.example%2Fv1%3Ftoken%3Ds3cret",
            false, "it is not a web address as written (it is shown decoded here)",
            "http://api.tavo.example/v1" },
        BaseCase { "encodedPath", "https://api.tavo.example/v1%2Fx", true },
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
