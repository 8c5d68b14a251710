// The pending score queue's clean-up after a send: the entries the service took leave the list.
// A damaged or planted file can hold thousands of entries of distinct dates, all sent in one
// flush; the clean-up runs on the window's thread, so its time must grow in step with the list.
// The sweep's fitted complexity should read O(N); the 10,000-entry row is the planted file's.
#include "online/pending_score_queue.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

namespace {

using online::PendingScoreQueue;
using online::ScoreSubmission;

// count entries of distinct dates from 2026-01-01 on, three difficulties a day.
QList<ScoreSubmission> entries(qsizetype count)
{
    static const char *const difficulties[] = { "easy", "medium", "hard" };
    const QDate first(2026, 1, 1);
    const QString grid = QStringLiteral(
        "534678912672195348198342567859761423426853791713924856961537284287419635345286179");
    QList<ScoreSubmission> list;
    list.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const QString day = first.addDays(i / 3).toString(Qt::ISODate);
        list.append({ day, QString::fromLatin1(difficulties[i % 3]), 300 + i % 97, i % 4, i % 3,
            grid, day });
    }
    return list;
}

// Every entry sent and finished: the whole list goes.
void BM_RemoveFinished(benchmark::State &state)
{
    const QList<ScoreSubmission> queued = entries(state.range(0));
    for (auto _ : state) {
        QList<ScoreSubmission> items = queued;
        items.detach();
        benchmark::DoNotOptimize(PendingScoreQueue::removeFinished(items, queued));
        if (!items.isEmpty())
            state.SkipWithError("an entry the service took stayed");
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RemoveFinished)
    ->Arg(1'250)
    ->Arg(2'500)
    ->Arg(5'000)
    ->Arg(10'000)
    ->Arg(20'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// Half the entries finished (every other one), the rest stay in order.
void BM_RemoveHalfFinished(benchmark::State &state)
{
    const QList<ScoreSubmission> queued = entries(state.range(0));
    QList<ScoreSubmission> finished;
    for (qsizetype i = 0; i < queued.size(); i += 2)
        finished.append(queued.at(i));
    for (auto _ : state) {
        QList<ScoreSubmission> items = queued;
        items.detach();
        benchmark::DoNotOptimize(PendingScoreQueue::removeFinished(items, finished));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RemoveHalfFinished)
    ->Arg(1'250)
    ->Arg(2'500)
    ->Arg(5'000)
    ->Arg(10'000)
    ->Arg(20'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

int main(int argc, char **argv)
{
    // The allocator would otherwise hand the list's memory back after each run and fault it in
    // again on the next, a cost that jumps from size to size and hides the growth measured here.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
