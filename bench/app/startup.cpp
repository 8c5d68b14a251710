// Start-up of the real program: from starting the process to its window's first frame, on the
// offscreen platform with an empty storage root and private folders (warm disk after the first
// run). The program reports the frame when TAVO_TRACE_STARTUP is set.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Milliseconds from start to the first frame; negative when the line never came.
double startOnce(const QTemporaryDir &home, int run)
{
    const QString root = home.filePath(QStringLiteral("run%1").arg(run));
    for (const char *folder : { "home", "config", "data", "cache", "runtime", "storage" })
        QDir(root).mkpath(QString::fromLatin1(folder));
    QFile::setPermissions(root + QStringLiteral("/runtime"),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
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
        { QStringLiteral("-TavoStorageRoot"), root + QStringLiteral("/storage") });
    QByteArray said;
    double elapsed = -1;
    while (clock.elapsed() < 10'000 && program.state() != QProcess::NotRunning) {
        program.waitForReadyRead(50);
        said += program.readAllStandardError();
        if (said.contains("tavo: first frame")) {
            elapsed = double(clock.nsecsElapsed()) / 1e6;
            break;
        }
    }
    program.kill();
    program.waitForFinished(3000);
    return elapsed;
}

void BM_StartToFirstFrame(benchmark::State &state)
{
    QTemporaryDir home;
    int run = 0;
    startOnce(home, run++); // warms the disk cache
    for (auto _ : state) {
        const double ms = startOnce(home, run++);
        if (ms < 0) {
            state.SkipWithError("the program drew no frame");
            break;
        }
        state.SetIterationTime(ms / 1000);
    }
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
