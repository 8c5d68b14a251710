// The rounded fields of the account sheets and the friends panel, drawn: each keeps its own corner
// radius and a 0.5 point hairline in every style (the pixel style's cards have square corners and
// a 2 point border, which these fields do not take), and the delete button spins white in every
// tone while the password change spins in its letter colour.

#include "account_sheets_fixture.h"
#include "social_actions.h"
#include "social_fixture.h"

#include "screens/play/board_geometry.h"
#include "screens/social/account_action_sheet.h"
#include "screens/social/friends_panel.h"
#include "screens/social/player_search.h"
#include "screens/social/sign_in_view.h"
#include "screens/social/social_parts.h"

#include "render_probes.h"

#include "ui/theme.h"

#include <QImage>

#include <cmath>

namespace {

using social::AccountAction;
using social::FieldFrame;

// Where a field lies: the sheet or panel that holds it, and how to find the frames in it.
enum class Holder { credentials, search, passwords };

struct FrameCase
{
    const char *name;
    Holder holder;
    core::BoardStyle style;
    double radius; // points
};

// The colour of a line covering share of a pixel over ground.
QColor over(const QColor &ground, const QColor &line, double share)
{
    const auto mix = [share](int a, int b) { return int(std::lround(a + (b - a) * share)); };
    return QColor(mix(ground.red(), line.red()), mix(ground.green(), line.green()),
        mix(ground.blue(), line.blue()));
}

class FieldFrameLook : public socialtest::SocialFixture,
                       public testing::WithParamInterface<FrameCase>
{
protected:
    void SetUp() override { signInAnn(); }
    // The frames of the row's holder, shown in the scope in style's light tone.
    QList<FieldFrame *> showFrames(const ui::Theme &theme)
    {
        scope.setTheme(theme);
        QWidget *root = nullptr;
        switch (GetParam().holder) {
        case Holder::credentials:
            root = new social::SignInView(account, store.profile(), store, cache);
            break;
        case Holder::search:
            root = new social::FriendsPanel(account, store, cache, 0);
            break;
        case Holder::passwords:
            root = new social::AccountActionSheet(AccountAction::password, account);
            break;
        }
        show(root);
        tavo_test::grabSettled(scope);
        return root->findChildren<FieldFrame *>();
    }
    ui::Theme theme() const { return { GetParam().style, ui::Tone::light, core::Tint::ocean }; }
    // The frame drawn alone (what lies outside its shape stays clear).
    static QImage drawn(FieldFrame *frame) { return frame->grab().toImage(); }
};

// Along the diagonal from the top left and bottom right corners, the frame's shape starts where
// a continuous corner of the field's radius starts; the pixel style's 4 point corner would start
// two or three pixels in.
TEST_P(FieldFrameLook, KeepsItsOwnCornerRadius)
{
    const QList<FieldFrame *> frames = showFrames(theme());
    ASSERT_FALSE(frames.isEmpty());
    for (FieldFrame *frame : frames) {
        const QImage image = drawn(frame);
        const QRectF bounds(QPointF(0, 0), QSizeF(frame->size()));
        const QPainterPath shape = screens::play::continuousRect(bounds, GetParam().radius);
        for (int d = 0; d < int(GetParam().radius); ++d) {
            for (const QPoint pixel :
                { QPoint(d, d), QPoint(image.width() - 1 - d, image.height() - 1 - d) }) {
                const QPointF centre = QPointF(pixel) + QPointF(0.5, 0.5);
                // Pixels the edge passes through are partly covered; look only at the others.
                const bool inside = shape.contains(centre + QPointF(0.75, 0.75))
                    && shape.contains(centre - QPointF(0.75, 0.75));
                const bool outside = !shape.contains(centre + QPointF(0.75, 0.75))
                    && !shape.contains(centre - QPointF(0.75, 0.75));
                const int alpha = image.pixelColor(pixel).alpha();
                if (inside) {
                    EXPECT_GT(alpha, 240) << "(" << pixel.x() << "," << pixel.y() << ")";
                }
                if (outside) {
                    EXPECT_LT(alpha, 16) << "(" << pixel.x() << "," << pixel.y() << ")";
                }
            }
        }
    }
}

// The outline is a half-point hairline inside the edge: the outermost pixel row and column are
// half hairline over the surface, the next ones plain surface.
TEST_P(FieldFrameLook, IsOutlinedByAHalfPointHairline)
{
    const QColor surface = theme().palette.surface;
    const QColor hairline = theme().palette.hairline;
    ASSERT_FALSE(tavo_test::near(surface, hairline, 20)); // the probe can tell them apart
    const QList<FieldFrame *> frames = showFrames(theme());
    ASSERT_FALSE(frames.isEmpty());
    const QColor edge = over(surface, hairline, 0.5);
    for (FieldFrame *frame : frames) {
        const QImage image = drawn(frame);
        const int middle = image.width() / 2;
        const int high = image.height() / 4; // clear of the rows' divider
        EXPECT_TRUE(tavo_test::near(image.pixelColor(middle, 0), edge, 10))
            << image.pixelColor(middle, 0).name().toStdString() << " at the top edge";
        EXPECT_TRUE(tavo_test::near(image.pixelColor(middle, 1), surface, 3))
            << image.pixelColor(middle, 1).name().toStdString() << " under the top edge";
        EXPECT_TRUE(tavo_test::near(image.pixelColor(0, high), edge, 10))
            << image.pixelColor(0, high).name().toStdString() << " at the leading edge";
        EXPECT_TRUE(tavo_test::near(image.pixelColor(1, high), surface, 3))
            << image.pixelColor(1, high).name().toStdString() << " inside the leading edge";
        const int bottom = image.height() - 1;
        EXPECT_TRUE(tavo_test::near(image.pixelColor(middle, bottom), edge, 10))
            << image.pixelColor(middle, bottom).name().toStdString() << " at the bottom edge";
    }
}

INSTANTIATE_TEST_SUITE_P(Fields, FieldFrameLook,
    testing::Values(
        FrameCase { "credentialsPixel", Holder::credentials, core::BoardStyle::pixel, 16 },
        FrameCase { "credentialsClean", Holder::credentials, core::BoardStyle::clean, 16 },
        FrameCase { "searchPixel", Holder::search, core::BoardStyle::pixel, 14 },
        FrameCase { "searchBook", Holder::search, core::BoardStyle::book, 14 },
        FrameCase { "passwordsPixel", Holder::passwords, core::BoardStyle::pixel, 14 },
        FrameCase { "passwordsClean", Holder::passwords, core::BoardStyle::clean, 14 }),
    [](const testing::TestParamInfo<FrameCase> &info) { return std::string(info.param.name); });

struct SpinnerCase
{
    const char *name;
    AccountAction action;
    ui::Tone tone;
    bool white; // else the button's letter colour (accentInk)
};

class BusyButtonSpinner : public socialtest::AccountSheetFixture,
                          public testing::WithParamInterface<SpinnerCase>
{
};

// The player sends the sheet and its answer is held back: the button spins in its place.
TEST_P(BusyButtonSpinner, TurnsInItsColourOnTheButtonsFill)
{
    const SpinnerCase &row = GetParam();
    const ui::Theme theme(core::BoardStyle::clean, row.tone, core::Tint::iris);
    scope.setTheme(theme);
    social::AccountActionSheet *sheet = makeSheet(row.action);
    QTest::keyClicks(sheet->currentField(), QStringLiteral("password1"));
    if (sheet->newField())
        QTest::keyClicks(sheet->newField(), QStringLiteral("password2"));
    service.inject(fake::Fault::hold());
    socialtest::press(sheet->actionButton());
    ASSERT_TRUE(sheet->isBusy());

    social::CapsuleButton *button = sheet->actionButton();
    const QImage image = button->grab().toImage();
    const QPoint centre = button->rect().center();
    const QRect ring(centre - QPoint(12, 12), QSize(25, 25));
    const QColor wanted = row.white ? QColor(Qt::white) : theme.palette.accentInk;
    EXPECT_TRUE(tavo_test::inked(image, ring, wanted, "the spinner's arc", 12, 30));
    if (row.white && !tavo_test::near(theme.palette.errorInk, Qt::white, 60)) {
        // The letter colour on the error fill is dark here: none of it shows.
        EXPECT_EQ(tavo_test::countNear(image, ring, theme.palette.errorInk, 30), 0);
    }

    ASSERT_TRUE(socialtest::waitFor([&] { return !service.requests().isEmpty(); }));
    service.server().releaseHeld();
    ASSERT_TRUE(socialtest::waitFor([&] { return !sheet->isBusy(); }));
}

INSTANTIATE_TEST_SUITE_P(Actions, BusyButtonSpinner,
    testing::Values(
        SpinnerCase { "deleteDark", AccountAction::deleteAccount, ui::Tone::dark, true },
        SpinnerCase { "deleteNight", AccountAction::deleteAccount, ui::Tone::night, true },
        SpinnerCase { "passwordNight", AccountAction::password, ui::Tone::night, false }),
    [](const testing::TestParamInfo<SpinnerCase> &info) { return std::string(info.param.name); });

} // namespace
