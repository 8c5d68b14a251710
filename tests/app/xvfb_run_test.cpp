// Starts the real program on a virtual X server as a user would, with links on its command line.
#include "app/first_launch.h"

#include "render_probes.h"
#include "silent_secret_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <gtest/gtest.h>

#include <csignal>

#include <unistd.h>

namespace {

constexpr QSize screenSize { 1440, 900 };

class XvfbRun : public testing::Test
{
protected:
    void SetUp() override
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
        ASSERT_TRUE(home.isValid());
        for (const char *folder : { "home", "config", "data", "cache", "runtime", "storage" })
            QDir(home.path()).mkpath(QString::fromLatin1(folder));
        QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        startServer(xvfb);
    }
    void TearDown() override
    {
        for (QProcess *process : { &primary, &server }) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(3000))
                    process->kill();
                process->waitForFinished(3000);
            }
        }
    }

    QString runtime() const { return home.filePath(QStringLiteral("runtime")); }

    void startServer(const QString &xvfb)
    {
        // A display number nobody uses: no lock file of an X server for it.
        for (int n = 100 + getpid() % 400;; ++n) {
            if (!QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n))) {
                display = QStringLiteral(":%1").arg(n);
                break;
            }
        }
        server.start(xvfb,
            { display, QStringLiteral("-screen"), QStringLiteral("0"),
                QStringLiteral("%1x%2x24").arg(screenSize.width()).arg(screenSize.height()),
                QStringLiteral("-nolisten"), QStringLiteral("tcp") });
        ASSERT_TRUE(server.waitForStarted(tavo_test::waitTimeoutMs));
        const QString socket = QStringLiteral("/tmp/.X11-unix/X") + display.mid(1);
        ASSERT_EVENTUALLY(QFile::exists(socket));
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("HOME"), home.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
        // The X and font libraries keep caches for the life of the process.
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        env.insert(extraEnvironment);
        return env;
    }

    void launch(QProcess &process, const QString &link) { launch(process, QStringList { link }); }
    void launch(QProcess &process, const QStringList &arguments)
    {
        process.setProcessEnvironment(environment());
        process.start(QStringLiteral(TAVO_BINARY),
            QStringList {
                QStringLiteral("-TavoStorageRoot"), home.filePath(QStringLiteral("storage")) }
                + arguments);
        ASSERT_TRUE(process.waitForStarted(tavo_test::waitTimeoutMs));
    }

    // Runs xdotool with arguments on the virtual display: pointer and keys as a user's would
    // come (through the X test extension).
    bool xdotool(const QStringList &arguments)
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (program.isEmpty())
            return false;
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(program, arguments);
        return process.waitForFinished(tavo_test::waitTimeoutMs) && process.exitCode() == 0;
    }
    bool click(QPoint at)
    {
        return xdotool({ QStringLiteral("mousemove"), QString::number(at.x()),
            QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1") });
    }
    // Presses a key by its X name ("Escape").
    bool pressKey(const QString &name) { return xdotool({ QStringLiteral("key"), name }); }
    // Turns the mouse wheel down clicks times at a point.
    bool scrollDown(QPoint at, int clicks)
    {
        return xdotool(
            { QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(clicks),
                QStringLiteral("--delay"), QStringLiteral("40"), QStringLiteral("5") });
    }

    // The whole screen as the X server shows it.
    QImage grab()
    {
        const QString file = home.filePath(QStringLiteral("screen.png"));
        QProcess grabber;
        grabber.setProcessEnvironment(environment());
        grabber.start(
            QCoreApplication::applicationFilePath(), { QStringLiteral("--grab-screen"), file });
        if (!grabber.waitForFinished(tavo_test::waitTimeoutMs) || grabber.exitCode() != 0)
            return {};
        return QImage(file);
    }

    static bool isStrong(QRgb pixel) { return QColor(pixel).hsvSaturation() > 140; }

    // How many strongly coloured pixels area of screen holds.
    static int strongPixels(const QImage &screen, const QRect &area)
    {
        int strong = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                strong += isStrong(screen.pixel(x, y)) ? 1 : 0;
        return strong;
    }

    // The page under the tabs.
    static QRect page(const QRect &frame) { return frame.adjusted(0, 80, 0, 0); }

    // The Me page, not a placeholder: the player's avatar, a strongly coloured sticker in the
    // middle of the profile card at the top.
    static bool showsMePage(const QImage &screen, const QRect &frame)
    {
        const QRect avatar(frame.center().x() - 60, frame.top() + 80, 120, 150);
        return selectedTab(screen, frame) == 3 && strongPixels(screen, avatar) > 2000;
    }

    // A pushed page: the accent back chevron at the leading end of the bar under the tabs.
    static bool showsPushedPage(const QImage &screen, const QRect &frame)
    {
        return strongPixels(screen, QRect(frame.left(), frame.top() + 74, 60, 44)) > 4;
    }

    // The sticker book's link: the accent count at the trailing end of the Stickers heading,
    // the first strongly coloured thing along the column's trailing edge.
    static std::optional<QPoint> stickerBookLink(const QImage &screen, const QRect &frame)
    {
        const QRect strip(frame.center().x() + 300 - 90, frame.top() + 80, 90, frame.height() - 90);
        for (int y = strip.top(); y <= strip.bottom(); ++y)
            for (int x = strip.left(); x <= strip.right(); ++x)
                if (isStrong(screen.pixel(x, y)))
                    return QPoint(frame.center().x() + 300 - 30, y + 6);
        return std::nullopt;
    }

    // The left edge of the four tabs of 88 points centred at the top of the window.
    static int tabsLeft(const QRect &frame) { return frame.x() + (frame.width() - 4 * 88) / 2; }

    // The tab drawn in the accent colour, by counting strongly coloured pixels under each tab,
    // below the menu bar.
    static int selectedTab(const QImage &screen, const QRect &frame)
    {
        const int left = tabsLeft(frame);
        int best = -1;
        int bestCount = 40;
        for (int tab = 0; tab < 4; ++tab) {
            int count = 0;
            for (int y = frame.y(); y < frame.y() + 120; ++y)
                for (int x = left + tab * 88; x < left + (tab + 1) * 88; ++x)
                    count += isStrong(screen.pixel(x, y)) ? 1 : 0;
            if (count > bestCount) {
                best = tab;
                bestCount = count;
            }
        }
        return best;
    }

    // The middle of a tab: across, the tab's centre; down, the middle of the selected tab's
    // strongly coloured pixels (its symbol and title).
    static std::optional<QPoint> tabCentre(
        const QImage &screen, const QRect &frame, int selected, int tab)
    {
        const int left = tabsLeft(frame) + selected * 88;
        long sum = 0;
        int count = 0;
        for (int y = frame.y(); y < frame.y() + 120; ++y)
            for (int x = left; x < left + 88; ++x)
                if (isStrong(screen.pixel(x, y))) {
                    sum += y;
                    ++count;
                }
        if (count == 0)
            return std::nullopt;
        return QPoint(tabsLeft(frame) + tab * 88 + 44, int(sum / count));
    }

    static QRect frame() { return app::firstLaunchFrame(QRect(QPoint(0, 0), screenSize)); }

    // The play screen: no tabs, and the accent pause and More buttons at the bar's trailing end.
    static bool showsPlayScreen(const QImage &screen, const QRect &frame)
    {
        if (selectedTab(screen, frame) != -1)
            return false;
        int count = 0;
        for (int y = frame.y(); y < frame.y() + 80; ++y)
            for (int x = frame.right() - 120; x < frame.right(); ++x)
                count += isStrong(screen.pixel(x, y)) ? 1 : 0;
        return count > 20;
    }

    // Waits until the window shows tab selected; the render tool keeps what it saw as name.
    bool waitForTab(int tab, const QString &name, QImage *seen = nullptr)
    {
        return waitForScreen([tab](const QImage &screen,
                                 const QRect &frame) { return selectedTab(screen, frame) == tab; },
            name, seen);
    }

    // Waits until shows holds for the window's frame on the screen; the render tool keeps what it
    // saw as name.
    template <typename Shows>
    bool waitForScreen(Shows shows, const QString &name, QImage *seen = nullptr)
    {
        const QRect frame = this->frame();
        QImage screen;
        const bool found = QTest::qWaitFor(
            [&] {
                screen = grab();
                return !screen.isNull() && shows(screen, frame);
            },
            tavo_test::waitTimeoutMs);
        if (!screen.isNull())
            tavo_test::keepPicture(screen.copy(frame), name);
        if (seen)
            *seen = screen;
        return found;
    }

    QTemporaryDir home;
    QProcessEnvironment extraEnvironment;
    QString display;
    QProcess server;
    QProcess primary;
};

TEST_F(XvfbRun, StreakLinkOpensMeAndASecondLaunchHandsOverItsLink)
{
    launch(primary, QStringLiteral("tavo://streak"));
    EXPECT_TRUE(waitForScreen(showsMePage, QStringLiteral("window-me")));
    ASSERT_EVENTUALLY(QFile::exists(runtime() + QStringLiteral("/tavo-links")));

    QProcess second;
    launch(second, QStringLiteral("tavo://daily/hard"));
    ASSERT_TRUE(second.waitForFinished(tavo_test::waitTimeoutMs))
        << "the second launch kept running";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(primary.state(), QProcess::Running);
    // The hard daily opens on Today, over the whole window.
    EXPECT_TRUE(waitForScreen(showsPlayScreen, QStringLiteral("window-hard-daily")));
}

TEST_F(XvfbRun, ArchiveTabShowsTheMonthCalendar)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xdotool is not installed (scripts/setup installs it)";
    launch(primary, QStringList { QStringLiteral("-TavoToday"), QStringLiteral("2026-01-15") });
    QImage screen;
    ASSERT_TRUE(waitForTab(0, QStringLiteral("window-start"), &screen));
    const std::optional<QPoint> archive = tabCentre(screen, frame(), 0, 1);
    ASSERT_TRUE(archive.has_value());
    ASSERT_TRUE(click(*archive));
    ASSERT_TRUE(waitForTab(1, QStringLiteral("window-archive"), &screen));
    // The calendar, not a placeholder: today's cell is outlined in the accent colour, a small
    // rounded box in the page below the tabs.
    const int strong = strongPixels(screen, frame().adjusted(0, 120, 0, 0));
    EXPECT_GT(strong, 150);
    EXPECT_LT(strong, 5000);
}

// A logout or `kill` ends the program through its normal quit: the window frame is kept.
TEST_F(XvfbRun, TerminationKeepsTheWindowFrame)
{
    launch(primary, QStringLiteral("tavo://streak"));
    ASSERT_TRUE(waitForTab(3, QStringLiteral("window-before-sigterm")));
    const QString preferences = home.filePath(QStringLiteral("config/Tavo/preferences.json"));

    ASSERT_EQ(::kill(pid_t(primary.processId()), SIGTERM), 0);
    ASSERT_TRUE(primary.waitForFinished(tavo_test::waitTimeoutMs))
        << "SIGTERM did not end the program";
    EXPECT_EQ(primary.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(primary.exitCode(), 0);

    QFile file(preferences);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "no preferences were written";
    const QJsonObject stored = QJsonDocument::fromJson(file.readAll()).object();
    EXPECT_FALSE(stored.value(QStringLiteral("tavo.window.frame")).toString().isEmpty());
    // The link socket went with the normal quit too.
    EXPECT_FALSE(QFile::exists(runtime() + QStringLiteral("/tavo-links")));
}

struct QuitSignalCase
{
    const char *name;
    int signal;
};

void PrintTo(const QuitSignalCase &row, std::ostream *out)
{
    *out << row.name;
}

class XvfbQuitWhileTheKeyringWaits : public XvfbRun,
                                     public testing::WithParamInterface<QuitSignalCase>
{
};

// A keyring that never answers (locked, its unlock prompt unanswered) holds the start-up's
// lookup of the token of a player signed in last time; a logout or Ctrl+C still ends the program
// through its normal quit, and the call is left waiting.
TEST_P(XvfbQuitWhileTheKeyringWaits, TheSignalEndsTheProgram)
{
    const tavo_test::SilentSecretService keyring;
    ASSERT_TRUE(keyring.isRegistered());
    extraEnvironment.insert(QStringLiteral("SECRET_SERVICE_BUS_NAME"), keyring.name());
    QDir(home.path()).mkpath(QStringLiteral("config/Tavo"));
    const QString preferences = home.filePath(QStringLiteral("config/Tavo/preferences.json"));
    QFile planted(preferences);
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    const QJsonObject profile { { QStringLiteral("username"), QStringLiteral("ann") },
        { QStringLiteral("tint"), QStringLiteral("ocean") },
        { QStringLiteral("showcase"), QJsonArray() },
        { QStringLiteral("avatar"),
            QJsonObject { { QStringLiteral("color"), QStringLiteral("ocean") },
                { QStringLiteral("sticker"), QStringLiteral("owl") } } } };
    planted.write(QJsonDocument(
        QJsonObject { { QStringLiteral("tavo.account.profile"),
            QString::fromUtf8(QJsonDocument(profile).toJson(QJsonDocument::Compact)) } })
                      .toJson());
    planted.close();

    launch(primary, QStringLiteral("tavo://streak"));
    ASSERT_TRUE(waitForTab(3, QStringLiteral("window-keyring-waits")));
    ASSERT_EVENTUALLY(keyring.calls() >= 1) << "the program never asked the keyring";

    ASSERT_EQ(::kill(pid_t(primary.processId()), GetParam().signal), 0);
    ASSERT_TRUE(primary.waitForFinished(tavo_test::waitTimeoutMs))
        << "the signal did not end the program";
    EXPECT_EQ(primary.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(primary.exitCode(), 0);
    EXPECT_EQ(keyring.calls(), 1) << "the program outlasted its keyring call (which then gave up)";
    QFile file(preferences);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(QJsonDocument::fromJson(file.readAll())
                     .object()
                     .value(QStringLiteral("tavo.window.frame"))
                     .toString()
                     .isEmpty())
        << "the normal quit did not keep the window frame";
}

INSTANTIATE_TEST_SUITE_P(Signals, XvfbQuitWhileTheKeyringWaits,
    testing::Values(QuitSignalCase { "term", SIGTERM }, QuitSignalCase { "interrupt", SIGINT }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(XvfbRun, FriendsLinkShowsTheInvitationToSignIn)
{
    launch(primary, QStringLiteral("tavo://friends"));
    QImage screen;
    ASSERT_TRUE(waitForTab(2, QStringLiteral("window-friends"), &screen));
    // The invitation, not a placeholder: its full-width accent button "Create account or sign in"
    // and the three stickers above it fill a good part of the page below the tabs with strong
    // colour.
    EXPECT_GT(strongPixels(screen, frame().adjusted(0, 120, 0, 0)), 15000);
}

TEST_F(XvfbRun, MeTabReachesTheStickerBookAndBack)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xdotool is not installed (scripts/setup installs it)";
    launch(primary, QStringLiteral("tavo://streak"));
    QImage screen;
    ASSERT_TRUE(waitForScreen(showsMePage, QStringLiteral("window-me-top"), &screen));
    // Down the page beside the column until the Stickers heading shows.
    const QRect frame = this->frame();
    std::optional<QPoint> link;
    for (int turns = 0; turns < 12 && !link; ++turns) {
        ASSERT_TRUE(scrollDown(QPoint(frame.left() + 60, frame.center().y()), 3));
        link.reset();
        ASSERT_TRUE(waitForScreen(
            [&](const QImage &shown, const QRect &f) {
                link = stickerBookLink(shown, f);
                return true;
            },
            QStringLiteral("window-me-scrolled")));
    }
    ASSERT_TRUE(link.has_value()) << "the Stickers heading never showed";
    ASSERT_TRUE(click(*link));
    ASSERT_TRUE(waitForScreen(showsPushedPage, QStringLiteral("window-sticker-book"), &screen));

    // The first sticker of the grid (the pencil, owned from the start) opens its sheet, which
    // shows it large in the middle of the window, where the grid has a gap between stickers.
    const int columnLeft = frame.center().x() - 300;
    std::optional<QPoint> pencil;
    for (int y = frame.top() + 270; y < frame.bottom() && !pencil; ++y)
        for (int x = columnLeft + 40; x < columnLeft + 100 && !pencil; ++x)
            if (isStrong(screen.pixel(x, y)))
                pencil = QPoint(x, y + 20);
    ASSERT_TRUE(pencil.has_value());
    const QRect sheetMiddle(frame.center().x() - 40, frame.top() + 290, 80, 100);
    ASSERT_LT(strongPixels(screen, sheetMiddle), 500);
    ASSERT_TRUE(click(*pencil));
    EXPECT_TRUE(waitForScreen(
        [&](const QImage &shown, const QRect &) { return strongPixels(shown, sheetMiddle) > 3000; },
        QStringLiteral("window-sticker-detail")));
    ASSERT_TRUE(pressKey(QStringLiteral("Escape")));
    EXPECT_TRUE(waitForScreen(
        [&](const QImage &shown, const QRect &) { return strongPixels(shown, sheetMiddle) < 500; },
        QStringLiteral("window-sticker-book-again")));

    ASSERT_TRUE(click(QPoint(frame.left() + 30, frame.top() + 96)));
    EXPECT_TRUE(waitForScreen(
        [](const QImage &shown, const QRect &f) { return !showsPushedPage(shown, f); },
        QStringLiteral("window-me-back")));
}

TEST_F(XvfbRun, EditProfileChipOpensTheEditor)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xdotool is not installed (scripts/setup installs it)";
    launch(primary, QStringLiteral("tavo://streak"));
    QImage screen;
    ASSERT_TRUE(waitForScreen(showsMePage, QStringLiteral("window-me-card"), &screen));
    // The chip sits under the avatar, the name and the subtitle of the card.
    const QRect frame = this->frame();
    const int x = frame.center().x();
    int top = frame.top() + 80;
    while (top < frame.bottom() && !isStrong(screen.pixel(x, top)))
        ++top;
    int y = top; // the avatar's lowest coloured row
    for (int row = top; row < top + 130 && row < frame.bottom(); ++row)
        if (isStrong(screen.pixel(x, row)))
            y = row;
    // The editor's Cancel, in the accent, at the top leading corner of its sheet.
    const QRect cancel(x - 320, frame.top() + 20, 140, 140);
    ASSERT_LT(strongPixels(screen, cancel), 10);
    ASSERT_TRUE(click(QPoint(x, y + 96)));
    EXPECT_TRUE(waitForScreen(
        [&](const QImage &shown, const QRect &) { return strongPixels(shown, cancel) > 20; },
        QStringLiteral("window-profile-editor")));
}

} // namespace
