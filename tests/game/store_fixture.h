/*
 * Builds saved games and solve records and puts them on disk for tests of the store. A test first
 * writes files under the temporary root, as typed data or raw bytes, then calls makeStore, and
 * checks the store's answers or the files it leaves. Calling makeStore again over the same root
 * stands for a restart.
 */
#pragma once

#include "supply_fixture.h"

#include "game/sudoku_store.h"

#include "core/json.h"
#include "core/json_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace storetest {

using game::SavedGame;
using game::SolveRecord;

// A solve record as the finish flow writes one, solved today unless told otherwise.
inline SolveRecord solve(const PuzzleKind &kind, Difficulty difficulty, double seconds,
    int hints = 0, int mistakes = 0, std::optional<core::Day> solvedOn = std::nullopt)
{
    SolveRecord record;
    record.id = game::PuzzleSeed::id(kind, difficulty);
    record.kind = kind;
    record.difficulty = difficulty;
    record.seconds = seconds;
    record.hints = hints;
    record.mistakes = mistakes;
    // An explicit solvedOn wins, then the day of the kind, then today: a daily of an earlier date
    // counts as solved on that date.
    record.solvedOn = solvedOn.value_or(kind.day().value_or(today));
    record.finishedAt = testing_game::instant(1'768'000'000);
    return record;
}

// A new game of the engine's base solution with five open cells (0, 1, 2, 40, 80).
inline SavedGame gameOf(const PuzzleKind &kind, Difficulty difficulty)
{
    return SavedGame(kind, testing_game::basePuzzleWithout({ 0, 1, 2, 40, 80 }, difficulty),
        testing_game::instant(1'768'000'000));
}

// gameOf with every open cell filled correctly: ready to be finished.
inline SavedGame solvedGameOf(const PuzzleKind &kind, Difficulty difficulty, double elapsed)
{
    SavedGame game = gameOf(kind, difficulty);
    // These cells must match the ones gameOf opens; one missed here would stay unfilled in a game
    // marked completed.
    for (int cell : { 0, 1, 2, 40, 80 })
        game.values[cell] = game.solution[cell];
    game.completed = true;
    game.elapsed = elapsed;
    return game;
}

// A temporary storage root, a fixed today (changeable through day) and the counting supply.
class StoreTest : public SupplyTest
{
protected:
    std::unique_ptr<game::SudokuStore> makeStore()
    {
        // The lambda reads day through this at each call, so a test can change the date under a
        // running store, and the store must not outlive the fixture.
        return std::make_unique<game::SudokuStore>(
            dir.path(), [this] { return day; }, nullptr, &factory);
    }

    QString filePath(const QString &name) const
    {
        return dir.filePath(QStringLiteral("sudoku/") + name + QStringLiteral(".json"));
    }
    bool fileExists(const QString &name) const { return QFile::exists(filePath(name)); }
    QByteArray fileBytes(const QString &name) const
    {
        QFile file(filePath(name));
        // A missing file and an empty one both give empty bytes; use fileExists to tell them
        // apart.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QJsonValue fileJson(const QString &name) const { return core::parseJson(fileBytes(name)); }

    void writeRecords(const QList<SolveRecord> &records) const
    {
        core::JSONStore<QList<SolveRecord>>(
            QStringLiteral("sudoku"), QStringLiteral("records"), dir.path())
            .save(records);
    }
    void writeGames(const QList<SavedGame> &games) const
    {
        // Keyed by id, so of two games with the same id only the later one is written.
        QMap<QString, SavedGame> map;
        for (const SavedGame &game : games)
            map.insert(game.id, game);
        core::JSONStore<QMap<QString, SavedGame>>(
            QStringLiteral("sudoku"), QStringLiteral("games"), dir.path())
            .save(map);
    }
    void writeRaw(const QString &name, const QByteArray &bytes) const
    {
        // QFile does not create missing folders, and before the first store or write this one may
        // not exist.
        QDir().mkpath(dir.filePath(QStringLiteral("sudoku")));
        QFile file(filePath(name));
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir dir;
    core::Day day = today;
};

} // namespace storetest
