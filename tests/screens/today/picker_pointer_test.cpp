// The daily card's difficulty picker as the player works it: a segment is chosen by a press and
// a release on that same segment, and the arrow keys move the choice one segment along without
// going round. Each case starts where a wrong outcome would show on the card: easy is new, medium
// under way, hard solved, so the play control names which daily the card holds.

#include "today_fixture.h"

#include "screens/shell/deep_link_router.h"
#include "screens/today/difficulty_picker.h"
#include "screens/today/play_button.h"
#include "screens/today/today_view.h"
#include "ui/theme_scope.h"

#include <QApplication>
#include <QTest>
#include <QWindow>

#include <vector>

namespace {

using namespace testing_today;

// Where the pointer goes down and comes up: a segment by its index, or off the picker to its right.
constexpr int offThePicker = 3;

struct PickerCase
{
    const char *name;
    int pressed;
    int released;
    std::vector<Qt::Key> keys; // typed afterwards, to the picker
    Difficulty chosen;
    friend void PrintTo(const PickerCase &c, std::ostream *out) { *out << c.name; }
};

class PickerPointer : public TodayTest, public testing::WithParamInterface<PickerCase>
{
protected:
    PickerPointer() { links.setPendingDaily(std::nullopt); }

    QPoint spot(int segment) const
    {
        today::DifficultyPicker *picker = screen->picker();
        const QPointF at = segment == offThePicker
            ? QPointF(picker->width() + 12, picker->height() / 2.0)
            : picker->segmentRect(segment).center();
        return picker->mapTo(&scope, at.toPoint());
    }

    shell::DeepLinkRouter links;
    ui::ThemeScope scope { ui::Theme(
        core::BoardStyle::clean, ui::Tone::light, core::Tint::tangerine) };
    today::TodayView *screen = nullptr;
};

TEST_P(PickerPointer, ChoosesOnlyWhereThePressEnds)
{
    const PickerCase &c = GetParam();
    startGame(PuzzleKind::daily(firstDay), Difficulty::medium, { 0, 1 }, 95);
    solve(PuzzleKind::daily(firstDay), Difficulty::hard, 300);
    screen = new today::TodayView({ store, settings, prefs, quietPlay(), &factory, &links });
    scope.setContent(screen);
    scope.resize(720, 1000);
    scope.show();
    QApplication::setActiveWindow(&scope);
    ASSERT_EVENTUALLY(screen->picker()->isVisible());
    ASSERT_EQ(screen->selected(), Difficulty::easy);

    QWindow *window = scope.windowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, spot(c.pressed));
    QTest::mouseMove(window, spot(c.released));
    QTest::mouseRelease(window, Qt::LeftButton, {}, spot(c.released));
    for (Qt::Key key : c.keys) {
        ASSERT_TRUE(screen->picker()->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), key);
    }
    QApplication::processEvents();

    EXPECT_EQ(screen->selected(), c.chosen);
    EXPECT_EQ(screen->picker()->selected(), c.chosen);
    const QString play = c.chosen == Difficulty::easy ? QStringLiteral("Play")
        : c.chosen == Difficulty::medium              ? QStringLiteral("Resume · 1:35")
                                                      : QStringLiteral("Solved in 5:00");
    EXPECT_EQ(screen->playButton()->text(), play);
}

INSTANTIATE_TEST_SUITE_P(Today, PickerPointer,
    testing::Values(PickerCase { "medium_pressed_and_released", 1, 1, {}, Difficulty::medium },
        PickerCase { "hard_pressed_and_released", 2, 2, {}, Difficulty::hard },
        PickerCase { "pressed_on_medium_released_on_hard", 1, 2, {}, Difficulty::easy },
        PickerCase {
            "pressed_on_hard_released_off_the_picker", 2, offThePicker, {}, Difficulty::easy },
        PickerCase {
            "pressed_off_the_picker_released_on_medium", offThePicker, 1, {}, Difficulty::easy },
        PickerCase { "right_from_the_first", 0, 0, { Qt::Key_Right }, Difficulty::medium },
        PickerCase { "left_at_the_first_stays", 0, 0, { Qt::Key_Left }, Difficulty::easy },
        PickerCase { "right_at_the_last_stays", 2, 2, { Qt::Key_Right }, Difficulty::hard },
        PickerCase { "left_from_the_last", 2, 2, { Qt::Key_Left }, Difficulty::medium }),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
