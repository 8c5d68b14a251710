// The archive's day sheet as a player uses it: each difficulty's row opens that daily of that day,
// and a sheet left open over midnight stops calling its day today.

#include "archive_fixture.h"

#include "screens/archive/day_sheet.h"
#include "screens/shell/play_stack.h"
#include "screens/shell/sudoku_router.h"
#include "screens/today/today_texts.h"

#include <QTest>

namespace {

using namespace testing_archive;
using archive::ArchiveView;
using core::Day;

class DaySheetActions : public ArchiveTest, public testing::WithParamInterface<Difficulty>
{
};

TEST_P(DaySheetActions, ARowOpensItsOwnDailyOfTheChosenDay)
{
    const Day earlier(2026, 1, 9);
    // Another day's daily of the same difficulty is under way: the row must not open that one.
    startGame(PuzzleKind::daily(Day(2026, 1, 10)), GetParam(), { 0 }, 30);
    ArchiveView &screen = show();
    QTest::mouseClick(screen.cell(earlier), Qt::LeftButton);
    ASSERT_NE(screen.daySheet(), nullptr);
    QTest::mouseClick(screen.daySheet()->row(GetParam()), Qt::LeftButton);
    ASSERT_EVENTUALLY(!screen.router().isLoading() && screen.router().path().size() == 1);
    EXPECT_EQ(screen.router().path().front().id,
        game::PuzzleSeed::id(PuzzleKind::daily(earlier), GetParam()));
    ASSERT_EVENTUALLY(screen.stack()->currentHost() != nullptr);
    ASSERT_NE(screen.stack()->currentHost()->session(), nullptr);
    EXPECT_EQ(screen.stack()->currentHost()->session()->game().difficulty, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Archive, DaySheetActions, testing::ValuesIn(Difficulty::allCases()),
    [](const testing::TestParamInfo<Difficulty> &info) {
        return today::difficultyTitle(info.param).toStdString();
    });

class DaySheetDay : public ArchiveTest
{
};

TEST_F(DaySheetDay, TodaysOpenSheetBecomesAnArchiveDayAfterMidnight)
{
    day = Day(2026, 1, 15);
    ArchiveView &screen = show();
    QTest::mouseClick(screen.cell(day), Qt::LeftButton);
    archive::DaySheet *sheet = screen.daySheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->subtitle(), QStringLiteral("Today’s dailies"));
    moveToday(Day(2026, 1, 16));
    EXPECT_EQ(sheet->subtitle(), QStringLiteral("Archive solves don’t extend your streak"));
    EXPECT_FALSE(screen.cell(Day(2026, 1, 15))->state().isToday);
    EXPECT_TRUE(screen.cell(Day(2026, 1, 16))->state().isToday);
    EXPECT_TRUE(screen.cell(Day(2026, 1, 16))->isEnabled());
}

} // namespace
