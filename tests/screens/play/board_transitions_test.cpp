// The board's contents as they hide for a pause and come back, and the hint's preview digit as it
// comes and goes: what is drawn mid-way, measured against the same cell at rest.

#include "board_view_fixture.h"
#include "child_failures.h"

#include "game/hint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace {

using testing_play::BoardViewTest;

constexpr int cellSide = 50;
// Half-way through the contents' ease-out of 0.2 s: 1 − (1 − 0.041 / 0.2)³ ≈ 0.5.
constexpr double halfWay = 0.041;

// The contents of one cell as drawn: every pixel weighted by how far it stands from the cell's
// fill, sampled clear of the digit. The cell's edge (rings, the block's corners) is left out.
struct Ink
{
    double peak = 0; // the largest difference from the fill, 0–255
    double spread = 0; // root mean square distance of the ink from its centre, pixels
    QPointF centre;
    double edge = 0; // the steepest step between neighbouring pixels, as a share of the peak
};

Ink inkOf(const QImage &image, int index)
{
    const QRect rect(
        index % 9 * cellSide + 6, index / 9 * cellSide + 6, cellSide - 12, cellSide - 12);
    const QColor fill = image.pixelColor(rect.topLeft() + QPoint(2, 2));
    const auto weight = [&](int x, int y) {
        const QColor seen = image.pixelColor(x, y);
        return double(std::max({ std::abs(seen.red() - fill.red()),
            std::abs(seen.green() - fill.green()), std::abs(seen.blue() - fill.blue()) }));
    };
    Ink ink;
    double total = 0, steepest = 0;
    QPointF sum;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const double w = weight(x, y);
            ink.peak = std::max(ink.peak, w);
            total += w;
            sum += w * QPointF(x, y);
            if (x < rect.right())
                steepest = std::max(steepest, std::abs(w - weight(x + 1, y)));
            if (y < rect.bottom())
                steepest = std::max(steepest, std::abs(w - weight(x, y + 1)));
        }
    }
    if (total <= 0)
        return ink;
    ink.centre = sum / total;
    double moment = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QPointF d = QPointF(x, y) - ink.centre;
            moment += weight(x, y) * (d.x() * d.x() + d.y() * d.y());
        }
    }
    ink.spread = std::sqrt(moment / total);
    ink.edge = steepest / ink.peak;
    return ink;
}

struct MotionCase
{
    const char *name;
    bool reduceMotion;
};

void PrintTo(const MotionCase &row, std::ostream *out)
{
    *out << row.name;
}

class BoardTransitions : public BoardViewTest, public testing::WithParamInterface<MotionCase>
{
protected:
    void SetUp() override { scope.setReduceMotion(GetParam().reduceMotion); }
    QImage after(double seconds)
    {
        time += seconds;
        return board->grab().toImage();
    }
};

TEST_P(BoardTransitions, PausedContentsBlurAsTheyFadeAndComeBackSharp)
{
    show();
    session().select(std::nullopt); // the fill stays plain throughout
    constexpr int given = 4;
    const Ink sharp = inkOf(settled(), given);
    ASSERT_GT(sharp.peak, 120) << "the given digit shows";

    board->setBoardHidden(true);
    const Ink hiding = inkOf(after(halfWay), given);
    EXPECT_NEAR(hiding.peak / sharp.peak, 0.5, 0.15) << "half faded";
    EXPECT_LT(hiding.edge, 0.5 * sharp.edge) << "the digit's edges are soft";
    EXPECT_TRUE(board->isAnimating());

    const Ink hidden = inkOf(settled(), given);
    EXPECT_LE(hidden.peak, 2) << "nothing of the digit at rest";
    EXPECT_FALSE(board->isAnimating());

    board->setBoardHidden(false);
    const Ink showing = inkOf(after(halfWay), given);
    EXPECT_NEAR(showing.peak / sharp.peak, 0.5, 0.15);
    EXPECT_LT(showing.edge, 0.5 * sharp.edge) << "still soft on the way back";
    const Ink back = inkOf(settled(), given);
    EXPECT_NEAR(back.peak, sharp.peak, 2);
    EXPECT_NEAR(back.edge, sharp.edge, 0.02) << "sharp again at rest";
    EXPECT_NEAR(back.spread, sharp.spread, 0.05);
}

TEST_P(BoardTransitions, APreviewDigitShrinksAndFadesAsItLeavesAndGrowsTheSameWayIn)
{
    // Mid-way the preview is drawn at 0.85 + 0.15 × 0.5 of its size, about its centre.
    const double midScale = GetParam().reduceMotion ? 1.0 : 0.925;
    show();
    session().select(std::nullopt);
    session().requestHint();
    session().advanceHint();
    ASSERT_TRUE(session().hint());
    const auto preview = session().hint()->previewDigit();
    ASSERT_TRUE(preview) << "the detail stage previews the digit";
    const int target = preview->cell;
    const Ink shown = inkOf(settled(), target);
    ASSERT_GT(shown.peak, 60) << "the preview shows";

    session().dismissHint();
    const Ink leaving = inkOf(after(halfWay), target);
    EXPECT_NEAR(leaving.peak / shown.peak, 0.5, 0.15) << "fainter";
    EXPECT_NEAR(leaving.spread / shown.spread, midScale, 0.02) << "smaller";
    EXPECT_NEAR(leaving.centre.x(), shown.centre.x(), 0.5) << "about its centre";
    EXPECT_NEAR(leaving.centre.y(), shown.centre.y(), 0.5);
    EXPECT_TRUE(board->isAnimating());
    EXPECT_LE(inkOf(settled(), target).peak, 2) << "gone at rest";
    EXPECT_FALSE(board->isAnimating());

    session().requestHint();
    session().advanceHint();
    ASSERT_TRUE(session().hint() && session().hint()->previewDigit() == preview);
    const Ink entering = inkOf(after(halfWay), target);
    EXPECT_NEAR(entering.peak / shown.peak, 0.5, 0.15);
    EXPECT_NEAR(entering.spread / shown.spread, midScale, 0.02) << "enters at the scale it left";
    const Ink again = inkOf(settled(), target);
    EXPECT_NEAR(again.peak, shown.peak, 2);
    EXPECT_NEAR(again.spread, shown.spread, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Board, BoardTransitions,
    testing::Values(MotionCase { "Moving", false }, MotionCase { "ReducedMotion", true }),
    [](const auto &info) { return std::string(info.param.name); });

// How far the contents blur as they hide, in the screen's own pixels: the blur grows with the
// fade, to a radius of 8 points once they are gone, so a screen of twice the density blurs twice
// as many of its pixels. Checked in a child process whose screen has the ratio.
class PausedBlurReach : public BoardViewTest, public testing::WithParamInterface<int>
{
protected:
    // The ink of cell index of image, every pixel weighed by how far it stands from reference
    // (the same board with no contents): its total and its mean squared distance from its
    // centre, in the image's pixels.
    struct Spread
    {
        double total = 0;
        double moment = 0;
    };
    static Spread spreadOf(const QImage &image, const QImage &reference, int index)
    {
        const double ratio = image.devicePixelRatio();
        // Inside the cell's rules; the digits of the cells around stay in their own cells.
        const QRect rect
            = QRectF(index % 9 * cellSide + 1, index / 9 * cellSide + 1, cellSide - 2, cellSide - 2)
                  .toRect();
        const QRect pixels(rect.topLeft() * ratio, rect.size() * ratio);
        std::vector<double> weights;
        double total = 0;
        QPointF sum;
        for (int y = pixels.top(); y <= pixels.bottom(); ++y)
            for (int x = pixels.left(); x <= pixels.right(); ++x) {
                const QColor seen = image.pixelColor(x, y);
                const QColor plain = reference.pixelColor(x, y);
                const double w = std::max({ std::abs(seen.red() - plain.red()),
                    std::abs(seen.green() - plain.green()), std::abs(seen.blue() - plain.blue()) });
                weights.push_back(w);
                total += w;
                sum += w * QPointF(x, y);
            }
        if (total <= 0)
            return {};
        const QPointF centre = sum / total;
        double moment = 0;
        auto w = weights.begin();
        for (int y = pixels.top(); y <= pixels.bottom(); ++y)
            for (int x = pixels.left(); x <= pixels.right(); ++x, ++w) {
                const QPointF d = QPointF(x, y) - centre;
                moment += *w * (d.x() * d.x() + d.y() * d.y());
            }
        return { total, moment / total };
    }

    // What a blur of radius pixels adds to the mean squared distance of a drawing: the three box
    // passes each way whose half-widths b add up to radius add b(b + 1)/3 each, on each axis.
    static double blurMoment(int radius)
    {
        double variance = 0;
        for (int pass = 0; pass < 3; ++pass) {
            const int box = (radius + pass) / 3;
            variance += box * (box + 1) / 3.0;
        }
        return 2 * variance;
    }

    int blurredAsFarAsAsked()
    {
        const int ratio = GetParam();
        EXPECT_EQ(qApp->devicePixelRatio(), ratio) << "the screen is not of the ratio asked";
        show();
        session().select(std::nullopt); // the fill stays plain throughout
        constexpr int given = 4;
        const QImage sharp = settled();
        board->setBoardHidden(true);
        time += 0.06; // two thirds of the way
        const QImage hiding = board->grab().toImage();
        const QImage empty = settled();
        EXPECT_EQ(sharp.width(), 450 * ratio);

        const Spread before = spreadOf(sharp, empty, given);
        const Spread during = spreadOf(hiding, empty, given);
        EXPECT_GT(before.total, 0) << "the given digit shows";
        // A blur keeps the ink's total: what is left of it is the contents' opacity.
        const double opacity = during.total / before.total;
        EXPECT_GT(opacity, 0.15);
        EXPECT_LT(opacity, 0.6);
        const int radius = int(std::lround(8 * (1 - opacity) * ratio));
        const double added = during.moment - before.moment;
        EXPECT_NEAR(added / blurMoment(radius), 1, 0.15)
            << "blurred by about " << radius << " pixels; the spread grew by " << added
            << " square pixels";
        return tavo_test::reportChildFailures();
    }
};

TEST_P(PausedBlurReach, InTheScreensOwnPixels)
{
    qputenv("TAVO_TEST_SCALE_FACTOR", QByteArray::number(GetParam()));
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Ends at once: the leak check at exit would count what the unfinished program still holds.
    // The child's own storage folder goes first, as nothing else would take it away.
    EXPECT_EXIT(
        {
            const int failed = blurredAsFarAsAsked();
            dir.remove();
            std::_Exit(failed);
        },
        testing::ExitedWithCode(0), "");
    qunsetenv("TAVO_TEST_SCALE_FACTOR");
}

INSTANTIATE_TEST_SUITE_P(Board, PausedBlurReach, testing::Values(1, 2),
    [](const auto &info) { return "Ratio" + std::to_string(info.param); });

} // namespace
