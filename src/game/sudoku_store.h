#pragma once

#include "game/accomplishments.h"
#include "game/puzzle_factory.h"
#include "game/saved_game.h"
#include "game/solve_record.h"
#include "game/sudoku_meta.h"
#include "game/trophies.h"

#include "core/choices.h"
#include "core/day.h"
#include "core/json_store.h"
#include "core/profile_store.h"
#include "core/sticker.h"
#include "online/pending_score_queue.h"
#include "online/remote_profile.h"
#include "online/score_submission.h"
#include "online/serial_gate.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <optional>
#include <set>

class QSettings;

namespace online {
class Account;
}

namespace game {

// What a puzzle looks like from the records and the saved games.
struct PuzzleStatus
{
    enum class State { fresh, playing, solved };

    State state = State::fresh;
    double progress = 0; // playing: the filled share, 0-1
    double elapsed = 0; // playing: seconds played
    double seconds = 0; // solved: the newest solve's time

    static PuzzleStatus fresh() { return {}; }
    static PuzzleStatus playing(double progress, double elapsed)
    {
        return { State::playing, progress, elapsed, 0 };
    }
    static PuzzleStatus solved(double seconds) { return { State::solved, 0, 0, seconds }; }

    bool operator==(const PuzzleStatus &) const = default;
};

// What finishing a game produced.
struct FinishResult
{
    SolveRecord record; // the new record; for a replay the earlier one
    std::optional<double> previousBest; // the difficulty's best before this solve
    bool isNewBest = false;
    int streak = 0; // the current streak after the solve (before it, for a replay)
    bool streakGrew = false;
    QList<Trophy> earned;
    QList<core::Sticker> stickers; // newly granted
    QStringList titles; // titles the level-ups grant, owned before or not
    QList<Accomplishments::LevelUp> levelUps;
    bool isReplay = false; // solved before: nothing was recorded
};

// The game's lasting state: saved games, solve records, trophies and practice counters, kept in
// "sudoku/games.json", "sudoku/records.json" and "sudoku/meta.json" under the storage root. It
// decides which day is today, supplies dailies and practice games, answers the screens' queries,
// runs the finish flow and carries daily scores to the service. Main thread only. File writes
// fail silently; the next change writes the whole state again.
class SudokuStore : public QObject
{
    Q_OBJECT

public:
    using TodayFunction = std::function<core::Day()>;
    using Clock = std::function<QDateTime()>;
    using Status = PuzzleStatus;
    using Result = FinishResult;

    // root: the storage root (absent: the default). today: the game's clock of days (empty:
    // defaultToday). profile: where stickers and titles are granted (null: a store of its own on
    // the same root). factory: the puzzle supply (null: PuzzleFactory::shared()), which must
    // outlive the store and the tasks it starts. preferences: where the player's board style and
    // appearance are read, once, for the games finished here (null: clean and system). Reads the
    // files, finishes the games whose finish was cut short, raises the practice counters over the
    // numbers in use and grants again what the records and trophies entitle the player to.
    explicit SudokuStore(const std::optional<QString> &root = {}, TodayFunction today = {},
        core::ProfileStore *profile = nullptr, PuzzleFactory *factory = nullptr,
        const QSettings *preferences = nullptr, QObject *parent = nullptr);
    ~SudokuStore() override;

    // The application's store on the launch settings' storage root with the shared profile.
    static SudokuStore &shared();
    // The launch setting "TavoToday" when it holds a day, else the local calendar day; read
    // afresh at every call.
    static core::Day defaultToday();

    // Every saved game by id; a game leaves when it is finished.
    const QMap<QString, SavedGame> &games() const { return m_games; }
    // Every solve, oldest first.
    const QList<SolveRecord> &records() const { return m_records; }
    const QMap<QString, QDateTime> &trophies() const { return m_meta.trophies; }
    const QMap<QString, int> &nextPractice() const { return m_meta.nextPractice; }
    int dayRevision() const { return m_dayRevision; }
    int syncRevision() const { return m_syncRevision; }
    core::ProfileStore &profile() const { return *m_profile; }
    online::PendingScoreQueue &pendingScores() { return m_pendingScores; }

    // today(); observers of the day watch dayRevisionChanged.
    core::Day currentDay() const { return m_today(); }
    // Raises dayRevision and returns true when today moved on since the last look.
    bool refreshDay();

    // The clock save() reads (UTC); tests pass a fixed one.
    void setClock(Clock now) { m_now = std::move(now); }

    // Stores the game stamped with the clock's time and writes the games file. Saves within one
    // millisecond of each other are stamped a millisecond apart, in order; a clock set back is
    // taken as it reads. A completed game whose solve is already recorded is not taken back: it
    // was finished.
    void save(SavedGame game);
    void discard(const QString &id);

    Status status(const PuzzleKind &kind, engine::Difficulty difficulty) const;
    // The most recently updated unfinished practice game of the difficulty.
    std::optional<SavedGame> practiceInProgress(engine::Difficulty difficulty) const;
    // The most recently updated unfinished game with a digit placed, of any kind.
    std::optional<SavedGame> latestInProgress() const;
    // The number the next new practice puzzle of the difficulty takes (1 at first).
    int practiceNumber(engine::Difficulty difficulty) const;

    // The saved daily, else a new one, saved before it is returned. Throws PuzzleUnavailable.
    QCoro::Task<SavedGame> daily(core::Day day, engine::Difficulty difficulty);
    // The practice game under way, else (or, when fresh, unless the one under way is untouched)
    // a new one with the next number. Throws PuzzleUnavailable when the supply fails (the counter
    // has moved on then) or every practice number of the difficulty is taken.
    QCoro::Task<SavedGame> practice(engine::Difficulty difficulty, bool fresh);
    // Has the supply generate the day's three dailies; returns at once.
    void prefetch(core::Day day);

    // Smallest time among solves without hints (dailies only when asked); absent with none.
    std::optional<double> best(engine::Difficulty difficulty, bool dailyOnly) const;
    // Mean time of every solve of the difficulty; absent with none.
    std::optional<double> average(engine::Difficulty difficulty) const;
    // Solves of the difficulty; of all difficulties when absent.
    int solvedCount(std::optional<engine::Difficulty> difficulty = std::nullopt) const;
    // Solves with no mistakes and no hints.
    int cleanSolves() const;
    // Days on which a daily was solved on its own day.
    QSet<core::Day> streakDays() const;
    int currentStreak() const;
    int longestStreak() const;
    SolveSummary summary() const;
    std::set<engine::Difficulty> dailiesSolved(const core::Day &day) const;
    // Unfinished saved dailies of the day, touched or not.
    std::set<engine::Difficulty> dailiesStarted(const core::Day &day) const;

    // Nothing on this platform shows the snapshot.
    void publishWidgetSnapshot(core::Tint, core::BoardStyle) { }

    // Records the solved game (its elapsed time final) and grants what it earns; a game whose id
    // has a record already is a replay, which only leaves the saved games. Never fails.
    Result finish(const SavedGame &game, core::BoardStyle style, core::Appearance appearance);
    // The score of a daily solved on its own day, dated 2026-01-01 or later; absent otherwise.
    std::optional<online::ScoreSubmission> scoreSubmission(
        const SavedGame &game, const SolveRecord &record) const;
    // The statistics pushed to the service, as of now.
    online::RemoteProfile::Stats remoteStats() const;

    // Queues the game's score (if it has one), sends it when signed in, then flushes the queue
    // and pushes the statistics. The service's answer when it took the score; absent otherwise.
    // Never throws. Waits for any online operation of this store still running.
    QCoro::Task<std::optional<online::ScoreResult>> submitOnline(
        SavedGame game, SolveRecord record, online::Account &account);
    // Flushes the queue and pushes the statistics when signed in. Returns the number of queued
    // scores the service accepted. Never throws; waits its turn as submitOnline does.
    QCoro::Task<int> syncOnline(online::Account &account);

    // The service codes after which a submitted score leaves the queue unaccepted.
    static const QSet<QString> &finalRefusals();

Q_SIGNALS:
    void gamesChanged();
    void recordsChanged();
    void trophiesChanged();
    void nextPracticeChanged();
    void dayRevisionChanged();
    void syncRevisionChanged();

private:
    void reconcilePractice();
    // Finishes, once, every game saved completed whose finish never ran (the program ended
    // between the last save and the finish): recorded as solved on the day and at the time of
    // that save, in the style and appearance given (the player's), its daily score queued. A game
    // saved completed that has its record already only leaves the saved games.
    void finishInterrupted(core::BoardStyle style, core::Appearance appearance);
    void reconcileRewards();
    void setGames(QMap<QString, SavedGame> games);
    QDateTime nextStamp();
    // A new game of the supplied puzzle, saved unless the store is gone by then.
    QCoro::Task<SavedGame> supply(PuzzleKind kind, engine::Difficulty difficulty);
    void writeMeta() const { m_metaFile.save(m_meta); }
    void raiseSyncRevision();
    bool hasRecord(const QString &id) const;
    std::optional<SolveRecord> firstRecord(const QString &id) const;
    Result replay(const SolveRecord &earlier, const SavedGame &game,
        std::optional<double> previousBest, int oldStreak);
    Result finishOn(const SavedGame &game, core::BoardStyle style, core::Appearance appearance,
        const core::Day &solvedOn, const QDateTime &finishedAt);
    Rewards rewardsFor(
        const QList<Trophy> &earned, const QList<Accomplishments::LevelUp> &levelUps) const;
    QCoro::Task<std::optional<online::ScoreResult>> send(
        online::ScoreSubmission submission, online::Account &account);

    TodayFunction m_today;
    Clock m_now = &QDateTime::currentDateTimeUtc;
    core::ProfileStore *m_profile;
    PuzzleFactory &m_factory;
    online::PendingScoreQueue m_pendingScores;
    core::JSONStore<QMap<QString, SavedGame>> m_gamesFile;
    core::JSONStore<QList<SolveRecord>> m_recordsFile;
    core::JSONStore<SudokuMeta> m_metaFile;
    // Submissions and synchronisations take turns, so no queued score is sent twice.
    online::SerialGate m_onlineGate;

    QMap<QString, SavedGame> m_games;
    QList<SolveRecord> m_records;
    SudokuMeta m_meta;
    core::Day m_lastObservedDay;
    // The stamp of the last save and the clock's reading then (the latest stamp held at start).
    QDateTime m_lastStamp;
    QDateTime m_lastReading;
    int m_dayRevision = 0;
    int m_syncRevision = 0;
};

} // namespace game
