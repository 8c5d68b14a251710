// The difficulty picker's status marks when the statuses it shows change: eased, each mark fades
// from the old one to the new one (a ring moves on to its new progress) before its title, while
// every title stands at its new place from the first frame, drawn once; without the ease the
// marks change at once, as on the Today screen.

#include "screens/today/difficulty_picker.h"

#include "animation_clock.h"
#include "render_probes.h"

#include "ui/theme_scope.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace {

using engine::Difficulty;
using game::PuzzleStatus;
using Marks = std::array<PuzzleStatus, 3>; // easy, medium, hard

struct MarksCase
{
    const char *name;
    Marks from;
    Marks to;
    Difficulty selected; // its marks and title are drawn on the accent thumb
    friend void PrintTo(const MarksCase &c, std::ostream *out) { *out << c.name; }
};

const MarksCase marksCases[] = {
    { "checkGoesCheckComesRingMovesOn",
        { PuzzleStatus::solved(300), PuzzleStatus::fresh(), PuzzleStatus::playing(0.2, 60) },
        { PuzzleStatus::fresh(), PuzzleStatus::solved(200), PuzzleStatus::playing(0.8, 90) },
        Difficulty::medium },
    { "ringsBecomeChecksAndBack",
        { PuzzleStatus::playing(0.5, 60), PuzzleStatus::solved(250), PuzzleStatus::fresh() },
        { PuzzleStatus::solved(300), PuzzleStatus::playing(0.3, 40), PuzzleStatus::fresh() },
        Difficulty::easy },
};

class PickerMarks : public testing::TestWithParam<MarksCase>
{
protected:
    void SetUp() override
    {
        m_marks = GetParam().from;
        m_picker = new today::DifficultyPicker([this](Difficulty difficulty) {
            return m_marks[std::size_t(Difficulty::Value(difficulty))];
        });
        m_picker->setSelected(GetParam().selected);
        scope.setContent(m_picker);
        scope.resize(560, 60);
        scope.show();
        tavo_test::grabSettled(scope);
    }

    QImage frame() const
    {
        return m_picker->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    QImage restingWith(const Marks &marks)
    {
        m_marks = marks;
        m_picker->update();
        return frame();
    }

    tavo_test::AnimationClock clock;
    ui::ThemeScope scope { ui::Theme(
        core::BoardStyle::clean, ui::Tone::light, core::Tint::tangerine) };
    Marks m_marks;
    today::DifficultyPicker *m_picker = nullptr;
};

TEST_P(PickerMarks, EasedTheMarksFadeBeforeTitlesStandingAtTheirNewPlaces)
{
    const MarksCase &c = GetParam();
    const QImage to = restingWith(c.to);
    restingWith(c.from);

    m_picker->easeMarks(ui::Ease::easeOut(0.2));
    m_marks = c.to;
    m_picker->update();
    std::vector<QImage> frames;
    for (int index = 0; index <= 15; ++index) { // on to 240 ms
        frames.push_back(frame());
        clock.advanceBy(16);
    }
    EXPECT_FALSE(m_picker->isEasingMarks());

    for (int segment = 0; segment < 3; ++segment) {
        const std::string what = "segment " + std::to_string(segment);
        const QRect title = m_picker->titleRect(segment).toAlignedRect();
        const QRect room = m_picker->markRoom(segment).toAlignedRect();
        std::vector<long> off; // how far each frame's mark lies from the new one
        for (std::size_t index = 0; index < frames.size(); ++index) {
            EXPECT_LE(tavo_test::differingIn(frames[index], to, title), 2)
                << what << ", frame " << index << ": the title is not drawn once at its place";
            off.push_back(tavo_test::distanceIn(frames[index], to, room));
        }
        EXPECT_EQ(off.back(), 0) << what << ": at rest on the new mark";
        const bool changes = c.from[std::size_t(segment)] != c.to[std::size_t(segment)];
        if (!changes) {
            EXPECT_EQ(off.front(), 0) << what << ": an unchanged mark stays still";
            continue;
        }
        // The old mark shows in full as the step starts and gives way evenly to the new one.
        EXPECT_GT(off.front(), 2000) << what << ": the old mark is not shown at first";
        for (std::size_t index = 1; index < off.size(); ++index)
            EXPECT_LE(off[index], off[index - 1] + off.front() / 50) << what << ", frame " << index;
        EXPECT_GT(off[2], off.front() / 10) << what << ": no mark between the two at 32 ms";
        EXPECT_LT(off[2], off.front() * 9 / 10) << what << ": no mark between the two at 32 ms";
    }

    // Not eased, the marks change at once.
    restingWith(c.from);
    EXPECT_EQ(tavo_test::distanceIn(restingWith(c.to), to, to.rect()), 0);
}

INSTANTIATE_TEST_SUITE_P(Today, PickerMarks, testing::ValuesIn(marksCases),
    [](const testing::TestParamInfo<MarksCase> &info) { return std::string(info.param.name); });

} // namespace
