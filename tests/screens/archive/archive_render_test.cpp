#include "archive_fixture.h"

#include "screens/archive/month_grid.h"
#include "screens/archive/month_pager.h"

#include <QTest>

namespace {

using namespace testing_archive;
using core::Day;

class ArchiveRender : public ArchiveTest
{
protected:
    // A month with every kind of day: untouched days, partly solved ones (with a game under way),
    // full sets, today with one solve, and the days still to come.
    void fillMonth()
    {
        for (int date : { 2, 5, 6, 12 })
            for (Difficulty difficulty : Difficulty::allCases())
                solve(PuzzleKind::daily(Day(2026, 1, date)), difficulty, 200 + date * 10);
        solve(PuzzleKind::daily(Day(2026, 1, 8)), Difficulty::easy, 245);
        startGame(PuzzleKind::daily(Day(2026, 1, 8)), Difficulty::medium, { 0, 1 }, 95);
        solve(PuzzleKind::daily(Day(2026, 1, 9)), Difficulty::easy, 300);
        solve(PuzzleKind::daily(Day(2026, 1, 9)), Difficulty::hard, 1300);
        startGame(PuzzleKind::daily(Day(2026, 1, 13)), Difficulty::hard, {}, 40);
        solve(PuzzleKind::daily(day), Difficulty::medium, 410);
    }
};

TEST_F(ArchiveRender, AMonthInEveryStyleAndTone)
{
    struct Shot
    {
        const char *name;
        core::BoardStyle style;
        ui::Tone tone;
        core::Tint tint;
    };
    const Shot shots[] = {
        { "clean-light", core::BoardStyle::clean, ui::Tone::light, core::Tint::tangerine },
        { "clean-night", core::BoardStyle::clean, ui::Tone::night, core::Tint::ocean },
        { "book-light", core::BoardStyle::book, ui::Tone::light, core::Tint::ocean },
        { "book-night", core::BoardStyle::book, ui::Tone::night, core::Tint::rose },
        { "pixel-light", core::BoardStyle::pixel, ui::Tone::light, core::Tint::iris },
        { "pixel-night", core::BoardStyle::pixel, ui::Tone::night, core::Tint::tangerine },
    };
    fillMonth();
    archive::ArchiveView &screen = show();
    for (const Shot &shot : shots) {
        scope.setTheme(ui::Theme(shot.style, shot.tone, shot.tint));
        for (QSize size : { QSize(880, 620), QSize(1280, 900) }) {
            scope.resize(size);
            QCoreApplication::processEvents();
            EXPECT_TRUE(writeRender(scope,
                QStringLiteral("archive-%1-%2")
                    .arg(QString::fromLatin1(shot.name))
                    .arg(size.width())));
        }
    }
    // The sheet of a day with one daily solved, one under way and one fresh.
    scope.resize(880, 620);
    for (const Shot &shot : { shots[0], shots[3], shots[5] }) {
        scope.setTheme(ui::Theme(shot.style, shot.tone, shot.tint));
        screen.choose(Day(2026, 1, 8));
        QTest::qWait(400); // let the sheet come in
        EXPECT_TRUE(
            writeRender(scope, QStringLiteral("archive-sheet-") + QString::fromLatin1(shot.name)));
        screen.openDaily(Day(2026, 1, 8), Difficulty::easy); // solved: only dismisses
        ASSERT_EVENTUALLY(screen.sheet() == nullptr);
    }
    // Half way through a step back.
    screen.step(-1);
    ASSERT_EVENTUALLY(screen.pager()->outgoing()
        && screen.pager()->outgoing()->x() > screen.pager()->width() / 4);
    EXPECT_TRUE(writeRender(scope, QStringLiteral("archive-stepping")));
}

} // namespace
