// The board's contents as they hide for a pause and come back, and the hint's preview digit as it
// comes and goes: what is drawn mid-way, measured against the same cell at rest.

#include "board_view_fixture.h"

#include "game/hint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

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

} // namespace
