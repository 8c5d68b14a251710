// The real program started with a service address it must not use: it says so once on standard
// error, naming the address and the service it uses instead, and runs on.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

namespace {

TEST(LaunchRefusal, ARefusedServiceAddressIsSaidOnce)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    for (const char *folder : { "config", "data", "cache", "runtime", "storage" })
        ASSERT_TRUE(QDir(home.path()).mkpath(QString::fromLatin1(folder)));
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home.path());
    for (const auto &[variable, folder] :
        { std::pair { "XDG_CONFIG_HOME", "config" }, { "XDG_DATA_HOME", "data" },
            { "XDG_CACHE_HOME", "cache" }, { "XDG_RUNTIME_DIR", "runtime" } })
        env.insert(QString::fromLatin1(variable), home.filePath(QString::fromLatin1(folder)));
    env.insert(QStringLiteral("TAVO_TRACE_STARTUP"), QStringLiteral("1"));
    // The font and platform libraries keep caches for the life of the process.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));

    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(TAVO_BINARY),
        { QStringLiteral("-TavoStorageRoot"), home.filePath(QStringLiteral("storage")),
            QStringLiteral("-TavoAPIBase"),
            QStringLiteral("http://ann:s3cret@api.tavo.example/v1") });
    ASSERT_TRUE(program.waitForStarted(5000));
    QByteArray said;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            said += program.readAllStandardError();
            return said.contains("tavo: first frame") || program.state() == QProcess::NotRunning;
        },
        60000));
    ASSERT_EQ(program.state(), QProcess::Running) << said.toStdString();
    ASSERT_EQ(::kill(pid_t(program.processId()), SIGTERM), 0);
    ASSERT_TRUE(program.waitForFinished(30000));
    said += program.readAllStandardError();

    const QByteArray line = "tavo: TavoAPIBase \"http://api.tavo.example/v1\" from the command "
                            "line is not used: plain http is accepted only to this machine "
                            "(localhost, 127.0.0.0/8, ::1); the default service "
                            "https://api.tavo.app/v1 is used instead\n";
    EXPECT_EQ(said.count(line), 1) << said.toStdString();
    EXPECT_EQ(said.count("TavoAPIBase"), 1);
    EXPECT_FALSE(said.contains("s3cret"));
}

} // namespace
