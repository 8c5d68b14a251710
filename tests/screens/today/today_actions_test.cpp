// The Today screen's actions done the player's way (a press where the control is drawn) and
// checked by the game that opens: each daily its own, a started one resumed rather than dealt
// again, practice by difficulty, the continue card's game, and the header's two buttons.

#include "today_fixture.h"

#include "settings_sheet.h"

#include "social/social_actions.h"

#include "screens/shell/deep_link_router.h"
#include "screens/shell/play_stack.h"
#include "screens/shell/sudoku_router.h"
#include "screens/today/difficulty_picker.h"
#include "screens/today/mini_grid.h"
#include "screens/today/play_button.h"
#include "screens/today/practice_row.h"
#include "screens/today/today_view.h"
#include "ui/kit/confirmation_dialog.h"
#include "ui/kit/press_button.h"
#include "ui/kit/themed_label.h"
#include "ui/theme_scope.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>

#include <algorithm>

namespace {

using namespace testing_today;
using socialtest::press;

const QDateTime morning = QDateTime(QDate(2026, 1, 15), QTime(8, 0), Qt::UTC);

class TodayActions : public TodayTest
{
protected:
    TodayActions()
    {
        links.setPendingDaily(std::nullopt);
        // Each save is a minute later than the one before, so "most recent" is well defined. The
        // count lives as long as the store's clock: the store may save after this test is gone.
        store.setClock(
            [saves = std::make_shared<int>(0)] { return morning.addSecs(60 * ++*saves); });
    }

    today::TodayView &show()
    {
        screen = new today::TodayView({ store, settings, prefs, quietPlay(), &factory, &links });
        scope.setContent(screen);
        scope.resize(720, 1000);
        scope.show();
        return *screen;
    }

    // Presses the picker's segment of a difficulty where it is drawn.
    void pressSegment(Difficulty difficulty)
    {
        today::DifficultyPicker *picker = screen->picker();
        const auto all = Difficulty::allCases();
        const int index = int(std::find(all.begin(), all.end(), difficulty) - all.begin());
        QApplication::processEvents();
        ASSERT_TRUE(picker->isVisible());
        QTest::mouseClick(
            picker, Qt::LeftButton, {}, picker->segmentRect(index).center().toPoint());
    }

    // The game of the play screen that the last press opened.
    SavedGame opened()
    {
        EXPECT_EVENTUALLY(screen->stack()->currentHost() != nullptr
            && screen->stack()->currentHost()->session() != nullptr);
        shell::PlayHost *host = screen->stack()->currentHost();
        return host && host->session() ? host->session()->game() : SavedGame();
    }

    engine::Grid dailyGivens(Difficulty difficulty) const
    {
        return puzzle(difficulty,
            game::PuzzleSeed::seed(PuzzleKind::daily(firstDay), difficulty).toStdString())
            .givens;
    }

    shell::DeepLinkRouter links;
    ui::ThemeScope scope { ui::Theme(
        core::BoardStyle::clean, ui::Tone::light, core::Tint::tangerine) };
    today::TodayView *screen = nullptr;
};

// Today's dailies: medium started with two digits, hard with one, easy untouched. The card opens
// on easy; pressing a difficulty shows its texts and its play control, and Play opens exactly
// that daily: the started ones as they were left, easy dealt from its own seed.
struct DailyCase
{
    const char *name;
    Difficulty difficulty;
    const char *title;
    const char *technique;
    const char *play;
    std::vector<int> placed; // the started game's digits; empty: a new deal
    double elapsed;
};

class TodayDailies : public TodayActions, public testing::WithParamInterface<DailyCase>
{
};

TEST_P(TodayDailies, EachSegmentShowsAndPlaysItsOwnDaily)
{
    const DailyCase &c = GetParam();
    const SavedGame medium
        = startGame(PuzzleKind::daily(firstDay), Difficulty::medium, { 0, 1 }, 95);
    const SavedGame hard = startGame(PuzzleKind::daily(firstDay), Difficulty::hard, { 40 }, 300);
    today::TodayView &view = show();
    ASSERT_EQ(view.selected(), Difficulty::easy);
    // Away from the card's first choice and back, so easy is chosen by a press as well.
    if (c.difficulty == Difficulty::easy) {
        ASSERT_NO_FATAL_FAILURE(pressSegment(Difficulty::hard));
        ASSERT_EQ(view.selected(), Difficulty::hard);
    }
    ASSERT_NO_FATAL_FAILURE(pressSegment(c.difficulty));
    EXPECT_EQ(view.selected(), c.difficulty);
    EXPECT_EQ(view.playButton()->text(), QString::fromUtf8(c.play));
    const QList<ui::ThemedLabel *> labels = view.findChildren<ui::ThemedLabel *>();
    const auto shows = [&](const char *text) {
        return std::any_of(labels.begin(), labels.end(), [&](const ui::ThemedLabel *label) {
            return label->isVisibleTo(&view) && label->text() == QString::fromUtf8(text);
        });
    };
    EXPECT_TRUE(shows(c.title));
    EXPECT_TRUE(shows(c.technique));
    ASSERT_EVENTUALLY(view.miniGrid()->hasGivens());

    ASSERT_NO_FATAL_FAILURE(press(view.playButton()));
    const SavedGame game = opened();
    EXPECT_EQ(game.id, game::PuzzleSeed::id(PuzzleKind::daily(firstDay), c.difficulty));
    EXPECT_EQ(game.difficulty, c.difficulty);
    EXPECT_EQ(std::count_if(game.values.begin(), game.values.end(), [](int v) { return v != 0; }),
        int(c.placed.size()));
    if (c.placed.empty()) {
        EXPECT_EQ(game.givens, dailyGivens(c.difficulty));
    } else {
        const SavedGame &left = c.difficulty == Difficulty::medium ? medium : hard;
        EXPECT_EQ(game.givens, left.givens);
        for (int cell : c.placed)
            EXPECT_EQ(game.values[cell], left.solution[cell]) << "cell " << cell;
        EXPECT_GE(game.elapsed, c.elapsed);
        EXPECT_LT(game.elapsed, c.elapsed + 60);
    }
    ASSERT_EQ(view.router().path().size(), 1);
    EXPECT_EQ(view.router().path()[0].id, game.id);
}

INSTANTIATE_TEST_SUITE_P(Today, TodayDailies,
    testing::Values(
        DailyCase { "easyIsDealt", Difficulty::easy, "Easy", "Singles only", "Play", {}, 0 },
        DailyCase { "mediumResumes", Difficulty::medium, "Medium", "Pairs and pointing",
            "Resume · 1:35", { 0, 1 }, 95 },
        DailyCase { "hardResumes", Difficulty::hard, "Hard", "Triples, wings and fish",
            "Resume · 5:00", { 40 }, 300 }),
    [](const auto &info) { return std::string(info.param.name); });

// Practice by difficulty: easy has no game yet, medium one under way, hard two under way (the
// later one, #2, is the one to go on with). Each row opens its own difficulty's game.
struct PracticeCase
{
    const char *name;
    Difficulty difficulty;
    const char *id;
    std::vector<int> placed; // digits the opened game keeps; empty: a new deal
};

class TodayPractice : public TodayActions, public testing::WithParamInterface<PracticeCase>
{
};

TEST_P(TodayPractice, ARowOpensItsDifficultysGameUnderWayElseANewOne)
{
    const PracticeCase &c = GetParam();
    startGame(PuzzleKind::practice(1), Difficulty::medium, { 0 }, 125);
    startGame(PuzzleKind::practice(1), Difficulty::hard, { 1 }, 60);
    startGame(PuzzleKind::practice(2), Difficulty::hard, { 40, 80 }, 70);
    // The medium game is the latest of all now, so no row can pass by taking the latest game.
    startGame(PuzzleKind::practice(1), Difficulty::medium, { 0 }, 125);
    today::TodayView &view = show();

    ASSERT_NO_FATAL_FAILURE(press(view.practiceRow(c.difficulty)));
    const SavedGame game = opened();
    EXPECT_EQ(game.id, QString::fromLatin1(c.id));
    EXPECT_EQ(game.difficulty, c.difficulty);
    int filled = 0;
    for (int cell = 0; cell < 81; ++cell)
        filled += game.values[cell] != 0;
    EXPECT_EQ(filled, int(c.placed.size()));
    for (int cell : c.placed)
        EXPECT_EQ(game.values[cell], game.solution[cell]) << "cell " << cell;
}

INSTANTIATE_TEST_SUITE_P(Today, TodayPractice,
    testing::Values(PracticeCase { "easyDealsNumberOne", Difficulty::easy, "practice:easy:1", {} },
        PracticeCase { "mediumGoesOn", Difficulty::medium, "practice:medium:1", { 0 } },
        PracticeCase {
            "hardGoesOnWithTheLatest", Difficulty::hard, "practice:hard:2", { 40, 80 } }),
    [](const auto &info) { return std::string(info.param.name); });

// Today's practice row at the limit of practice numbers: with one number left the row deals it;
// with none left it tells the player so and opens nothing.
class TodayPracticeLimit : public TodayActions, public testing::WithParamInterface<int>
{
protected:
    // The screen goes before its store, hidden first as a closing window is, so the play screen
    // on it saves its game while the Today screen still listens.
    ~TodayPracticeLimit() override
    {
        scope.hide();
        scope.setContent(nullptr);
    }

    // A store that reads the medium practice counter at counter from its meta file.
    void startWithCounter(int counter)
    {
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("sudoku")));
        QFile meta(dir.filePath(QStringLiteral("sudoku/meta.json")));
        ASSERT_TRUE(meta.open(QIODevice::WriteOnly));
        meta.write(
            R"({"nextPractice":{"medium":)" + QByteArray::number(counter) + R"(},"trophies":{}})");
        meta.close();
        limited = std::make_unique<game::SudokuStore>(
            dir.path(), [this] { return day; }, nullptr, &factory);
        ASSERT_EQ(limited->practiceNumber(Difficulty::medium), counter);
        screen = new today::TodayView(
            { *limited, settings, prefs, quietPlay(*limited), &factory, &links });
        scope.setContent(screen);
        scope.resize(720, 1000);
        scope.show();
    }

    // The notice's sentence as the window shows it; empty while none shows.
    QString shownNotice() const
    {
        ui::ConfirmationDialog *notice = screen->stack()->notice();
        if (!notice || !notice->isVisible())
            return QString();
        for (auto *label : notice->findChildren<QLabel *>())
            if (label->isVisible() && !label->visibleRegion().isEmpty())
                return label->text();
        return QString();
    }

    std::unique_ptr<game::SudokuStore> limited;
};

TEST_P(TodayPracticeLimit, TheRowDealsTheLastNumberThenTellsThePlayer)
{
    const int counter = GetParam();
    ASSERT_NO_FATAL_FAILURE(startWithCounter(counter));
    ASSERT_NO_FATAL_FAILURE(press(screen->practiceRow(Difficulty::medium)));

    if (counter < game::maxPracticeNumber) {
        EXPECT_EQ(opened().id, QStringLiteral("practice:medium:") + QString::number(counter));
        EXPECT_TRUE(shownNotice().isEmpty());
        return;
    }
    EXPECT_EVENTUALLY(
        shownNotice() == QStringLiteral("This puzzle couldn’t be made. Try another one."));
    EXPECT_FALSE(screen->router().isLoading());
    EXPECT_TRUE(screen->router().path().isEmpty()) << "nothing opens";
    EXPECT_TRUE(limited->games().isEmpty()) << "no game was dealt";
    EXPECT_EQ(limited->practiceNumber(Difficulty::medium), game::maxPracticeNumber);
    // The other difficulties still deal.
    QAbstractButton *ok = screen->stack()->notice()->cancelButton();
    QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
    ASSERT_EVENTUALLY(shownNotice().isEmpty());
    ASSERT_NO_FATAL_FAILURE(press(screen->practiceRow(Difficulty::easy)));
    EXPECT_EQ(opened().id, QStringLiteral("practice:easy:1"));
}

INSTANTIATE_TEST_SUITE_P(Today, TodayPracticeLimit,
    testing::Values(game::maxPracticeNumber - 1, game::maxPracticeNumber),
    [](const testing::TestParamInfo<int> &info) {
        return std::string(info.param < game::maxPracticeNumber ? "oneLeft" : "noneLeft");
    });

// The continue card offers the game last played among several, and pressing it shows that game
// as it was left, at once.
struct ContinueCase
{
    const char *name;
    bool dailyLast; // yesterday's daily was saved after the practice game
    const char *title;
};

class TodayContinue : public TodayActions, public testing::WithParamInterface<ContinueCase>
{
};

TEST_P(TodayContinue, TheCardGoesOnWithTheGameLastPlayed)
{
    const core::Day yesterday(2026, 1, 14);
    const auto daily = [&] {
        return startGame(PuzzleKind::daily(yesterday), Difficulty::medium, { 0, 1, 2 }, 245);
    };
    const auto practice
        = [&] { return startGame(PuzzleKind::practice(3), Difficulty::hard, { 80 }, 65); };
    // Today's easy daily is under way too, but the daily card has it.
    startGame(PuzzleKind::daily(firstDay), Difficulty::easy, { 40 }, 10);
    const SavedGame first = GetParam().dailyLast ? practice() : daily();
    const SavedGame last = GetParam().dailyLast ? daily() : practice();
    ASSERT_NE(first.id, last.id);
    today::TodayView &view = show();
    EXPECT_EQ(view.continueCard()->accessibleName(), QString::fromLatin1(GetParam().title));

    ASSERT_NO_FATAL_FAILURE(press(view.continueCard()));
    EXPECT_FALSE(view.router().isLoading());
    ASSERT_EQ(view.router().path().size(), 1);
    EXPECT_EQ(view.router().path()[0].id, last.id);
    const SavedGame game = opened();
    EXPECT_EQ(game.id, last.id);
    EXPECT_EQ(game.values, last.values);
}

INSTANTIATE_TEST_SUITE_P(Today, TodayContinue,
    testing::Values(ContinueCase { "practiceLast", false, "Continue hard" },
        ContinueCase { "earlierDailyLast", true, "Continue medium" }),
    [](const auto &info) { return std::string(info.param.name); });

// The streak badge asks for the Me tab and nothing else; the gear shows the settings and asks
// for no tab.
TEST_F(TodayActions, StreakBadgeAsksForMeAndTheGearOnlyShowsSettings)
{
    solve(PuzzleKind::daily(firstDay), Difficulty::easy, 200);
    today::TodayView &view = show();
    ASSERT_NO_FATAL_FAILURE(press(view.settingsButton()));
    EXPECT_TRUE(view.isShowingSettings());
    EXPECT_EQ(links.requestedTab(), std::nullopt);
    EXPECT_TRUE(view.router().path().isEmpty());

    ASSERT_NO_FATAL_FAILURE(press(sheetDone(scope.findChild<ui::Sheet *>())));
    ASSERT_EVENTUALLY(!view.isShowingSettings());

    ASSERT_NO_FATAL_FAILURE(press(view.streakButton()));
    EXPECT_EQ(links.requestedTab(), std::optional<int>(shell::meTab));
    EXPECT_FALSE(view.isShowingSettings());
    EXPECT_TRUE(view.router().path().isEmpty());
}

} // namespace
