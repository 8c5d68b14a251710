#include "play_view_fixture.h"

#include "screens/play/pad_controls.h"
#include "screens/play/pad_view.h"

#include "ui/color.h"

#include <QTest>

namespace {

using testing_play::PlayViewTest;
using testing_play::SizedLook;

// What one digit key shows, measured on its picture.
struct KeyProbe
{
    int accentPixels = 0; // the focus border
    double digitContrast = 1; // the strongest pixel of the middle against the key's face
    double countContrast = 1; // the same over the strip the count sits in
};

KeyProbe probe(screens::play::NumberKey *key, const ui::Palette &p)
{
    const QImage image = key->grab().toImage();
    const QRect all = image.rect();
    KeyProbe seen;
    seen.accentPixels = tavo_test::countNear(image, all, p.accent, 40);
    const QColor face = p.surface;
    const auto strongest = [&](const QRect &area) {
        double most = 1;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                most = std::max(most, ui::contrast(image.pixelColor(x, y), face));
        return most;
    };
    // The digit sits in the middle, raised; the count in the lowest 18 points, away from the
    // frame at the sides and the bottom.
    seen.digitContrast = strongest(QRect(all.width() / 4, 8, all.width() / 2, all.height() - 30));
    seen.countContrast = strongest(QRect(all.width() / 4, all.height() - 20, all.width() / 2, 14));
    return seen;
}

class PausedPad : public PlayViewTest, public testing::WithParamInterface<SizedLook>
{
};

// Paused by the player, the pad shows itself disabled (its digits faint) and tells nothing of
// the hidden board: no count under a key, no border on the selected cell's digit. Resumed, all
// of it comes back.
TEST_P(PausedPad, ShowsItselfDisabledAndTellsNothingOfTheHiddenBoard)
{
    const SizedLook &c = GetParam();
    playPractice();
    scope->setTheme(ui::Theme(c.style, c.tone, core::Tint::tangerine));
    show(c.size);
    const ui::Palette &p = scope->theme().palette;
    // The digit of open cell 0 is on the board 8 times: its key counts "1". Select a given cell
    // showing it, so the key is also the focus digit.
    const engine::Grid &solution = session->game().solution;
    const int digit = solution[0];
    int given = 3;
    while (solution[given] != digit || session->game().givens[given] == 0)
        ++given;
    session->select(given);
    view->setFocus();
    screens::play::NumberKey *key = view->pad()->key(digit);
    ASSERT_EQ(key->countText(), QStringLiteral("1"));
    EXPECT_EVENTUALLY(tavo_test::atRest(scope.get()));
    const KeyProbe playing = probe(key, p);
    ASSERT_GT(playing.accentPixels, 20) << "no focus border to hide";
    ASSERT_GT(playing.countContrast, 2.0) << "no count to hide";

    QTest::keyClick(view, Qt::Key_Space);
    ASSERT_TRUE(session->isPaused());
    EXPECT_FALSE(view->pad()->isEnabled());
    EXPECT_EVENTUALLY(tavo_test::atRest(scope.get()));
    tavo_test::keepPicture(
        tavo_test::grabSettled(*scope), QStringLiteral("paused-pad-") + QString::fromUtf8(c.name));
    const KeyProbe paused = probe(key, p);
    EXPECT_EQ(paused.accentPixels, 0) << "the selected cell's digit shows through";
    EXPECT_LT(paused.countContrast, 1.1) << "a count shows";
    EXPECT_EQ(key->countText(), std::nullopt);
    EXPECT_EQ(key->accessibleDescription(), QString());
    EXPECT_LT(paused.digitContrast, playing.digitContrast / 2) << "the digit keeps its full ink";
    EXPECT_GT(paused.digitContrast, 1.3) << "the digit is gone";

    QTest::keyClick(view, Qt::Key_Space);
    ASSERT_FALSE(session->isPaused());
    EXPECT_EVENTUALLY(tavo_test::atRest(scope.get()));
    const KeyProbe resumed = probe(key, p);
    EXPECT_GT(resumed.accentPixels, 20);
    EXPECT_GT(resumed.countContrast, 2.0);
    EXPECT_NEAR(resumed.digitContrast, playing.digitContrast, 0.2);
}

INSTANTIATE_TEST_SUITE_P(Looks, PausedPad,
    testing::Values(
        SizedLook { "clean_light_min", core::BoardStyle::clean, ui::Tone::light, { 880, 620 } },
        SizedLook { "book_night_wide", core::BoardStyle::book, ui::Tone::night, { 1920, 1080 } },
        SizedLook { "pixel_night_min", core::BoardStyle::pixel, ui::Tone::night, { 880, 620 } },
        SizedLook { "pixel_light_wide", core::BoardStyle::pixel, ui::Tone::light, { 1920, 1080 } }),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
