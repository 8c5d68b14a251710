// The real program started with launch settings it does not use: it says so once on standard
// error, naming what it uses instead, and runs on; a second start says the running window keeps
// its own settings; without a display it says it needs one.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

namespace {

class LaunchRefusal : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        for (const char *folder : { "config", "data", "cache", "runtime", "storage" })
            ASSERT_TRUE(QDir(m_home.path()).mkpath(QString::fromLatin1(folder)));
        QFile::setPermissions(m_home.filePath(QStringLiteral("runtime")),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The program's environment: this test's own home, the offscreen platform.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), m_home.path());
        for (const auto &[variable, folder] :
            { std::pair { "XDG_CONFIG_HOME", "config" }, { "XDG_DATA_HOME", "data" },
                { "XDG_CACHE_HOME", "cache" }, { "XDG_RUNTIME_DIR", "runtime" } })
            env.insert(QString::fromLatin1(variable), m_home.filePath(QString::fromLatin1(folder)));
        env.insert(QStringLiteral("TAVO_TRACE_STARTUP"), QStringLiteral("1"));
        // The font and platform libraries keep caches for the life of the process.
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        return env;
    }

    // Starts the program, with arguments after a storage root of its own (none is given when
    // ownStorage is false).
    void start(QProcess &program, QStringList arguments, bool ownStorage = true) const
    {
        start(program, std::move(arguments), ownStorage, environment());
    }
    void start(QProcess &program, QStringList arguments, bool ownStorage,
        const QProcessEnvironment &env) const
    {
        program.setProcessEnvironment(env);
        if (ownStorage)
            arguments = QStringList {
                QStringLiteral("-TavoStorageRoot"), m_home.filePath(QStringLiteral("storage"))
            } + arguments;
        program.start(QStringLiteral(TAVO_BINARY), arguments);
        ASSERT_TRUE(program.waitForStarted(tavo_test::waitTimeoutMs));
    }

    // What the program says until its first frame (or its end).
    static QByteArray untilFirstFrame(QProcess &program)
    {
        QByteArray said;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                said += program.readAllStandardError();
                return said.contains("tavo: first frame")
                    || program.state() == QProcess::NotRunning;
            },
            tavo_test::waitTimeoutMs));
        return said;
    }

    static void end(QProcess &program, QByteArray &said)
    {
        ASSERT_EQ(::kill(pid_t(program.processId()), SIGTERM), 0);
        ASSERT_TRUE(program.waitForFinished(tavo_test::waitTimeoutMs));
        said += program.readAllStandardError();
    }

    QTemporaryDir m_home;
};

TEST_F(LaunchRefusal, RefusedSettingsAreSaidOnce)
{
    QProcess program;
    start(program,
        { QStringLiteral("-TavoAPIBase"), QStringLiteral("http://ann:s3cret@api.tavo.example/v1"),
            QStringLiteral("-TavoToday"), QStringLiteral("tomorrow") });
    QByteArray said = untilFirstFrame(program);
    ASSERT_EQ(program.state(), QProcess::Running) << said.toStdString();
    end(program, said);

    const QByteArray line = "tavo: TavoAPIBase \"http://api.tavo.example/v1\" from the command "
                            "line is not used: a user name or password is not accepted (it is "
                            "left out here), and plain http is accepted only to this machine "
                            "(localhost, 127.0.0.0/8, ::1); the default service "
                            "https://api.tavo.app/v1 is used instead\n";
    EXPECT_EQ(said.count(line), 1) << said.toStdString();
    EXPECT_EQ(said.count("TavoAPIBase"), 1);
    EXPECT_FALSE(said.contains("s3cret"));
    EXPECT_EQ(said.count("tavo: TavoToday \"tomorrow\" from the command line is not used: it is "
                         "not a day (YYYY-MM-DD); the real date is used instead\n"),
        1)
        << said.toStdString();
}

TEST_F(LaunchRefusal, ASecondStartSaysTheRunningWindowKeepsItsSettings)
{
    QProcess first;
    start(first, {});
    QByteArray said = untilFirstFrame(first);
    ASSERT_EQ(first.state(), QProcess::Running) << said.toStdString();

    // The line names only the settings the running window would have read, found as its reader
    // finds them, and nothing else of what was given.
    const QByteArray plain = "tavo: Tavo is already running, so its window comes forward\n";
    const auto naming = [](const char *keys) -> QByteArray {
        return "tavo: Tavo is already running, so its window comes forward; the launch settings "
               "given here ("
            + QByteArray(keys) + ") are not applied: quit Tavo first to start it with them\n";
    };
    const QString longKey = QStringLiteral("-Tavo") + QString(4995, u'K');
    const struct
    {
        const char *name;
        QStringList arguments;
        bool ownStorage;
        QByteArray line;
    } starts[] = {
        { "nothing", {}, false, plain },
        { "all",
            { QStringLiteral("tavo://daily"), QStringLiteral("-TavoToday"),
                QStringLiteral("2026-01-05"), QStringLiteral("-TavoAPIBase"),
                QStringLiteral("https://a.example") },
            true, naming("TavoStorageRoot, TavoToday, TavoAPIBase") },
        { "equalsForm",
            { QStringLiteral("-TavoAPIBase=http://ann:s3cret@evil.example/v1"),
                QStringLiteral("x") },
            false, plain },
        { "escapeSequence",
            { QStringLiteral("-Tavo\x1b[31mRed\x1b]0;title\x07"), QStringLiteral("1"),
                QStringLiteral("-TavoToday"), QStringLiteral("\x1b[2J") },
            false, naming("TavoToday") },
        { "newline",
            { QStringLiteral("-TavoX\ntavo: forged"), QStringLiteral("1"),
                QStringLiteral("-TavoToday\r"), QStringLiteral("1") },
            false, plain },
        { "longKey", { longKey, QStringLiteral("1") }, false, plain },
        { "unknownKey", { QStringLiteral("-TavoFoo"), QStringLiteral("1") }, false, plain },
        { "keyWithoutValue", { QStringLiteral("-TavoToday") }, false, plain },
        { "keyAsValue",
            { QStringLiteral("-TavoToday"), QStringLiteral("-TavoStorageRoot"),
                QStringLiteral("/x") },
            false, naming("TavoStorageRoot, TavoToday") },
    };
    for (const auto &row : starts) {
        QProcess second;
        start(second, row.arguments, row.ownStorage);
        ASSERT_TRUE(second.waitForFinished(tavo_test::waitTimeoutMs)) << row.name;
        EXPECT_EQ(second.exitCode(), 0) << row.name;
        EXPECT_EQ(second.readAllStandardError().toStdString(), row.line.toStdString()) << row.name;
    }
    EXPECT_EQ(first.state(), QProcess::Running);
    end(first, said);
}

// Without a display there is no window to show: the program says so in words rather than Qt's
// advice to reinstall it.
TEST_F(LaunchRefusal, WithoutAGraphicalSessionItSaysOneIsNeeded)
{
    QProcessEnvironment none = environment();
    for (const char *variable : { "QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY" })
        none.remove(QString::fromLatin1(variable));
    QProcess program;
    start(program, {}, true, none);
    ASSERT_TRUE(program.waitForFinished(tavo_test::waitTimeoutMs));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_EQ(program.readAllStandardError().toStdString(),
        "tavo: Tavo needs a graphical session to show its window, and there is none here "
        "(neither DISPLAY nor WAYLAND_DISPLAY is set)\n");

    // A display that is named but cannot be opened: the line comes before Qt gives up.
    QProcessEnvironment unreachable = none;
    unreachable.insert(QStringLiteral("DISPLAY"), QStringLiteral(":no-such-display"));
    unreachable.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess named;
    start(named, {}, true, unreachable);
    ASSERT_TRUE(named.waitForFinished(tavo_test::waitTimeoutMs));
    EXPECT_FALSE(named.exitStatus() == QProcess::NormalExit && named.exitCode() == 0);
    const QByteArray said = named.readAllStandardError();
    const QByteArray line = "tavo: Tavo needs a graphical session to show its window, and could "
                            "not open the one it was given (Qt's lines around this one say more)\n";
    ASSERT_EQ(said.count(line), 1) << said.toStdString();
    EXPECT_FALSE(said.mid(said.indexOf(line) + line.size()).trimmed().isEmpty());
}

} // namespace
