#include "ui/textures.h"

#include "ui/controls.h"
#include "ui/theme.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

using ui::PaperGrain;

TEST(PaperGrain, CountsFollowTheArea)
{
    const PaperGrain large = PaperGrain::make(QSizeF(300, 200), false);
    EXPECT_EQ(large.specks.size(), 666);
    EXPECT_EQ(large.fibres.size(), 11);
    EXPECT_TRUE(PaperGrain::make(QSizeF(9, 9), false).specks.isEmpty());
    const PaperGrain small = PaperGrain::make(QSizeF(59, 90), false);
    EXPECT_EQ(small.specks.size(), 59);
    EXPECT_TRUE(small.fibres.isEmpty());
}

TEST(PaperGrain, SameSizeGivesTheSameGrain)
{
    const PaperGrain a = PaperGrain::make(QSizeF(120, 80), true);
    const PaperGrain b = PaperGrain::make(QSizeF(120, 80), true);
    ASSERT_EQ(a.specks.size(), b.specks.size());
    for (qsizetype i = 0; i < a.specks.size(); ++i) {
        EXPECT_EQ(a.specks[i].bounds, b.specks[i].bounds);
        EXPECT_EQ(a.specks[i].opacity, b.specks[i].opacity);
    }
    EXPECT_EQ(a.fibres, b.fibres);
    // The first draw of the fixed seed.
    EXPECT_NEAR(a.specks[0].bounds.x() / 120, 0.17545975, 1e-8);
}

TEST(PaperGrain, DarkSpecksAreFaintWhite)
{
    const PaperGrain grain = PaperGrain::make(QSizeF(200, 200), true);
    EXPECT_EQ(grain.color, QColor(Qt::white));
    for (const auto &speck : grain.specks) {
        EXPECT_GE(speck.opacity, 0.01);
        EXPECT_LT(speck.opacity, 0.035);
        EXPECT_GE(speck.bounds.width(), 0.35);
        EXPECT_LT(speck.bounds.width(), 1.25);
    }
}

TEST(GraphPaper, LinesEveryEightPointsWhileInside)
{
    const auto verticals = [](QSizeF size) {
        QList<double> xs;
        for (const QLineF &line : ui::graphPaperLines(size))
            if (line.x1() == line.x2())
                xs.append(line.x1());
        return xs;
    };
    EXPECT_EQ(verticals(QSizeF(16, 4)), (QList<double> { 0, 8, 16 }));
    EXPECT_EQ(verticals(QSizeF(15.9, 4)), (QList<double> { 0, 8 }));
}

// A pixel style page as the painter draws it and as stroking every line of it draws it, on a
// canvas of a contrasting colour.
struct GraphPage
{
    const char *name;
    ui::Tone tone;
    double ratio; // device pixels a point
    QPointF origin; // of the page on the canvas, in points
    QSizeF size; // larger than the 256-pixel tile, and not a whole number of steps
    bool roundedClip = false; // as a sheet clips its page
    double opacity = 1;
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
};

QImage pageCanvas(const GraphPage &page, const std::function<void(QPainter &)> &paint)
{
    const QSizeF points = page.size + QSizeF(2 * page.origin.x(), 2 * page.origin.y());
    QImage image((points * page.ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(page.ratio);
    image.fill(QColor(0x20, 0xA0, 0x40));
    QPainter painter(&image);
    painter.translate(page.origin);
    if (page.roundedClip) {
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(QPointF(0, 0), page.size), 4, 4);
        painter.setClipPath(shape);
    }
    painter.setOpacity(page.opacity);
    painter.setCompositionMode(page.mode);
    paint(painter);
    return image;
}

// The largest difference of a colour channel inside the page's whole device pixels (beyond
// them the lines' ends spill over, which a widget or a clip cuts away); inset keeps only the
// pixels that many device pixels further in.
int largestDifference(const QImage &a, const QImage &b, const GraphPage &page, int inset)
{
    const QRectF device(page.origin * page.ratio, page.size * page.ratio);
    const int left = int(std::ceil(device.left())) + inset;
    const int top = int(std::ceil(device.top())) + inset;
    const int right = int(std::floor(device.right())) - inset;
    const int bottom = int(std::floor(device.bottom())) - inset;
    int largest = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({ largest, std::abs(qRed(p) - qRed(q)),
                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q)) });
        }
    return largest;
}

QImage strokedPage(const GraphPage &page)
{
    const ui::Theme theme(core::BoardStyle::pixel, page.tone, core::Tint::tangerine);
    QColor line = theme.palette.hairline;
    line.setAlphaF(line.alphaF() * 0.45f);
    return pageCanvas(page, [&](QPainter &painter) {
        painter.fillRect(QRectF(QPointF(0, 0), page.size), theme.palette.background);
        ui::paintGraphPaper(painter, page.size, line);
    });
}

QImage paintedPage(ui::PagePainter &painter, const GraphPage &page)
{
    const ui::Theme theme(core::BoardStyle::pixel, page.tone, core::Tint::tangerine);
    return pageCanvas(page, [&](QPainter &p) { painter.paint(p, page.size, page.ratio, theme); });
}

class GraphPaperPageLook : public testing::TestWithParam<GraphPage>
{
};

TEST_P(GraphPaperPageLook, LooksAsStrokingEveryLine)
{
    const GraphPage &page = GetParam();
    ASSERT_EQ(ui::Theme(core::BoardStyle::pixel, page.tone, core::Tint::tangerine).texture,
        ui::Texture::graph);
    const QImage drawn = strokedPage(page);
    ui::PagePainter painter;
    // Twice, so the second comes from what the first kept.
    for (int time = 0; time < 2; ++time) {
        const QImage copied = paintedPage(painter, page);
        if (!page.roundedClip) {
            EXPECT_EQ(largestDifference(drawn, copied, page, 0), 0) << "time " << time;
            continue;
        }
        // Under a soft clip the lines blend over the background apart from it, as a layer of
        // their own; rounding differs by a step, a little more where the clip's edge is soft.
        EXPECT_LE(largestDifference(drawn, copied, page, 0), 3) << "time " << time;
        EXPECT_LE(largestDifference(drawn, copied, page, int(std::ceil(4 * page.ratio)) + 1), 1)
            << "time " << time;
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, GraphPaperPageLook,
    testing::Values(GraphPage { "light_1x", ui::Tone::light, 1, { 0, 0 }, { 301, 283 } },
        GraphPage { "dark_2x_offset", ui::Tone::dark, 2, { 3, 5 }, { 301, 283 } },
        GraphPage { "night_2x_half_point", ui::Tone::night, 2, { 0.5, 1.5 }, { 300, 283 } },
        GraphPage {
            "light_1_25x_between_pixels", ui::Tone::light, 1.25, { 0.3, 2.6 }, { 301, 283 } },
        GraphPage { "light_1x_rounded_clip", ui::Tone::light, 1, { 6, 6 }, { 301, 283 }, true },
        GraphPage { "dark_2x_rounded_clip", ui::Tone::dark, 2, { 6, 6 }, { 301, 283 }, true },
        // Scales whose steps never span whole device pixels, as Qt keeps them to 1/65536.
        GraphPage { "light_1_05x", ui::Tone::light, 1.05, { 0.3, 2.6 }, { 301, 283 } },
        GraphPage { "dark_1_1x", ui::Tone::dark, 1.1, { 3, 5 }, { 301, 283 } },
        GraphPage { "night_1_2x_half_point", ui::Tone::night, 1.2, { 0.5, 1.5 }, { 300, 283 } },
        GraphPage { "light_1_333x", ui::Tone::light, 1.333, { 0.3, 2.6 }, { 301, 283 } },
        GraphPage { "dark_1_6x", ui::Tone::dark, 1.6, { 0, 0 }, { 301, 283 } },
        GraphPage { "light_2_25x", ui::Tone::light, 2.25, { 0.3, 2.6 }, { 301, 283 } },
        GraphPage { "dark_2_5x", ui::Tone::dark, 2.5, { 3, 5 }, { 301, 283 } },
        GraphPage { "light_2_6x", ui::Tone::light, 2.6, { 0.3, 2.6 }, { 301, 283 } },
        // The line at 296 points, beyond the page, reaches into its last whole device pixel
        // where the lines start on the pixel before the page's origin.
        GraphPage { "dark_1_5x_line_beyond_the_page", ui::Tone::dark, 1.5, { 4.938, 6.193 },
            { 295.9, 272.8 } },
        GraphPage { "light_1_1x_rounded_clip", ui::Tone::light, 1.1, { 6, 6 }, { 301, 283 }, true },
        // A kept picture blends at another opacity or composition unlike the lines.
        GraphPage {
            "light_1x_half_opacity", ui::Tone::light, 1, { 0, 0 }, { 301, 283 }, false, 0.5 },
        GraphPage { "dark_2x_half_opacity", ui::Tone::dark, 2, { 3, 5 }, { 301, 283 }, false, 0.5 },
        GraphPage { "light_1_1x_half_opacity", ui::Tone::light, 1.1, { 0.3, 2.6 }, { 301, 283 },
            false, 0.5 },
        GraphPage { "light_1x_multiply", ui::Tone::light, 1, { 0, 0 }, { 301, 283 }, false, 1,
            QPainter::CompositionMode_Multiply },
        GraphPage { "dark_1_2x_multiply", ui::Tone::dark, 1.2, { 0, 0 }, { 301, 283 }, false, 1,
            QPainter::CompositionMode_Multiply }),
    [](const auto &info) { return std::string(info.param.name); });

// One page painter painting page after page, each needing its own picture: another theme's
// colours, another scale, another place within a device pixel, another size.
class GraphPaperPageKeeps : public testing::TestWithParam<std::pair<double, double>>
{
};

TEST_P(GraphPaperPageKeeps, EachPageLooksAsStrokingEveryLine)
{
    const auto [ratio, other] = GetParam();
    const GraphPage pages[] = {
        { "light", ui::Tone::light, ratio, { 0, 0 }, { 301, 283 } },
        { "dark", ui::Tone::dark, ratio, { 0, 0 }, { 301, 283 } },
        { "other_scale", ui::Tone::dark, other, { 0, 0 }, { 301, 283 } },
        { "between_pixels", ui::Tone::dark, other, { 0.3, 0.6 }, { 301, 283 } },
        // At 1.2 the line at 256 points lies a fifth of a device pixel beyond the page's last
        // whole one, and its edge reaches into it: the page has no such line, the sheet drawn
        // for a larger page has.
        { "smaller", ui::Tone::dark, other, { 0, 0 }, { 255.85, 201 } },
        { "larger", ui::Tone::dark, other, { 0, 0 }, { 317, 290 } },
        // Larger than any room kept for growing: no picture drawn for the pages before covers it.
        { "much_larger", ui::Tone::dark, other, { 0, 0 }, { 700, 620 } },
    };
    ui::PagePainter painter;
    for (const GraphPage &page : pages)
        EXPECT_EQ(largestDifference(strokedPage(page), paintedPage(painter, page), page, 0), 0)
            << page.name;
}

INSTANTIATE_TEST_SUITE_P(Scales, GraphPaperPageKeeps,
    testing::Values(std::pair(1.25, 2.0), std::pair(1.1, 1.2)),
    [](const auto &info) { return info.param.first == 1.25 ? "tiled" : "whole_page"; });

// A page moving by fractions of a device pixel from frame to frame, as a sheet settles, its height
// changing too (below the first frame's): every frame looks as stroking every line (which starts
// the lines on the device pixel nearest the page's origin, as the painter does), and only a page
// growing past what was drawn for it draws another sheet.
class GraphPaperPageMoving : public testing::TestWithParam<bool>
{
};

TEST_P(GraphPaperPageMoving, LooksAsStrokingEveryLineAndKeepsItsSheet)
{
    const bool rounded = GetParam();
    ui::PagePainter painter;
    for (const double ratio : { 1.1, 1.2, 1.333 }) {
        const int drawnBefore = ui::GraphPaperPage::sheetsDrawn();
        for (int frame = 0; frame < 12; ++frame) {
            // Steps of 0.37 device pixels down and 0.23 across, the page's height going down and
            // up again below its first.
            const GraphPage page { "frame", ui::Tone::dark, ratio,
                { 6 + frame * 0.23 / ratio, 6 + frame * 0.37 / ratio },
                { 301, 292 - 9 * std::abs(std::sin(frame)) }, rounded };
            const QImage drawn = strokedPage(page);
            const QImage copied = paintedPage(painter, page);
            if (rounded)
                EXPECT_LE(largestDifference(drawn, copied, page, int(std::ceil(4 * ratio)) + 1), 1)
                    << "ratio " << ratio << " frame " << frame;
            else
                EXPECT_EQ(largestDifference(drawn, copied, page, 0), 0)
                    << "ratio " << ratio << " frame " << frame;
        }
        EXPECT_EQ(ui::GraphPaperPage::sheetsDrawn(), drawnBefore + 1) << "ratio " << ratio;
    }
}

INSTANTIATE_TEST_SUITE_P(Clips, GraphPaperPageMoving, testing::Bool(),
    [](const auto &info) { return info.param ? "rounded_clip" : "no_clip"; });

// Pages of one look and scale share a sheet while any holds it; one larger than the sheet has
// another drawn; a look's change lets its pages' sheets go, and so does the last page ending.
TEST(GraphPaperPageSheets, SharedWhileHeldAndLetGoWithTheLook)
{
    const GraphPage small { "small", ui::Tone::light, 1.1, { 0, 0 }, { 301, 283 } };
    const GraphPage large { "large", ui::Tone::light, 1.1, { 0.3, 0.6 }, { 640, 560 } };
    ASSERT_EQ(ui::GraphPaperPage::keptSheetBytes(), 0);
    const int drawnBefore = ui::GraphPaperPage::sheetsDrawn();
    {
        ui::PagePainter first;
        ui::PagePainter second;
        EXPECT_EQ(largestDifference(strokedPage(small), paintedPage(first, small), small, 0), 0);
        const qsizetype oneSheet = ui::GraphPaperPage::keptSheetBytes();
        EXPECT_GT(oneSheet, 0);
        EXPECT_EQ(largestDifference(strokedPage(small), paintedPage(second, small), small, 0), 0);
        EXPECT_EQ(ui::GraphPaperPage::sheetsDrawn(), drawnBefore + 1) << "one sheet for both";
        EXPECT_EQ(ui::GraphPaperPage::keptSheetBytes(), oneSheet);
        EXPECT_EQ(largestDifference(strokedPage(large), paintedPage(second, large), large, 0), 0);
        EXPECT_EQ(ui::GraphPaperPage::sheetsDrawn(), drawnBefore + 2)
            << "the small one is too small";
        const qsizetype largeSheet = ui::GraphPaperPage::keptSheetBytes() - oneSheet;
        EXPECT_GT(largeSheet, oneSheet);
        // The first page takes the larger sheet too, and the small one goes.
        EXPECT_EQ(largestDifference(strokedPage(small), paintedPage(first, small), small, 0), 0);
        EXPECT_EQ(ui::GraphPaperPage::keptSheetBytes(), largeSheet);
        EXPECT_EQ(ui::GraphPaperPage::sheetsDrawn(), drawnBefore + 2);
        EXPECT_EQ(largestDifference(strokedPage(large), paintedPage(first, large), large, 0), 0);
        // The look turns dark: the light sheet goes from both pages, painted again or not.
        const ui::Theme dark(core::BoardStyle::pixel, ui::Tone::dark, core::Tint::tangerine);
        first.keepOnlyFor(dark);
        EXPECT_EQ(ui::GraphPaperPage::keptSheetBytes(), largeSheet) << "the second holds it";
        second.keepOnlyFor(dark);
        EXPECT_EQ(ui::GraphPaperPage::keptSheetBytes(), 0);
        GraphPage darkPage = large;
        darkPage.tone = ui::Tone::dark;
        EXPECT_EQ(
            largestDifference(strokedPage(darkPage), paintedPage(first, darkPage), darkPage, 0), 0);
        EXPECT_EQ(ui::GraphPaperPage::keptSheetBytes(), largeSheet);
        // The same look again keeps what it holds.
        first.keepOnlyFor(dark);
        EXPECT_EQ(ui::GraphPaperPage::keptSheetBytes(), largeSheet);
    }
    EXPECT_EQ(ui::GraphPaperPage::keptSheetBytes(), 0) << "the pages have ended";
}

} // namespace
