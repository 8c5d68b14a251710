/*
 * Looks for a puzzle in the cache, then among the running generations, and only then starts a job
 * on its own pool. The jobs get copies of the generator, seed and difficulty, while the two tables
 * are touched by the callers and their resumed requests; they have no lock, so all of that must
 * stay on one thread. A failure is stored as an empty outcome and becomes an exception in
 * unwrap().
 */
#include "game/puzzle_factory.h"

#include "engine/generator.h"

#include <QtConcurrentRun>

#include <QCoroFuture>

namespace game {

PuzzleUnavailable::PuzzleUnavailable(QString key)
    : std::runtime_error("puzzle unavailable")
    , m_key(std::move(key))
{ }

QString PuzzleUnavailable::friendlyMessage()
{
    return QStringLiteral("This puzzle couldn’t be made. Try another one.");
}

PuzzleFactory::PuzzleFactory(Generate generate, int threads)
    : m_generate(std::move(generate))
    , m_state(std::make_shared<State>())
{
    if (!m_generate)
        m_generate = [](std::string seed, engine::Difficulty difficulty) {
            return engine::Generator::generate(seed, difficulty);
        };
    m_pool.setMaxThreadCount(qMax(1, threads));
}

PuzzleFactory::~PuzzleFactory()
{
    // Blocks the destroying thread until the pool's jobs have ended.
    m_pool.waitForDone();
}

PuzzleFactory &PuzzleFactory::shared()
{
    static PuzzleFactory factory;
    return factory;
}

// The difficulty goes in front because a seed need not contain it, as in
// "medium|daily:2026-01-15".
QString PuzzleFactory::key(const PuzzleKind &kind, engine::Difficulty difficulty)
{
    return core::rawText(difficulty.rawValue()) + QLatin1Char('|')
        + PuzzleSeed::seed(kind, difficulty);
}

bool PuzzleFactory::isCached(const QString &key) const
{
    return m_state->cache.contains(key);
}

QCoro::Task<engine::Puzzle> PuzzleFactory::puzzle(PuzzleKind kind, engine::Difficulty difficulty)
{
    // Everything up to the first suspension runs inside this call; after it only the shared
    // state is touched, so the factory may be gone by then.
    const QString requestKey = key(kind, difficulty);
    const auto cached = m_state->cache.constFind(requestKey);
    // Being a coroutine, the lambda delivers a cached failure when the task is awaited, not as a
    // throw from puzzle(). It takes parameters and captures nothing, since captures would die with
    // the closure while parameters live in the coroutine frame.
    if (cached != m_state->cache.cend())
        return [](QString key, Outcome outcome) -> QCoro::Task<engine::Puzzle> {
            co_return unwrap(key, outcome);
        }(requestKey, *cached);

    QFuture<Outcome> generation = m_state->running.value(requestKey);
    if (!m_state->running.contains(requestKey)) {
        generation = QtConcurrent::run(&m_pool,
            [generate = m_generate, seed = PuzzleSeed::seed(kind, difficulty).toStdString(),
                difficulty] { return generate(seed, difficulty); });
        // Entered before request() can suspend, so a second call for the key joins this future.
        m_state->running.insert(requestKey, generation);
    }
    return request(m_state, requestKey, generation);
}

QCoro::Task<engine::Puzzle> PuzzleFactory::request(
    std::shared_ptr<State> state, QString key, QFuture<Outcome> generation)
{
    const Outcome outcome = co_await generation;
    // Every request of the key arrives here; the first one moves the result into the cache.
    state->cache.insert(key, outcome);
    // Nothing suspends between insert and remove, so a new call finds the key in one table or the
    // other. Later requests of the key repeat both without effect.
    state->running.remove(key);
    co_return unwrap(key, outcome);
}

engine::Puzzle PuzzleFactory::unwrap(const QString &key, const Outcome &outcome)
{
    if (!outcome)
        throw PuzzleUnavailable(key);
    return *outcome;
}

} // namespace game
