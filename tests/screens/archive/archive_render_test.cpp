#include "archive_fixture.h"
#include "me/render_looks.h"

#include "render_probes.h"

#include "screens/archive/day_sheet.h"
#include "screens/archive/month_grid.h"
#include "screens/archive/month_pager.h"
#include "screens/play/opacity.h"

#include <cmath>

namespace {

using namespace testing_archive;
using core::Day;
using tavo_test::atRest;
using tavo_test::grabSettled;
using tavo_test::inked;
using tavo_test::keepPicture;
using tavo_test::placeIn;
using tavo_test::shows;

using testing_me::Look;
const auto &looks = testing_me::renderLooks;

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
        solve(PuzzleKind::daily(Day(2026, 1, 9)), Difficulty::hard, 1300);
        solve(PuzzleKind::daily(Day(2026, 1, 9)), Difficulty::easy, 300);
        startGame(PuzzleKind::daily(Day(2026, 1, 13)), Difficulty::hard, {}, 40);
        solve(PuzzleKind::daily(day), Difficulty::medium, 410);
    }

    void setLook(const Look &look) { scope.setTheme(look.theme()); }
    const ui::Palette &palette() const { return scope.theme().palette; }

    // The month in the look: the page, the cards, every label in its ink, a full set filled with
    // the accent and its number in the accent's ink, today ringed in the accent.
    void expectMonth(const QImage &image, archive::ArchiveView &screen)
    {
        const ui::Palette &p = palette();
        EXPECT_TRUE(shows(image, QRect(0, 0, 12, 12), p.background, "the page's corner"));
        EXPECT_TRUE(tavo_test::cardsShowSurface(image, &scope, &screen, scope.theme()));
        int labels = 0;
        EXPECT_TRUE(tavo_test::labelsInked(image, &scope, &screen, scope.theme(), &labels));
        EXPECT_GT(labels, 2);

        const QRect full = placeIn(screen.cell(Day(2026, 1, 2)), &scope);
        EXPECT_TRUE(shows(image, full.adjusted(4, 4, -4, -4), p.accent, "a full set", 0.5));
        EXPECT_TRUE(inked(image, full, p.accentInk, "a full set's number"));
        const QRect today = placeIn(screen.cell(day), &scope);
        EXPECT_TRUE(inked(image, today, p.accent, "today's ring", 20));
        EXPECT_TRUE(inked(image, today, p.ink, "today's number"));
        EXPECT_TRUE(
            shows(image, today.adjusted(6, 6, -6, -6), p.surface, "inside today's ring", 0.4));
        EXPECT_TRUE(tavo_test::inside(screen.nextButton(), &scope, "the next month button"));
    }
};

TEST_F(ArchiveRender, AMonthInEveryStyleAndTone)
{
    fillMonth();
    archive::ArchiveView &screen = show();
    for (const Look &look : looks) {
        SCOPED_TRACE(look.name);
        setLook(look);
        for (QSize size : { QSize(880, 620), QSize(1280, 900) }) {
            scope.resize(size);
            const QImage image = grabSettled(scope);
            expectMonth(image, screen);
            keepPicture(image,
                QStringLiteral("archive-%1-%2")
                    .arg(QString::fromLatin1(look.name))
                    .arg(size.width()));
        }
    }
}

// The sheet of a day with one daily solved, one under way and one fresh: the panel on the page
// colour over the dimmed month, its title and rows in their inks.
TEST_F(ArchiveRender, TheDaySheetInTheLook)
{
    fillMonth();
    archive::ArchiveView &screen = show();
    for (const Look &look : { looks[0], looks[3], looks[5] }) {
        SCOPED_TRACE(look.name);
        setLook(look);
        screen.choose(Day(2026, 1, 8));
        ASSERT_EVENTUALLY(screen.daySheet() && atRest(&scope));
        const QImage image = grabSettled(scope);
        const QRect panel(screen.sheet()->mapTo(&scope, screen.sheet()->panelGeometry().topLeft()),
            screen.sheet()->panelGeometry().size());
        EXPECT_TRUE(shows(image, QRect(panel.left() + 8, panel.top() + 8, 40, 10),
            palette().background, "the sheet's panel"));
        int labels = 0;
        EXPECT_TRUE(
            tavo_test::labelsInked(image, &scope, screen.daySheet(), scope.theme(), &labels));
        EXPECT_GE(labels, 1);
        for (Difficulty difficulty : Difficulty::allCases()) {
            archive::DaySheetRow *row = screen.daySheet()->row(difficulty);
            EXPECT_TRUE(tavo_test::inside(row, &scope, "a row"));
            EXPECT_TRUE(inked(image, placeIn(row, &scope), palette().ink, "a row's name", 20));
        }
        keepPicture(image, QStringLiteral("archive-sheet-") + QString::fromLatin1(look.name));
        screen.openDaily(Day(2026, 1, 8), Difficulty::easy); // solved: only dismisses
        ASSERT_EVENTUALLY(screen.sheet() == nullptr);
    }
}

// Half way through a step back the outgoing month is still in sight, fading: its full sets show
// the accent at the month's opacity over the card.
TEST_F(ArchiveRender, HalfWayThroughAStep)
{
    fillMonth();
    archive::ArchiveView &screen = show();
    screen.step(-1);
    ASSERT_TRUE(holdSlide(screen.pager(), [&] {
        return screen.pager()->outgoing()
            && screen.pager()->outgoing()->x() > screen.pager()->width() / 4;
    }));
    QWidget *outgoing = screen.pager()->outgoing();
    const QImage image = scope.grab().toImage();
    const double opacity = screens::play::opacityOf(outgoing);
    EXPECT_GT(opacity, 0.05);
    EXPECT_LT(opacity, 0.95);
    const QColor &a = palette().accent;
    const QColor &s = palette().surface;
    const QColor faded(int(std::lround(s.red() + (a.red() - s.red()) * opacity)),
        int(std::lround(s.green() + (a.green() - s.green()) * opacity)),
        int(std::lround(s.blue() + (a.blue() - s.blue()) * opacity)));
    const QRect inSight = placeIn(outgoing, &scope) & placeIn(screen.pager(), &scope);
    EXPECT_TRUE(inked(image, inSight, faded, "the outgoing month's full sets", 40, 10));
    keepPicture(image, QStringLiteral("archive-stepping"));
}

} // namespace
