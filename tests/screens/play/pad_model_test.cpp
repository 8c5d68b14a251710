/*
 * Checks the rules behind the number pad without building a widget. A table covers the count under
 * a digit key, its accessible hint and whether the digit is raised, and two more tests cover the
 * faces of the three tools and the geometry for a given width. The functions take plain values and
 * return plain values, so each check is a direct call.
 */
#include "screens/play/pad_model.h"

#include "play_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace screens::play;
using game::KeyCount;

struct KeyCase
{
    const char *name;
    int placed;
    KeyCount::Value mode;
    bool pencil;
    const char *count; // empty: none
    const char *hint;
    bool raised;
};

class KeyTextTest : public testing::TestWithParam<KeyCase>
{ };

TEST_P(KeyTextTest, CountHintAndRaise)
{
    const KeyCase &c = GetParam();
    EXPECT_EQ(keyCountText(c.placed, c.mode, c.pencil).value_or(QString()), QString::fromUtf8(c.count));
    EXPECT_EQ(keyAccessibleHint(c.placed, c.mode, c.pencil), QString::fromUtf8(c.hint));
    EXPECT_EQ(isKeyDigitRaised(c.mode, c.pencil), c.raised);
}

// The remaining count is 9 less the placed ones: 6 placed give "3". At 9 the count disappears
// while the hint says "0 left", and 10 placed do not go below zero. The digit stays raised even
// then, as raising depends on the mode and the pencil, not on the count. Pencil overrides the
// counting mode.
INSTANTIATE_TEST_SUITE_P(Keys, KeyTextTest,
    testing::Values(KeyCase { "RemainingSome", 6, KeyCount::remaining, false, "3", "3 left", true },
        KeyCase { "RemainingNone", 9, KeyCount::remaining, false, "", "0 left", true },
        KeyCase { "RemainingOverfull", 10, KeyCount::remaining, false, "", "0 left", true },
        KeyCase { "PlacedNone", 0, KeyCount::placed, false, "0", "0 placed", true },
        KeyCase { "PlacedSome", 6, KeyCount::placed, false, "6", "6 placed", true },
        KeyCase { "Off", 4, KeyCount::off, false, "", "", false },
        KeyCase { "Pencil", 4, KeyCount::remaining, true, "", "Toggles a pencil mark", false }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PadModel, ToolFacesFollowTheState)
{
    // The faces come in the order undo, notes, hint.
    const auto idle = toolFaces(false, false, false);
    EXPECT_EQ(idle[0].symbol, QStringLiteral("arrow.uturn.backward"));
    EXPECT_FALSE(idle[0].enabled);
    EXPECT_EQ(idle[1].title, QStringLiteral("Notes"));
    EXPECT_EQ(idle[1].symbol, QStringLiteral("pencil.circle"));
    EXPECT_EQ(idle[2].symbol, QStringLiteral("lightbulb"));

    const auto busy = toolFaces(true, true, true);
    EXPECT_TRUE(busy[0].enabled);
    EXPECT_EQ(busy[1].title, QStringLiteral("Notes on"));
    EXPECT_EQ(busy[1].symbol, QStringLiteral("pencil.circle.fill"));
    EXPECT_TRUE(busy[1].isOn);
    EXPECT_EQ(busy[2].symbol, QStringLiteral("lightbulb.fill"));
    EXPECT_TRUE(busy[2].isOn);
}

TEST(PadModel, LayoutSharesTheWidth)
{
    const PadLayout layout = padLayout(352, QSizeF(120, 32));
    EXPECT_EQ(layout.tools[1], QRectF(352.0 / 3, 0, 352.0 / 3, 52));
    // Ten keys in two rows of 58 with 8 between; each (width − 32) ÷ 5 wide.
    EXPECT_EQ(layout.keys[0], QRectF(0, 64, 64, 58));
    // Each column starts 64 + 8 further right, so the fifth is at 4 × 72 = 288.
    EXPECT_EQ(layout.keys[4], QRectF(288, 64, 64, 58));
    EXPECT_EQ(layout.keys[5], QRectF(0, 130, 64, 58));
    EXPECT_EQ(layout.keys[9], QRectF(288, 130, 64, 58));
    // QRectF's bottom is y plus height, without the one-off of QRect, so two rows and their gap
    // give 58 + 8 + 58 = 124.
    EXPECT_EQ(layout.keys[9].bottom() - layout.keys[0].top(), 124);
    // The button keeps the size passed in and is centred: (352 − 120) ÷ 2 = 116. The keys end at
    // 188, 12 above it, and its own 32 bring the height to 232.
    EXPECT_EQ(layout.autoNotes, QRectF(116, 200, 120, 32));
    EXPECT_EQ(layout.height, 232);
    EXPECT_EQ(padCornerRadius(core::BoardStyle::pixel), 2);
    EXPECT_EQ(padHairline(core::BoardStyle::pixel), 2);
    EXPECT_EQ(padCornerRadius(core::BoardStyle::book), 12);
    EXPECT_EQ(padHairline(core::BoardStyle::clean), 0.5);
}

} // namespace
