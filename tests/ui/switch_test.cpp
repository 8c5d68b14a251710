// An off switch shows its track on the card it sits on in every look; an on switch is the accent.
#include "ui/color.h"
#include "ui/kit/switch.h"
#include "ui/theme.h"
#include "ui/theme_scope.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <string>

namespace {

struct SwitchLook
{
    const char *name;
    core::BoardStyle style;
    ui::Tone tone;
};

class SwitchTrack : public testing::TestWithParam<SwitchLook>
{
protected:
    // The switch drawn on the card's surface, and the colour of its track at the end the knob
    // has left.
    QColor trackColour(bool on)
    {
        ui::ThemeScope scope(ui::Theme(GetParam().style, GetParam().tone, core::Tint::tangerine));
        auto *control = new ui::Switch;
        scope.setContent(control);
        control->setChecked(on);
        control->resize(control->sizeHint());
        QImage image(control->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(scope.theme().palette.surface);
        control->render(&image, {}, {}, QWidget::DrawChildren);
        return image.pixelColor(on ? 5 : control->width() - 5, control->height() / 2);
    }
};

TEST_P(SwitchTrack, OffShowsOnTheCardAndOnIsTheAccent)
{
    const ui::Palette palette
        = ui::Theme(GetParam().style, GetParam().tone, core::Tint::tangerine).palette;
    const QColor off = trackColour(false);
    EXPECT_GE(ui::contrast(off, palette.surface), 1.28) << off.name().toStdString();
    // Still a quiet surface, well short of the ink.
    EXPECT_LT(ui::contrast(off, palette.surface), 1.6) << off.name().toStdString();
    const QColor on = trackColour(true);
    EXPECT_LT(ui::contrast(on, palette.accent), 1.05) << on.name().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Looks, SwitchTrack,
    testing::Values(SwitchLook { "clean_light", core::BoardStyle::clean, ui::Tone::light },
        SwitchLook { "clean_dark", core::BoardStyle::clean, ui::Tone::dark },
        SwitchLook { "clean_night", core::BoardStyle::clean, ui::Tone::night },
        SwitchLook { "book_light", core::BoardStyle::book, ui::Tone::light },
        SwitchLook { "book_dark", core::BoardStyle::book, ui::Tone::dark },
        SwitchLook { "book_night", core::BoardStyle::book, ui::Tone::night },
        SwitchLook { "pixel_light", core::BoardStyle::pixel, ui::Tone::light },
        SwitchLook { "pixel_dark", core::BoardStyle::pixel, ui::Tone::dark },
        SwitchLook { "pixel_night", core::BoardStyle::pixel, ui::Tone::night }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(StandingOut, MovesOnlyAsFarAsTheRatioNeeds)
{
    const QColor card = ui::colorFromHex(0x100E17);
    const QColor raised = ui::colorFromHex(0x17141F);
    const QColor ink = ui::colorFromHex(0x9A93A6);
    // Enough already: unchanged.
    EXPECT_EQ(ui::standingOut(raised, card, ink, 1.04), raised);
    const QColor moved = ui::standingOut(raised, card, ink, 1.3);
    EXPECT_NEAR(ui::contrast(moved, card), 1.3, 0.02);
    EXPECT_GT(ui::contrast(moved, card), 1.3 - 1e-9);
    // Never past toward, even when it falls short.
    EXPECT_EQ(ui::standingOut(raised, card, ink, 15), ink);
}

} // namespace
