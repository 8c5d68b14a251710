// A fade through from one look of a widget to another, as the leaderboard's board makes it, inside
// a page of the pixel style: the page's paper stays still under every frame of it, and a new look
// taller than the old one shows from its first frame where it rests, the page around laid out
// again up to the window.

#include "animation_clock.h"

#include "screens/social/fade_through.h"

#include "ui/controls.h"
#include "ui/theme_scope.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// A look of a given height: a card-like block at its left, nothing drawn beside it.
class Look : public QWidget
{
public:
    static constexpr int drawnWidth = 120;

    void setNeeded(int height, const QColor &color)
    {
        m_needed = height;
        m_color = color;
        updateGeometry();
        update();
    }
    QSize sizeHint() const override { return { drawnWidth, m_needed }; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(0, 0, drawnWidth, height()), m_color);
    }

private:
    int m_needed = 60;
    QColor m_color = QColor(200, 60, 40);
};

// A widget laid out in a column with room below it.
QWidget *levelAround(QWidget *inside)
{
    auto *level = new QWidget;
    auto *layout = new QVBoxLayout(level);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(inside);
    layout->addStretch(1);
    return level;
}

// The look in a pixel page that fills the window, the window's smallest.
class FadeThroughInPage : public testing::Test
{
protected:
    void SetUp() override
    {
        auto *page = new ui::ThemedBackground;
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(24, 24, 24, 24);
        layout->addWidget(levelAround(m_look));
        layout->addStretch(1);
        scope.setContent(page);
        scope.resize(880, 620);
        scope.show();
        clock.advanceBy(50);
    }

    // What the window was last painted with, as it went to the screen.
    QImage shown() const
    {
        return scope.screen()
            ->grabWindow(scope.winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    // The largest difference of a colour channel between two frames beside the look, where only
    // the page is ever drawn.
    int besideTheLook(const QImage &a, const QImage &b) const
    {
        const double ratio = a.devicePixelRatio();
        const QPoint origin = m_look->mapTo(&scope, QPoint(Look::drawnWidth + 4, 0));
        const int left = int(std::ceil(origin.x() * ratio));
        int largest = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = left; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y);
                const QRgb q = b.pixel(x, y);
                largest = std::max({ largest, std::abs(qRed(p) - qRed(q)),
                    std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q)) });
            }
        return largest;
    }

    tavo_test::AnimationClock clock;
    ui::ThemeScope scope { ui::Theme(
        core::BoardStyle::pixel, ui::Tone::light, core::Tint::tangerine) };
    Look *m_look = new Look;
};

// Every frame of the fade, the old look's picture fading out and the new look fading in, leaves
// the paper beside them as it was before.
TEST_F(FadeThroughInPage, ThePaperStaysStillUnderEveryFrame)
{
    const QImage still = shown();
    social::fadeThrough(m_look, ui::Ease::easeOut(0.2));
    m_look->setNeeded(60, QColor(40, 90, 200));
    ASSERT_TRUE(social::isFadingThrough(m_look));
    for (int frame = 0; frame < 16; ++frame) {
        EXPECT_EQ(besideTheLook(still, shown()), 0) << "frame " << frame;
        clock.advanceBy(16);
    }
    EXPECT_FALSE(social::isFadingThrough(m_look));
}

// A widget that holds inside one with a column layout and no room of its own.
QWidget *levelTightAround(QWidget *inside)
{
    auto *level = new QWidget;
    auto *layout = new QVBoxLayout(level);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(inside);
    return level;
}

// The new look needs more room than the old one, and comes with the frame at which the old
// picture has gone, in the same turn of the event loop (an answer that lands with the frame's
// tick): the look, each level around it and the window lay out again, one level each. The moment
// the new look starts to show, it has its room, and so has every level around it up to the
// window: no frame shows it squeezed into the old height.
TEST(FadeThrough, ATallerLookShowsWhereItRestsFromItsFirstFrame)
{
    tavo_test::AnimationClock clock;
    auto *block = new QWidget;
    block->setFixedHeight(60);
    QWidget *look = levelTightAround(block);
    QWidget *inner = levelTightAround(look);
    QWidget *outer = levelTightAround(inner);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(outer);
    layout->addStretch(1);
    window.resize(400, 600);
    window.show();
    clock.advanceBy(50);
    ASSERT_EQ(outer->height(), 60) << "the levels hold no room of their own";

    // Evenly over 200 ms: the old picture has gone after 100.
    social::fadeThrough(look, ui::Ease { ui::Ease::Kind::linear, 0.2 });
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(look->graphicsEffect());
    ASSERT_NE(effect, nullptr);
    std::vector<std::array<int, 3>> seen; // the look's, the inner and the outer level's heights
    QObject::connect(effect, &QGraphicsOpacityEffect::opacityChanged, effect, [&](qreal opacity) {
        if (opacity > 0 && seen.empty())
            seen.push_back({ look->height(), inner->height(), outer->height() });
    });
    clock.advanceBy(96);
    ASSERT_TRUE(seen.empty()) << "the new look showed before the old picture had gone";
    block->setFixedHeight(240);
    clock.frameInTheSameTurn(16);
    ASSERT_EQ(seen.size(), 1U) << "the new look did not show with the frame";
    EXPECT_EQ(seen[0], (std::array { 240, 240, 240 }));
    clock.advanceBy(200);
    EXPECT_EQ(look->height(), 240);
}

} // namespace
