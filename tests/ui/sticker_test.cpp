/*
 * Checks stickers from three sides: the values and outlines they are drawn from, the pixels of
 * rendered badges, and the holo film that borrows a shared tilt source. The shadow helpers turn a
 * column of pixels into darkness values, which one parameterized test judges for badge and symbol
 * alike. The sensor tests hand the tilt source a counting fake and push readings through the
 * handler it was started with. The film tests need widgets in a theme scope, because visibility
 * and reduced motion decide whether a view animates and counts as a user of the source.
 */
#include "ui/sticker_view.h"
#include "ui/theme_scope.h"
#include "ui/tilt_source.h"

#include <QPalette>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using core::Sticker;

Sticker sticker(const char *id)
{
    // The result is dereferenced unchecked, so the id has to be in the catalogue. Returning by
    // value lets a test alter the sticker's colours without touching the catalogue's entry.
    return *core::StickerCatalog::sticker(QString::fromLatin1(id));
}

// Remainders of 0 to 12 give tilts of -6 to 6, centred on upright. The worked id leaves 8, hence
// 2.
TEST(Sticker, TiltIsTheIdHashModThirteenLessSix)
{
    EXPECT_EQ(ui::stickerTilt(u""), -6);
    EXPECT_EQ(ui::stickerTilt(u"pencil"), 2); // 36109 mod 13 = 8
    for (const Sticker &s : core::StickerCatalog::all()) {
        EXPECT_EQ(ui::stickerTilt(s.id), int(core::stickerHash(s.id) % 13) - 6);
        const ui::StickerView tilted(s, 40);
        // The third argument locks the sticker and the fourth allows the tilt; left out, the view
        // leans as its id says.
        const ui::StickerView flat(s, 40, false, false);
        EXPECT_EQ(tilted.rotation(), ui::stickerTilt(s.id));
        EXPECT_EQ(flat.rotation(), 0);
    }
}

TEST(Sticker, LockedLookHidesFilmShadowAndSymbol)
{
    // One sticker is looked at both locked and open, so the missing film can only come from the
    // lock.
    const Sticker holo = sticker("solver-holo");
    const ui::StickerLook locked = ui::StickerLook::of(holo, true);
    EXPECT_FALSE(locked.film);
    EXPECT_EQ(locked.symbol, QStringLiteral("lock.fill"));
    EXPECT_EQ(locked.symbolScale, 0.26);
    EXPECT_EQ(locked.shadowOpacity, 0);
    // The name read aloud gives away neither the sticker's title nor its finish while it is
    // locked.
    EXPECT_EQ(locked.accessibleName, QStringLiteral("Locked sticker"));
    const ui::StickerLook open = ui::StickerLook::of(holo, false);
    EXPECT_TRUE(open.film);
    EXPECT_EQ(open.accessibleName, QStringLiteral("Solver, holo sticker"));
    EXPECT_FALSE(ui::StickerLook::of(sticker("crown"), false).film);
}

TEST(Sticker, ShapesTakeTheirRadiusFromTheWidth)
{
    using Shape = Sticker::Shape;
    // The hexagon's radius is half the width, 50, around the centre (50, 70): it reaches from 20
    // to 120 down, and 43.3 to each side of 50, so from 6.7 across. Taking the height instead
    // would give a radius of 70.
    const QRectF tall(0, 0, 100, 140);
    EXPECT_EQ(ui::stickerShape(Shape::hexagon, tall).boundingRect(), QRectF(6.7, 20, 86.6, 100));
    // The last argument insets the outline on every side: 100 less twice 7 leaves 86 here, and 100
    // less twice 10 leaves 80 for the circle.
    const QRectF seal = ui::stickerShape(Shape::seal, QRectF(0, 0, 100, 100), 7).boundingRect();
    EXPECT_NEAR(seal.width(), 86, 0.5);
    EXPECT_EQ(ui::stickerShape(Shape::circle, QRectF(0, 0, 100, 100), 10).boundingRect(),
        QRectF(10, 10, 80, 80));
    EXPECT_EQ(ui::stickerShape(Shape::squircle, QRectF(0, 0, 50, 50)).boundingRect(),
        QRectF(0, 0, 50, 50));
}

TEST(Sticker, SingleColourBodyIsThatColour)
{
    Sticker plain = sticker("pencil");
    // With a single colour there is nothing to blend, so a body pixel can be compared exactly. The
    // mask below drops the alpha that QRgb keeps in its top byte.
    plain.colors = { 0x3366CC };
    const ui::StickerView view(plain, 100, false, false);
    const QImage image = view.render(1, 0, QPointF(0.5, 0.5));
    // Below the sheen, away from the symbol.
    EXPECT_EQ(image.pixelColor(20, 75).rgb() & 0xFFFFFF, 0x3366CCu);
}

// How dark a shadow is, row by row going down from just past the edge of what casts it: 0 for
// none, 1 for the shadow's full 0.18 of black.
using ShadowProfile = std::vector<double>;

// The whole badge's shadow below a round, untilted sticker of size points on a white page, down
// the middle.
ShadowProfile badgeShadow(double size)
{
    QWidget page;
    page.setAutoFillBackground(true);
    QPalette palette = page.palette();
    palette.setColor(QPalette::Window, Qt::white);
    page.setPalette(palette);
    auto *view = new ui::StickerView(sticker("pencil"), size, false, false, &page);
    // The view sits 40 points in from the left and top, which leaves 80 rows under it for the
    // shadow to fade out in.
    page.resize(int(size) + 80, int(size) + 120);
    view->setGeometry(40, 40, int(size), int(size));
    // The page is grabbed rather than the view, since the rows measured lie below the view's own
    // rectangle. Points serve as pixel coordinates, which holds at a device pixel ratio of 1.
    const QImage image = page.grab().toImage();
    ShadowProfile profile;
    // Full shadow turns white's 255 into about 209, a difference of 45.9, which counts as 1.
    for (int y = 40 + int(size); y < image.height(); ++y)
        profile.push_back((255 - qGray(image.pixel(40 + int(size) / 2, y))) / (0.18 * 255));
    return profile;
}

// The symbol's shadow on a one-colour body, below the bottom edge of the grid symbol, down the
// middle of the sticker as rendered.
ShadowProfile symbolShadow(double size)
{
    Sticker grid = sticker("grid");
    grid.colors = { 0x3366CC };
    const ui::StickerView view(grid, size, false, false);
    const QImage image = view.render(1, 0, QPointF(0.5, 0.5));
    const int x = int(size / 2);
    // The walk starts below the symbol and climbs. The body's blue is 204 and white's is 255, so
    // 230 separates the two.
    int y = int(size * 0.9);
    while (y > 0 && qBlue(image.pixel(x, y)) < 230)
        --y; // up to the symbol's white
    ShadowProfile profile;
    // Full shadow takes 36.7 off the body's blue of 204. An edge pixel still partly white gives a
    // negative value, which the checks tolerate.
    for (++y; y < int(size * 0.9); ++y)
        profile.push_back((0xCC - qBlue(image.pixel(x, y))) / (0.18 * 0xCC));
    return profile;
}

struct ShadowCase
{
    const char *name;
    std::function<ShadowProfile(double)> profile;
    double size;
    double radius; // of the size
    double drop; // of the size
};

// GoogleTest finds this by argument-dependent lookup; without it a failure would print the row as
// raw bytes.
void PrintTo(const ShadowCase &row, std::ostream *out)
{
    *out << row.name;
}

class StickerShadows : public testing::TestWithParam<ShadowCase>
{
};

TEST_P(StickerShadows, AreBlurredAtTheirRadiusPastTheDroppedEdge)
{
    const ShadowCase &row = GetParam();
    const ShadowProfile profile = row.profile(row.size);
    const double radius = row.radius * row.size;
    const double edge = row.drop * row.size; // where the dropped outline ends
    const auto at = [&profile](double distance) { return profile.at(std::size_t(distance)); };
    // An assertion, because the lookups below would throw past the end. For the badge the radius
    // is 12 and the edge 8, so rows 2, 14 and 32 are read; for the symbol, with 6 and 4.5, rows 1,
    // 7 and 16.
    ASSERT_GT(profile.size(), std::size_t(edge + 2 * radius));
    EXPECT_LT(at(edge - radius / 2), 0.95) << "soft inside the dropped edge";
    EXPECT_GT(at(edge + radius / 2), 0.03) << "graded beyond it";
    EXPECT_LT(at(edge + 2 * radius), 0.03) << "and gone past twice the radius";
    // One step of an eight-bit channel is about 0.022 for the badge and 0.027 for the symbol, so
    // the slack of 0.03 forgives a single step of darkening but not two.
    for (std::size_t i = std::size_t(edge); i + 1 < profile.size(); ++i)
        EXPECT_GE(profile[i] + 0.03, profile[i + 1]) << "fading steadily at " << i;
}

INSTANTIATE_TEST_SUITE_P(Sticker, StickerShadows,
    testing::Values(ShadowCase { "Badge", badgeShadow, 200, 0.06, 0.04 },
        ShadowCase { "Symbol", symbolShadow, 300, 0.02, 0.015 }),
    [](const auto &info) { return std::string(info.param.name); });

// Stands in for a motion sensor: it counts starts and stops and keeps the handler, so a test can
// deliver readings itself at a moment of its choosing.
class FakeSensor : public ui::MotionSensor
{
public:
    bool isAvailable() const override { return true; }
    void start(double interval, Handler handler) override
    {
        ++starts;
        this->interval = interval;
        this->handler = std::move(handler);
    }
    void stop() override { ++stops; }

    int starts = 0;
    int stops = 0;
    double interval = 0;
    Handler handler;
};

TEST(TiltSource, RunsTheSensorWhileFilmsAreOnScreen)
{
    auto owned = std::make_unique<FakeSensor>();
    // The reference is taken before ownership moves into the tilt source, and stays good for as
    // long as that source keeps the sensor.
    FakeSensor &sensor = *owned;
    ui::TiltSource tilt(std::move(owned));
    tilt.retain();
    tilt.retain();
    tilt.retain();
    EXPECT_EQ(tilt.users(), 3);
    EXPECT_EQ(sensor.starts, 1);
    EXPECT_DOUBLE_EQ(sensor.interval, 1.0 / 30);
    tilt.release();
    tilt.release();
    // One user is still left here, so the sensor must keep running.
    EXPECT_EQ(sensor.stops, 0);
    tilt.release();
    EXPECT_EQ(tilt.users(), 0);
    EXPECT_GE(sensor.stops, 1);
    // A release too many must not push the count below zero, or the next retain would not be seen
    // as the first and the sensor would stay off.
    tilt.release();
    EXPECT_EQ(tilt.users(), 0);
    tilt.retain();
    EXPECT_EQ(sensor.starts, 2);
}

TEST(TiltSource, ReadingsAreScaledAndClamped)
{
    auto owned = std::make_unique<FakeSensor>();
    FakeSensor &sensor = *owned;
    ui::TiltSource tilt(std::move(owned));
    // The fake receives its handler only when it is started, so a user has to come first.
    tilt.retain();
    sensor.handler(ui::Attitude { 1.0, 0.2 });
    EXPECT_DOUBLE_EQ(tilt.roll(), 1.0);
    EXPECT_DOUBLE_EQ(tilt.pitch(), -0.5);
    // An empty reading leaves the last values standing instead of levelling the film.
    sensor.handler(std::nullopt);
    EXPECT_DOUBLE_EQ(tilt.roll(), 1.0);
}

TEST(TiltSource, DesktopHasNoSensor)
{
    ui::TiltSource tilt;
    EXPECT_FALSE(tilt.isAvailable());
    // Users are counted even without a sensor, which is what lets the film tests read the count
    // from a plain source.
    tilt.retain();
    EXPECT_EQ(tilt.users(), 1);
    tilt.release();
}

TEST(HoloFilm, RunsOnlyWhileShownAndNeverUnderReduceMotion)
{
    // Declared before the scope so that it is destroyed after it, since the views inside hold a
    // pointer to it.
    ui::TiltSource tilt;
    ui::ThemeScope scope;
    auto *holo = new ui::StickerView(sticker("habit-holo"), 60, false, true, &scope, &tilt);
    auto *locked = new ui::StickerView(sticker("habit-holo"), 60, true, true, &scope, &tilt);
    scope.show();
    EXPECT_TRUE(holo->isAnimating());
    EXPECT_FALSE(locked->isAnimating());
    EXPECT_EQ(tilt.users(), 1);
    scope.hide();
    EXPECT_FALSE(holo->isAnimating());
    EXPECT_EQ(tilt.users(), 0);

    // Set while hidden, so this checks the decision made on showing; the next test covers a change
    // while visible.
    scope.setReduceMotion(true);
    scope.show();
    EXPECT_FALSE(holo->isAnimating());
    EXPECT_EQ(tilt.users(), 0);
}

// Where a film lies in the window: in the window's own scope, or in a scope of its own inside the
// window's, as a preview of another look would be, which keeps the window's wish for less motion
// whatever look it previews.
struct FilmPlace
{
    const char *name;
    bool inPreview;
};

void PrintTo(const FilmPlace &place, std::ostream *out)
{
    *out << place.name;
}

class HoloFilmIn : public testing::TestWithParam<FilmPlace>
{
};

TEST_P(HoloFilmIn, StopsAndStartsAsTheWindowsReduceMotionChanges)
{
    ui::TiltSource tilt;
    ui::ThemeScope window;
    QWidget *place = &window;
    if (GetParam().inPreview) {
        auto *preview = new ui::ThemeScope(
            ui::Theme(core::BoardStyle::pixel, ui::Tone::dark, core::Tint::ocean));
        window.setContent(preview);
        place = preview;
    }
    auto *holo = new ui::StickerView(sticker("habit-holo"), 60, false, true, place, &tilt);
    window.show();
    // Without a film already running, the stop checked below would prove nothing.
    ASSERT_TRUE(holo->isAnimating());

    window.setReduceMotion(true);
    EXPECT_TRUE(ui::reduceMotionOf(holo));
    EXPECT_FALSE(holo->isAnimating());
    EXPECT_EQ(tilt.users(), 0);
    EXPECT_EQ(holo->filmMotion(), ui::FilmMotion::still);
    // A film that comes in meanwhile stands still from the start.
    auto *later = new ui::StickerView(sticker("habit-holo"), 60, false, true, place, &tilt);
    // Qt does not show a child added to a parent that is already visible, so this one needs its
    // own call.
    later->show();
    EXPECT_FALSE(later->isAnimating());
    EXPECT_EQ(later->filmMotion(), ui::FilmMotion::still);

    window.setReduceMotion(false);
    EXPECT_FALSE(ui::reduceMotionOf(holo));
    EXPECT_TRUE(holo->isAnimating());
    EXPECT_TRUE(later->isAnimating());
    // Both films come back as users, including the one that had never run before.
    EXPECT_EQ(tilt.users(), 2);
}

INSTANTIATE_TEST_SUITE_P(Window, HoloFilmIn,
    testing::Values(FilmPlace { "its_scope", false }, FilmPlace { "a_preview_inside", true }),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
