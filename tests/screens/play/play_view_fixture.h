#pragma once

#include "play_fixture.h"
#include "render_probes.h"

#include "screens/play/play_view.h"
#include "screens/play/solved_view.h"
#include "screens/shell/sudoku_router.h"

#include "core/sticker.h"
#include "game/sudoku_store.h"
#include "game/trophies.h"
#include "ui/tavo_settings.h"
#include "ui/theme_scope.h"

#include <QApplication>
#include <QCoroTask>
#include <QTest>

#include <memory>
#include <vector>

namespace testing_play {

// One named look and window size of a play screen case.
struct SizedLook
{
    const char *name;
    core::BoardStyle style;
    ui::Tone tone;
    QSize size;
};

// A play view over a store on a temporary root: a practice game of the base solution with a few
// open cells, saved through the store, and a log of saves and finishes in the order they happen.
class PlayViewTest : public testing::Test
{
protected:
    static inline const std::initializer_list<int> open { 0, 1, 2, 40, 80 };

    void SetUp() override
    {
        store = std::make_unique<game::SudokuStore>(root.path(), [] {
            return core::Day { 2026, 1, 15 };
        });
        QObject::connect(store.get(), &game::SudokuStore::recordsChanged, store.get(),
            [this] { log.push_back("finish"); });
    }

    void play(game::SavedGame game)
    {
        store->save(game);
        session = std::make_unique<game::GameSession>(
            std::move(game), prefs, [](game::HapticEvent) {},
            [this](const game::SavedGame &saved) {
                log.push_back("save");
                store->save(saved);
            });
        scope = std::make_unique<ui::ThemeScope>();
        view = new screens::play::PlayView(*session, *store, prefs, settings, router);
        view->setSubmit([](game::SavedGame,
                            game::SolveRecord) -> QCoro::Task<std::optional<online::ScoreResult>> {
            co_return online::ScoreResult { true, 4, 120, {} };
        });
        view->setWait([this](double seconds) -> QCoro::Task<> {
            waits.push_back(seconds);
            co_return;
        });
        scope->setContent(view);
    }
    void playPractice()
    {
        play(game::SavedGame(game::PuzzleKind::practice(1), basePuzzleWithout(open), now));
    }

    void show(QSize size)
    {
        scope->resize(size);
        scope->show();
        QApplication::processEvents();
    }

    // The solved card over the 15 January 2026 daily in the given look and size: a new best of
    // 6:12, rank 3 of 41, a streak grown to 4, and the given numbers of stickers and trophies.
    screens::play::SolvedView *showSolvedDaily(core::BoardStyle style, ui::Tone tone, QSize size,
        int stickers, int trophies, int mistakes = 0)
    {
        game::SavedGame game(game::PuzzleKind::daily({ 2026, 1, 15 }),
            testing_play::basePuzzleWithout({ 0, 1, 2, 40, 80 }), now);
        play(game);
        scope->setTheme(ui::Theme(style, tone, core::Tint::tangerine));
        show(size);
        game::FinishResult result;
        result.record.kind = game.kind;
        result.record.seconds = 372;
        result.record.mistakes = mistakes;
        result.isNewBest = true;
        result.streak = 4;
        result.streakGrew = true;
        result.stickers = core::StickerCatalog::all().mid(3, stickers);
        for (int i = 0; i < trophies; ++i)
            result.earned.append(game::Trophy { QStringLiteral("t%1").arg(i),
                QStringLiteral("First solve %1").arg(i + 1), QStringLiteral("Solve any puzzle"),
                QStringLiteral("star.fill") });
        auto *solved = new screens::play::SolvedView(
            result, game, *store, online::ScoreResult { true, 3, 41, {} }, [] {}, [] {}, view,
            [](double) -> QCoro::Task<> { co_return; });
        // As the window's theme host does for a part built apart: the card measured some pieces
        // before it joined the scope.
        ui::ThemeScope::announceTheme(solved);
        solved->setBackdrop(view->grab().toImage());
        solved->setGeometry(view->rect());
        solved->show();
        return solved;
    }

    // What the scope shows once every spring and fade has come to rest; the render tool keeps
    // it as name.
    QImage settledPicture(const QString &name)
    {
        EXPECT_EVENTUALLY(tavo_test::atRest(scope.get()));
        const QImage image = tavo_test::grabSettled(*scope);
        tavo_test::keepPicture(image, name);
        return image;
    }

    QTemporaryDir root;
    game::SudokuPreferences prefs { core::openPreferences(
        root.filePath(QStringLiteral("prefs.json"))) };
    ui::TavoSettings settings { core::openPreferences(
        root.filePath(QStringLiteral("settings.json"))) };
    shell::SudokuRouter router;
    std::unique_ptr<game::SudokuStore> store;
    std::unique_ptr<game::GameSession> session;
    std::unique_ptr<ui::ThemeScope> scope;
    screens::play::PlayView *view = nullptr; // owned by the scope
    std::vector<std::string> log;
    std::vector<double> waits; // every wait the view asked for, in seconds; each returns at once
    QDateTime now = QDateTime::fromSecsSinceEpoch(1767225600, Qt::UTC);

    void TearDown() override
    {
        scope.reset(); // the view goes before its session
        session.reset();
    }
};

} // namespace testing_play
