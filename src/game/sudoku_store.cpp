/*
 * Holds the saved games, solve records and meta data in memory, answers queries from them and
 * writes changes back to their files. Construction loads the three files, then brings practice
 * counters and rewards in line with what they contain. A puzzle request looks for a saved game
 * first and otherwise goes through supply(), which awaits the factory, saves the new game and
 * returns it. Changes to the games pass through setGames(), while statistics are recomputed from
 * the records on every call. Requests are coroutines, so the store can change, or be destroyed,
 * while one is waiting.
 */
#include "game/sudoku_store.h"

#include "core/launch_options.h"
#include "core/look_preferences.h"
#include "core/preferences.h"
#include "core/streak.h"

#include <QPointer>

#include <algorithm>

namespace game {

namespace {

const QString folder = QStringLiteral("sudoku");

// The raw text is the key of the practice counters in the meta file.
QString difficultyKey(engine::Difficulty difficulty)
{
    return core::rawText(difficulty.rawValue());
}

// The candidate with the strictly latest updatedAt; the first one found wins ties.
template <typename Keep>
std::optional<SavedGame> latest(const QMap<QString, SavedGame> &games, Keep &&keep)
{
    std::optional<SavedGame> found;
    // The comparison is strict, so the map's id order decides between equal stamps; nextStamp()
    // exists to keep such ties from arising.
    for (const SavedGame &game : games)
        if (keep(game) && (!found || game.updatedAt > found->updatedAt))
            found = game;
    return found;
}

bool hasPlacedDigit(const SavedGame &game)
{
    // Both counts include the givens, so any surplus was placed by the player. Notes and elapsed
    // time do not count.
    return game.filledCount() > engine::Board::clueCount(game.givens);
}

} // namespace

// A null profile is replaced by a store this object owns as parent, and a null factory by the
// shared one. m_today must be initialised before m_lastObservedDay, which calls it. The
// preferences are read during construction and not kept.
SudokuStore::SudokuStore(const std::optional<QString> &root, TodayFunction today,
    core::ProfileStore *profile, PuzzleFactory *factory, const QSettings *preferences,
    QObject *parent)
    : QObject(parent)
    , m_today(today ? std::move(today) : TodayFunction(&SudokuStore::defaultToday))
    , m_profile(profile ? profile : new core::ProfileStore(root, this))
    , m_factory(factory ? *factory : PuzzleFactory::shared())
    , m_pendingScores(root)
    , m_gamesFile(folder, QStringLiteral("games"), root)
    , m_recordsFile(folder, QStringLiteral("records"), root)
    , m_metaFile(folder, QStringLiteral("meta"), root)
    , m_lastObservedDay(m_today())
{
    // A file that yields nothing falls back to an empty container, so a first start needs no
    // special case.
    m_games = m_gamesFile.loadLossy().value_or(QMap<QString, SavedGame>());
    m_records = m_recordsFile.loadLossy().value_or(QList<SolveRecord>());
    m_meta = m_metaFile.load().value_or(SudokuMeta());
    // Finds the latest valid stamp among the loaded games, so that the first save of this run can
    // be ordered after it.
    for (const SavedGame &game : std::as_const(m_games))
        if (game.updatedAt.isValid() && (!m_lastStamp.isValid() || game.updatedAt > m_lastStamp))
            m_lastStamp = game.updatedAt;
    m_lastReading = m_lastStamp;
    // These steps work on the loaded games, records and meta data, so they have to follow the
    // loading above.
    reconcilePractice();
    if (preferences)
        finishInterrupted(
            core::preferredStyle(*preferences), core::preferredAppearance(*preferences));
    else
        finishInterrupted(core::BoardStyle::clean, core::Appearance::system);
    reconcileRewards();
}

SudokuStore::~SudokuStore() = default;

SudokuStore &SudokuStore::shared()
{
    // The settings object is a temporary that lives until this statement ends, which suffices
    // because the constructor keeps no pointer to it. The store itself is never deleted.
    static SudokuStore *store = new SudokuStore(core::LaunchOptions::current().storageRoot(), {},
        &core::ProfileStore::shared(), nullptr, core::openPreferences().get());
    return *store;
}

core::Day SudokuStore::defaultToday()
{
    // A day given in the launch options replaces the real date.
    return core::LaunchOptions::current().today().value_or(core::Day::today());
}

// Raises each counter above the highest practice number found in a record or saved game, so a lost
// or outdated meta file does not lead to numbers being reused. Counters are never lowered.
void SudokuStore::reconcilePractice()
{
    QMap<QString, int> highest;
    const auto note = [&](const PuzzleKind &kind, engine::Difficulty difficulty) {
        if (const auto number = kind.practiceNumber())
            highest[difficultyKey(difficulty)]
                = std::max(*number, highest.value(difficultyKey(difficulty)));
    };
    for (const SolveRecord &record : std::as_const(m_records))
        note(record.kind, record.difficulty);
    for (const SavedGame &game : std::as_const(m_games))
        note(game.kind, game.difficulty);

    bool raised = false;
    for (auto it = highest.cbegin(); it != highest.cend(); ++it) {
        // With puzzle 7 on file and a counter of 5, the counter becomes 8; a counter of 8 or more
        // is left alone. A missing counter counts as 1.
        if (it.value() >= m_meta.nextPractice.value(it.key(), 1)) {
            // The minimum is taken before adding 1, so the counter stops at maxPracticeNumber and
            // the addition cannot overflow.
            m_meta.nextPractice[it.key()] = std::min(it.value(), maxPracticeNumber - 1) + 1;
            raised = true;
        }
    }
    if (raised)
        writeMeta();
}

void SudokuStore::reconcileRewards()
{
    // Works out everything the records have earned, not just what is new, so rewards missing from
    // the profile are offered again at each start.
    Rewards owed = Accomplishments::rewards(summary());
    const QMap<QString, QString> &trophyStickers = core::StickerCatalog::trophyStickers();
    // Stickers tied to trophies already in the meta data are added from there, independent of
    // whether the records still prove the trophy.
    for (auto it = m_meta.trophies.cbegin(); it != m_meta.trophies.cend(); ++it)
        if (trophyStickers.contains(it.key()))
            owed.stickers.append(trophyStickers.value(it.key()));
    m_profile->unlock(owed.stickers, owed.titles);
}

bool SudokuStore::refreshDay()
{
    const core::Day day = m_today();
    if (day == m_lastObservedDay)
        return false;
    // Updated before the signal, so a slot that calls refreshDay() again finds the same day and
    // gets false.
    m_lastObservedDay = day;
    ++m_dayRevision;
    Q_EMIT dayRevisionChanged();
    return true;
}

void SudokuStore::setGames(QMap<QString, SavedGame> games)
{
    // Memory is updated first, then listeners are told, then the file is written: slots see the
    // new games but run before the save.
    m_games = std::move(games);
    Q_EMIT gamesChanged();
    m_gamesFile.save(m_games);
}

void SudokuStore::save(SavedGame game)
{
    // The play screen saves the solved game before it finishes it, and a session may still save
    // it afterwards: once its solve is recorded it must not come back.
    if (game.completed && hasRecord(game.id) && !m_games.contains(game.id))
        return;
    // The caller's stamp is replaced, so updatedAt reflects the order of saves in this store.
    game.updatedAt = nextStamp();
    QMap<QString, SavedGame> games = m_games;
    games.insert(game.id, std::move(game));
    setGames(std::move(games));
}

QDateTime SudokuStore::nextStamp()
{
    // Only a tie with the last save moves a stamp: two saves within one millisecond, whose order
    // would otherwise be left to their ids. A clock set back, or forward, is stamped as it reads,
    // so one save under a wrong clock does not push every later stamp past it.
    const QDateTime now = m_now();
    // Example in milliseconds: after a save at 100, another reading of 100 is stamped 101, and a
    // reading of 101 then becomes 102. A reading of 50 lies before the last reading, so it is no
    // tie and stays 50.
    const bool tie = m_lastStamp.isValid() && now >= m_lastReading && now <= m_lastStamp;
    // The raw reading is kept apart from the stamp, which may run ahead of it; comparing with the
    // stamp alone would make a small step back look like a tie.
    m_lastReading = now;
    m_lastStamp = tie ? m_lastStamp.addMSecs(1) : now;
    return m_lastStamp;
}

void SudokuStore::discard(const QString &id)
{
    // An unknown id changes nothing in the map, but listeners are still notified and the file is
    // still written.
    QMap<QString, SavedGame> games = m_games;
    games.remove(id);
    setGames(std::move(games));
}

bool SudokuStore::hasRecord(const QString &id) const
{
    return std::any_of(m_records.cbegin(), m_records.cend(),
        [&](const SolveRecord &record) { return record.id == id; });
}

std::optional<SolveRecord> SudokuStore::firstRecord(const QString &id) const
{
    for (const SolveRecord &record : m_records)
        if (record.id == id)
            return record;
    return std::nullopt;
}

PuzzleStatus SudokuStore::status(const PuzzleKind &kind, engine::Difficulty difficulty) const
{
    const QString id = PuzzleSeed::id(kind, difficulty);
    // Records take precedence over a saved game, and the search runs backwards so that the last
    // one in the list supplies the time.
    for (auto it = m_records.crbegin(); it != m_records.crend(); ++it)
        if (it->id == id)
            return Status::solved(it->seconds);
    const auto game = m_games.constFind(id);
    // A game that was merely opened still reads as fresh: it needs a filled cell or a full second
    // of play.
    if (game != m_games.cend() && !game->completed
        && (game->progress() > 0 || game->elapsed >= 1.0))
        return Status::playing(game->progress(), game->elapsed);
    return Status::fresh();
}

std::optional<SavedGame> SudokuStore::practiceInProgress(engine::Difficulty difficulty) const
{
    // Unlike latestInProgress(), this accepts a game without any placed digit, which lets
    // practice() return an untouched puzzle.
    return latest(m_games, [&](const SavedGame &game) {
        return !game.completed && game.difficulty == difficulty && !game.kind.isDaily();
    });
}

std::optional<SavedGame> SudokuStore::latestInProgress() const
{
    return latest(
        m_games, [](const SavedGame &game) { return !game.completed && hasPlacedDigit(game); });
}

int SudokuStore::practiceNumber(engine::Difficulty difficulty) const
{
    return m_meta.nextPractice.value(difficultyKey(difficulty), 1);
}

// Parameters are taken by value because a coroutine's references could dangle once it suspends.
QCoro::Task<SavedGame> SudokuStore::daily(core::Day day, engine::Difficulty difficulty)
{
    const PuzzleKind kind = PuzzleKind::daily(day);
    const QString id = PuzzleSeed::id(kind, difficulty);
    // A completed game that is still saved is returned as well; the lookup goes by id alone.
    if (const auto saved = m_games.constFind(id); saved != m_games.cend())
        co_return *saved;

    co_return co_await supply(kind, difficulty);
}

QCoro::Task<SavedGame> SudokuStore::practice(engine::Difficulty difficulty, bool fresh)
{
    const std::optional<SavedGame> current = practiceInProgress(difficulty);
    // Asking for a fresh puzzle still returns the current one while it has no placed digit, so
    // repeated requests do not use up numbers. Notes alone do not make it count as begun.
    if (current && (!fresh || !hasPlacedDigit(*current)))
        co_return *current;

    // The counter moves on before the puzzle exists, so overlapping requests take different
    // numbers.
    const int number = practiceNumber(difficulty);
    // Every number of the difficulty is taken: none is handed out twice.
    if (number >= maxPracticeNumber)
        throw PuzzleUnavailable(difficultyKey(difficulty) + QLatin1Char('|')
            + PuzzleSeed::seed(PuzzleKind::practice(number), difficulty));
    // If the supply fails afterwards the number stays used, which leaves a gap but never a
    // duplicate.
    m_meta.nextPractice[difficultyKey(difficulty)] = number + 1;
    Q_EMIT nextPracticeChanged();
    writeMeta();

    co_return co_await supply(PuzzleKind::practice(number), difficulty);
}

QCoro::Task<SavedGame> SudokuStore::supply(PuzzleKind kind, engine::Difficulty difficulty)
{
    // The store may be destroyed while the factory works; the guard turns null then, and no member
    // may be touched after the wait without checking it.
    QPointer<SudokuStore> self(this);
    const engine::Puzzle puzzle = co_await m_factory.puzzle(kind, difficulty);
    SavedGame game(kind, puzzle);
    // The caller still receives its game, but nothing is saved.
    if (!self)
        co_return game;
    save(game);
    // Reads the stored copy back because save() stamped that one, not the local game, which serves
    // if a gamesChanged slot has removed the entry.
    co_return m_games.value(game.id, game);
}

// The coroutine gets its values as parameters, which are copied into its frame; lambda captures
// would be gone with the temporary lambda after the first suspension. Nobody awaits the task, so
// this returns without waiting for the puzzles.
void SudokuStore::prefetch(core::Day day)
{
    // The prefetch outlives the store, not the supply: it stops once the supply is gone.
    [](PuzzleFactory &factory, std::weak_ptr<const void> alive, core::Day day) -> QCoro::Task<> {
        for (const engine::Difficulty difficulty : engine::Difficulty::allCases()) {
            // Tested before each difficulty, since the supply can disappear while the previous one
            // is awaited.
            if (alive.expired())
                co_return;
            try {
                // The difficulties are requested one after another, and a failure of one does not
                // keep the next from being tried.
                co_await factory.puzzle(PuzzleKind::daily(day), difficulty);
            } catch (const PuzzleUnavailable &) {
                // Nothing more to do: the failure is cached, so opening this daily later
                // meets it again there.
            }
        }
    }(m_factory, m_factory.lifetime(), day);
}

std::optional<double> SudokuStore::best(engine::Difficulty difficulty, bool dailyOnly) const
{
    // Stays absent until a solve without hints matches, so no best is distinct from a time of 0.
    std::optional<double> smallest;
    for (const SolveRecord &record : m_records)
        if (record.difficulty == difficulty && record.countsForBest()
            && (!dailyOnly || record.kind.isDaily()) && (!smallest || record.seconds < *smallest))
            smallest = record.seconds;
    return smallest;
}

std::optional<double> SudokuStore::average(engine::Difficulty difficulty) const
{
    double sum = 0;
    int count = 0;
    // Solves with hints are included here, unlike in best().
    for (const SolveRecord &record : m_records)
        if (record.difficulty == difficulty) {
            sum += record.seconds;
            ++count;
        }
    // Also keeps the division below from dividing by zero.
    if (count == 0)
        return std::nullopt;
    return sum / count;
}

int SudokuStore::solvedCount(std::optional<engine::Difficulty> difficulty) const
{
    // Without a difficulty every record matches and the total is returned.
    return int(std::count_if(m_records.cbegin(), m_records.cend(),
        [&](const SolveRecord &r) { return !difficulty || r.difficulty == *difficulty; }));
}

int SudokuStore::cleanSolves() const
{
    return int(std::count_if(m_records.cbegin(), m_records.cend(),
        [](const SolveRecord &r) { return r.mistakes == 0 && r.hints == 0; }));
}

QSet<core::Day> SudokuStore::streakDays() const
{
    // A set, because solving the easy and the hard daily on the same day must count as one streak
    // day.
    QSet<core::Day> days;
    for (const SolveRecord &record : m_records)
        if (record.countsForStreak())
            days.insert(record.solvedOn);
    return days;
}

int SudokuStore::currentStreak() const
{
    return core::Streak::current(streakDays(), m_today());
}

int SudokuStore::longestStreak() const
{
    return core::Streak::longest(streakDays());
}

SolveSummary SudokuStore::summary() const
{
    // The streak is passed in because it is computed here from streakDays().
    return SolveSummary(m_records, longestStreak());
}

std::set<engine::Difficulty> SudokuStore::dailiesSolved(const core::Day &day) const
{
    std::set<engine::Difficulty> difficulties;
    // A practice kind has no day, and an absent optional never equals a day, so practice solves
    // drop out. Dailies solved on a later date do count.
    for (const SolveRecord &record : m_records)
        if (record.kind.day() == day)
            difficulties.insert(record.difficulty);
    return difficulties;
}

std::set<engine::Difficulty> SudokuStore::dailiesStarted(const core::Day &day) const
{
    std::set<engine::Difficulty> difficulties;
    // A saved game is enough to count as started, even with nothing placed, so this is looser than
    // status().
    for (const SavedGame &game : m_games)
        if (!game.completed && game.kind.day() == day)
            difficulties.insert(game.difficulty);
    return difficulties;
}

} // namespace game
