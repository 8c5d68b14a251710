// Start-up of the real program: from starting the process to its window's first frame (or,
// started with a play link, the play screen's), with an empty storage root and private folders
// (warm disk after the first run). The program reports its frames when TAVO_TRACE_STARTUP is
// set. Each benchmark also counts the CPU time the program used until then (cpu_ms: user and
// system, all threads). The X11 one needs a display and a session bus:
//   xvfb-run -a dbus-run-session -- startup_bench --benchmark_filter=X11
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct Start
{
    double ms = -1; // negative when the line never came
    double cpuMs = 0;
};

// CPU time of every thread of the process so far, from the scheduler's own count.
double cpuMilliseconds(qint64 pid)
{
    double total = 0;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(task + QStringLiteral("/schedstat")));
        if (stat.open(QIODevice::ReadOnly))
            total += stat.readAll().split(' ').value(0).toDouble() / 1e6;
    }
    return total;
}

// A player who signed in before: the profile cached in the preferences, so the start asks the
// Secret Service for the session token.
const QByteArray signedInPreferences = R"({
    "tavo.account.profile": "{\"avatar\":{\"color\":\"ocean\",\"sticker\":\"owl\"},\"showcase\":[],\"tint\":\"ocean\",\"username\":\"ann\"}"
})";

// One start on platform ("offscreen" or "xcb") with extra arguments, until line appears.
Start startOnce(const QTemporaryDir &home, int run, const char *platform,
    const QStringList &arguments, const QByteArray &line, bool signedIn = false)
{
    const QString root = home.filePath(QStringLiteral("run%1").arg(run));
    for (const char *folder : { "home", "config/Tavo", "data", "cache", "runtime", "storage" })
        QDir(root).mkpath(QString::fromLatin1(folder));
    if (signedIn) {
        QFile preferences(root + QStringLiteral("/config/Tavo/preferences.json"));
        if (preferences.open(QIODevice::WriteOnly))
            preferences.write(signedInPreferences);
    }
    QFile::setPermissions(root + QStringLiteral("/runtime"),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(platform));
    env.insert(QStringLiteral("TAVO_TRACE_STARTUP"), QStringLiteral("1"));
    env.insert(QStringLiteral("HOME"), root + QStringLiteral("/home"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), root + QStringLiteral("/cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/runtime"));

    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    program.start(QStringLiteral(TAVO_BINARY),
        QStringList { QStringLiteral("-TavoStorageRoot"), root + QStringLiteral("/storage") }
            + arguments);
    QByteArray said;
    Start start;
    while (clock.elapsed() < 20'000 && program.state() != QProcess::NotRunning) {
        program.waitForReadyRead(5);
        said += program.readAllStandardError();
        if (said.contains(line)) {
            start.ms = double(clock.nsecsElapsed()) / 1e6;
            start.cpuMs = cpuMilliseconds(program.processId());
            break;
        }
    }
    program.kill();
    program.waitForFinished(3000);
    return start;
}

void measureStarts(benchmark::State &state, const char *platform, const QStringList &arguments,
    const QByteArray &line, bool signedIn = false)
{
    QTemporaryDir home;
    int run = 0;
    startOnce(home, run++, platform, arguments, line, signedIn); // warms the disk cache
    double cpu = 0;
    for (auto _ : state) {
        const Start start = startOnce(home, run++, platform, arguments, line, signedIn);
        if (start.ms < 0) {
            state.SkipWithError("the program drew no frame");
            break;
        }
        state.SetIterationTime(start.ms / 1000);
        cpu += start.cpuMs;
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

// A daily on a fixed day, so every run generates the same puzzle.
const QStringList playLink { QStringLiteral("-TavoToday"), QStringLiteral("2026-01-05"),
    QStringLiteral("tavo://daily/medium") };

void BM_StartToFirstFrame(benchmark::State &state)
{
    measureStarts(state, "offscreen", {}, "tavo: first frame");
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_StartWithPlayLinkToPlayFrame(benchmark::State &state)
{
    measureStarts(state, "offscreen", playLink, "tavo: play frame");
}
BENCHMARK(BM_StartWithPlayLinkToPlayFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// state.range(0): 1 for a player who signed in before.
void BM_StartToFirstFrameX11(benchmark::State &state)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")
        || qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        state.SkipWithError("needs a display and a session bus");
        return;
    }
    measureStarts(state, "xcb", {}, "tavo: first frame", state.range(0) == 1);
}
BENCHMARK(BM_StartToFirstFrameX11)
    ->ArgName("signedIn")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
