// Rebuilding the leaderboard for a new 50-row board (another day, difficulty or scope): making
// the rows, laying them out, deleting the old ones and repainting the window (a scrolling page
// at the window's smallest height) once. The goal is under 16 ms, one frame.

#include "screens/me/avatar_image_cache.h"
#include "screens/social/leaderboard_board.h"

#include "online/account.h"
#include "online/token_store.h"
#include "ui/theme_scope.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLayout>
#include <QScrollArea>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

online::Leaderboard board(int seed)
{
    online::Leaderboard result;
    result.date = QStringLiteral("2026-03-14");
    result.difficulty = QStringLiteral("easy");
    result.scope = QStringLiteral("global");
    result.total = 132;
    const QString colors[]
        = { QStringLiteral("ocean"), QStringLiteral("rose"), QStringLiteral("mint") };
    for (int rank = 1; rank <= 50; ++rank) {
        online::LeaderboardEntry entry;
        entry.rank = rank;
        entry.username = QStringLiteral("player%1_%2").arg(rank).arg(seed);
        entry.avatar.sticker = QStringLiteral("pencil");
        entry.avatar.color = colors[rank % 3];
        if (rank % 4 == 0)
            entry.title = QStringLiteral("quick");
        entry.seconds = 60 + rank * 7;
        entry.mistakes = rank % 3;
        result.entries.append(entry);
    }
    online::LeaderboardEntry me = result.entries.constLast();
    me.rank = 73;
    me.username = QStringLiteral("ann");
    result.me = me;
    return result;
}

void leaderboardRebuild(benchmark::State &state)
{
    QTemporaryDir dir;
    online::Account account(std::make_shared<online::MemoryTokenStore>(),
        QUrl(QStringLiteral("http://127.0.0.1:9/v1")),
        std::make_shared<QSettings>(
            dir.filePath(QStringLiteral("preferences.ini")), QSettings::IniFormat));
    me::AvatarImageCache cache(dir.filePath(QStringLiteral("avatars")));
    ui::ThemeScope scope(
        ui::Theme(core::BoardStyle::clean, ui::Tone::light, core::Tint::tangerine));
    // As on screen: the board in a scrolling page at the window's smallest height.
    auto *page = new QScrollArea;
    page->setWidgetResizable(true);
    auto *view = new social::LeaderboardBoard(account, cache);
    page->setWidget(view);
    scope.setContent(page);
    scope.resize(640, 620);
    scope.show();
    const online::Leaderboard boards[] = { board(0), board(1) };
    social::BoardContent content;
    content.shownDay = content.today = core::Day(2026, 3, 14);
    content.username = QStringLiteral("ann");
    int turn = 0;
    for (auto _ : state) {
        content.board = boards[turn++ % 2];
        QElapsedTimer clock;
        clock.start();
        view->setContent(content);
        // The layout, polish and deletions the rebuild posts, and the window's repaint.
        QApplication::processEvents();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}

} // namespace

BENCHMARK(leaderboardRebuild)->UseManualTime()->Unit(benchmark::kMillisecond);
