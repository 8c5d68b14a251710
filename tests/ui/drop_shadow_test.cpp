/*
 * Compares the ready shadows of cards and stickers, pixel by pixel, with Qt's own drop shadow
 * effect. Each comparison grabs the same white page twice, with one kind of shadow at a time, and
 * bounds the largest channel difference. The order matters: the first shadow is taken off before
 * the second goes on, or both would darken one picture. The last test grabs nothing and follows a
 * shadow's layer widget through its caster's moves, hiding and deletion.
 */
#include "ui/drop_shadow.h"
#include "ui/sticker_view.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A rounded rectangle over the whole widget, as cards draw themselves.
class RoundedCaster : public QWidget
{
public:
    RoundedCaster(double radius, QWidget *parent)
        : QWidget(parent)
        , m_radius(radius)
    { }

protected:
    // Leaves the corners outside the curve unpainted, so the page and the shadow show through
    // there.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        painter.fillPath(shape, QColor(0xF4, 0xF1, 0xEA));
    }

private:
    double m_radius;
};

// Qt's own drop shadow, blurred at every paint: what the ready shadows stand in for.
QGraphicsDropShadowEffect *liveShadow(const ui::ShadowLook &look)
{
    // Made without an owner: setGraphicsEffect hands it to the widget, which deletes it when the
    // effect is replaced or the widget goes.
    auto *effect = new QGraphicsDropShadowEffect;
    effect->setBlurRadius(look.blurRadius);
    effect->setOffset(look.offset);
    effect->setColor(look.color);
    return effect;
}

// The largest difference of any channel between two images of the same size; -1 when sizes differ.
int largestDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return -1;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int largest = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row);
            const QRgb q = y.pixel(col, row);
            largest = std::max({ largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q)) });
        }
    return largest;
}

// How dark the darkest pixel of the image is below white.
int deepestShade(const QImage &image)
{
    int deepest = 0;
    const QImage x = image.convertToFormat(QImage::Format_ARGB32);
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col)
            deepest = std::max(deepest, 255 - qGray(x.pixel(col, row)));
    return deepest;
}

// A white page with the caster at (60, 60); the page grabbed whole.
QImage grabPage(QWidget &caster, const QSize &size)
{
    QWidget &page = *caster.parentWidget();
    // Leaves 60 points free left, right and above, and 80 below. probeLook reaches 24 + 4 = 28
    // below its caster, so the page's edge does not cut its shadow.
    page.resize(size + QSize(120, 140));
    caster.setGeometry(QRect(QPoint(60, 60), size));
    return page.grab().toImage();
}

std::unique_ptr<QWidget> whitePage()
{
    auto page = std::make_unique<QWidget>();
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, Qt::white);
    page->setPalette(palette);
    return page;
}

struct CardCase
{
    const char *name;
    QSize size;
    double radius;
};

void PrintTo(const CardCase &row, std::ostream *out)
{
    *out << row.name;
}

class CardShadow : public ::testing::TestWithParam<CardCase>
{
};

// A darker shadow than any look uses, so that a difference in its shape shows.
const ui::ShadowLook probeLook { 24, QPointF(0, 4), QColor(0, 0, 0, 160) };

TEST_P(CardShadow, IsQtsDropShadowWithinAFewLevels)
{
    const CardCase &row = GetParam();
    const auto page = whitePage();
    auto *caster = new RoundedCaster(row.radius, page.get());
    caster->setGraphicsEffect(liveShadow(probeLook));
    const QImage live = grabPage(*caster, row.size);
    // Deletes the live effect; otherwise the second picture would show both shadows.
    caster->setGraphicsEffect(nullptr);
    new ui::ShadowUnder(*caster, probeLook,
        [&row](QPainter &painter, const QSizeF &size, double ratio, const ui::ShadowLook &look) {
            ui::paintRoundedShadow(painter, size, row.radius, look, ratio);
        });
    const QImage ready = grabPage(*caster, row.size);

    // Two pictures without a shadow would agree as well, so the strip below the card has to be
    // plainly darkened too.
    EXPECT_GT(deepestShade(ready.copy(0, 60 + row.size.height(), ready.width(), 40)), 40)
        << "the shadow shows below the card";
    EXPECT_LE(largestDifference(live, ready), 4);
}

// WideAndShort leaves 56 − 2 × 24 = 8 points of straight side between its corners, less than the
// blur of 24, so the shadows of the curves run together there.
INSTANTIATE_TEST_SUITE_P(Ui, CardShadow,
    ::testing::Values(CardCase { "Large", QSize(420, 260), 24 },
        CardCase { "WideAndShort", QSize(400, 56), 24 }, CardCase { "Small", QSize(70, 60), 24 },
        CardCase { "SquareCorners", QSize(300, 200), 4 }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(StickerShadow, IsQtsDropShadowOfTheTiltedOutlineWithinAFewLevels)
{
    for (const core::Sticker &sticker : core::StickerCatalog::all()) {
        if (sticker.rarity == core::Sticker::Rarity::holo)
            continue; // the film turns with the clock
        for (const double size : { 44.0, 120.0 }) {
            const auto page = whitePage();
            auto *view = new ui::StickerView(sticker, size, false, true, page.get());
            const ui::ShadowUnder *ready = ui::ShadowUnder::of(*view);
            ASSERT_NE(ready, nullptr);
            // A copy, since the shadow it comes from is deleted before the live one is built from
            // it.
            const ui::ShadowLook look = ready->look();
            const QImage cached = grabPage(*view, view->sizeHint());
            delete ready;
            view->setGraphicsEffect(liveShadow(look));
            const QImage live = grabPage(*view, view->sizeHint());
            EXPECT_LE(largestDifference(live, cached), 4) << sticker.id.toStdString() << " " << size;
        }
    }
}

TEST(ShadowUnder, FollowsItsCasterAndGoesWithIt)
{
    const auto page = whitePage();
    auto *caster = new QWidget;
    auto *shadow = new ui::ShadowUnder(*caster, probeLook, {});
    EXPECT_EQ(shadow->layer(), nullptr) << "no shadow for a widget without a parent";

    caster->setParent(page.get());
    caster->setGeometry(50, 40, 100, 60);
    page->show();
    // A guarded pointer turns null when the layer is destroyed, which the last check relies on.
    const QPointer<QWidget> layer = shadow->layer();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->parentWidget(), page.get());
    EXPECT_TRUE(layer->isVisible());
    // The caster's place grown by the blur of 24 on each side and moved down by the offset of 4: x
    // 50 − 24 = 26, width 100 + 2 × 24 = 148, height 60 + 2 × 24 = 108.
    EXPECT_EQ(layer->geometry(), QRect(26, 40 - 24 + 4, 148, 108));
    EXPECT_TRUE(layer->testAttribute(Qt::WA_TransparentForMouseEvents));
    const auto siblings = page->children();
    // Qt keeps sibling widgets in stacking order, lowest first, so the layer must come directly
    // before the caster.
    EXPECT_EQ(siblings.indexOf(layer) + 1, siblings.indexOf(caster)) << "just beneath the caster";

    caster->move(60, 40);
    EXPECT_EQ(layer->geometry(), QRect(36, 40 - 24 + 4, 148, 108));
    caster->hide();
    EXPECT_FALSE(layer->isVisible());
    caster->show();
    caster->raise();
    EXPECT_EQ(page->children().indexOf(layer) + 1, page->children().indexOf(caster));

    // The layer is a child of the page, which lives on here, so it has to go with the caster and
    // not merely with its parent.
    delete caster;
    EXPECT_FALSE(layer);
}

} // namespace
