#pragma once

#include "social_fixture.h"

#include "screens/social/leaderboard_board.h"
#include "screens/social/leaderboard_panel.h"
#include "screens/social/leaderboard_row.h"
#include "screens/social/social_view.h"

#include "core/json_store.h"
#include "game/solve_record.h"

#include <QSignalSpy>

#include <memory>

namespace socialtest {

// The social fixture with a store whose today the test sets (2026-03-14 unless moved), solves
// written before the store is made, and helpers that fill boards on the fake service.
class LeaderboardFixture : public SocialFixture
{
protected:
    // The panel goes before the store it reads; what it asked for still ends.
    void TearDown() override
    {
        scope.setContent(nullptr);
        SocialFixture::TearDown();
    }
    // A store over the records given; today follows m_today.
    game::SudokuStore &boardStore(const QList<game::SolveRecord> &records = {})
    {
        const QString root = dir.filePath(QStringLiteral("board"));
        core::JSONStore<QList<game::SolveRecord>>(
            QStringLiteral("sudoku"), QStringLiteral("records"), root)
            .save(records);
        m_store = std::make_unique<game::SudokuStore>(
            root, [this] { return m_today; }, nullptr, &factory);
        return *m_store;
    }
    // A solve of today's daily at difficulty.
    game::SolveRecord dailySolve(engine::Difficulty difficulty) const
    {
        game::SolveRecord record;
        record.kind = game::PuzzleKind::daily(m_today);
        record.difficulty = difficulty;
        record.id = game::PuzzleSeed::id(record.kind, difficulty);
        record.seconds = 300;
        record.solvedOn = m_today;
        record.finishedAt = QDateTime::fromSecsSinceEpoch(1'773'500'000);
        return record;
    }
    // count players on the board of day and difficulty, "player1" fastest; the players named in
    // ranks take those places (1-based).
    void fillBoard(const core::Day &day, const QString &difficulty, int count,
        const QMap<int, QString> &ranks = {})
    {
        for (int rank = 1; rank <= count; ++rank) {
            const QString name = ranks.value(rank, QStringLiteral("player%1").arg(rank));
            if (!service.hasUser(name))
                service.addUser(name);
            service.addScore({ name, day.text(), difficulty, 60 + rank * 7, rank % 3, 0 });
        }
    }
    // A shown panel over the board store.
    social::LeaderboardPanel *showPanel()
    {
        if (!m_store)
            boardStore();
        auto *panel = new social::LeaderboardPanel(account, *m_store, 0, cache);
        show(panel);
        return panel;
    }
    // Waits for the panel to hold no load in flight.
    static bool settled(social::LeaderboardPanel *panel)
    {
        return waitFor([panel] { return !panel->isLoading(); });
    }
    // Waits until the service has seen count requests in all.
    bool requestsReach(qsizetype count) const
    {
        return waitFor([this, count] { return service.requests().size() >= count; });
    }
    QString boardPath(const core::Day &day, const QString &difficulty) const
    {
        return QStringLiteral("leaderboards/") + day.text() + QLatin1Char('/') + difficulty;
    }
    // Once the service has been asked for the board at path more than answered times (a hold
    // fault keeps its answer back), sends what it holds and waits for the panel to show it;
    // answered counts the request.
    void answerHeld(social::LeaderboardPanel *panel, const QString &path, int &answered)
    {
        ASSERT_TRUE(waitFor([&] { return requestsTo("GET", path) > answered; }));
        answered = requestsTo("GET", path);
        QSignalSpy loaded(panel, &social::LeaderboardPanel::loaded);
        service.server().releaseHeld();
        ASSERT_TRUE(waitFor([&] { return loaded.count() > 0; }));
    }

    core::Day m_today { 2026, 3, 14 };
    std::unique_ptr<game::SudokuStore> m_store;
};

} // namespace socialtest
