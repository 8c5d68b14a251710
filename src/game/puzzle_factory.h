#pragma once

#include "game/puzzle_kind.h"

#include "engine/difficulty.h"
#include "engine/puzzle.h"

#include <QFuture>
#include <QHash>
#include <QString>
#include <QThreadPool>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace game {

// The generator gave up on a seed (every attempt failed). Carries a sentence a screen can show.
class PuzzleUnavailable : public std::runtime_error
{
public:
    explicit PuzzleUnavailable(QString key);

    // The request's key, "difficulty|seed".
    const QString &key() const { return m_key; }
    // "This puzzle couldn’t be made. Try another one."
    static QString friendlyMessage();

private:
    QString m_key;
};

// Hands out generated puzzles. Each key ("difficulty|seed") is generated at most once per
// process, on a small pool of its own; concurrent requests for a key share one generation, and
// finished results (a generator's failure too, as it would fail again) stay cached. Requests are
// made and answered on the main thread.
class PuzzleFactory
{
public:
    // Must be safe to call from several threads at once. Absent when no puzzle could be made.
    using Generate
        = std::function<std::optional<engine::Puzzle>(std::string seed, engine::Difficulty)>;

    // generate: engine::Generator::generate when empty. threads: the pool's size.
    explicit PuzzleFactory(Generate generate = {}, int threads = 2);
    // Waits for generations in flight; their requesters, if still waiting, get their results.
    ~PuzzleFactory();
    PuzzleFactory(const PuzzleFactory &) = delete;
    PuzzleFactory &operator=(const PuzzleFactory &) = delete;

    // The process-wide factory, made on first use on the main thread.
    static PuzzleFactory &shared();

    // "easy|daily:2026-01-15:easy", "medium|daily:2026-01-15", "easy|practice:easy:12".
    static QString key(const PuzzleKind &kind, engine::Difficulty difficulty);

    // The deterministic puzzle of the kind's seed. Throws PuzzleUnavailable when the generator
    // cannot make it. Cancelling the awaiting task stops neither the generation nor its caching.
    QCoro::Task<engine::Puzzle> puzzle(PuzzleKind kind, engine::Difficulty difficulty);

    // A finished result is held for the key (tests and previews).
    bool isCached(const QString &key) const;
    // Expires when the factory is destroyed: work that outlives its requester checks it before
    // each new request.
    std::weak_ptr<const void> lifetime() const { return m_lifetime; }

private:
    using Outcome = std::optional<engine::Puzzle>;
    // Shared with the requests in flight, so a request that resumes late still finds it.
    struct State
    {
        QHash<QString, Outcome> cache;
        QHash<QString, QFuture<Outcome>> running;
    };

    static QCoro::Task<engine::Puzzle> request(
        std::shared_ptr<State> state, QString key, QFuture<Outcome> generation);
    static engine::Puzzle unwrap(const QString &key, const Outcome &outcome);

    Generate m_generate;
    std::shared_ptr<State> m_state;
    QThreadPool m_pool;
    std::shared_ptr<const void> m_lifetime = std::make_shared<char>();
};

} // namespace game
