// The profile editor's choices ease in, frame by frame on a clock the test moves: a chosen cell's
// ring or outline and the one it replaces blend between their looks, the preview card and the
// grids that show the colour blend from the old look to the new, and showcase badges grow, fade
// and renumber. Everything ends where the editor at rest would be, and leaves nothing running when
// the sheet closes midway.

#include "render_looks.h"
#include "stickers_fixture.h"

#include "animation_clock.h"
#include "render_probes.h"

#include "screens/me/avatar_image_cache.h"
#include "screens/me/profile_editor.h"
#include "screens/me/profile_header.h"
#include "screens/me/selection_ring.h"
#include "ui/controls.h"
#include "ui/kit/sheet.h"
#include "ui/theme_scope.h"

#include <QImage>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVariantAnimation>

#include <algorithm>

namespace {

using namespace testing_me;
using tavo_test::AnimationClock;
using tavo_test::runningAnimations;

// The cell of the section under heading whose object name or accessible name is key.
me::SelectionCell *cellOf(const QWidget *editor, const QString &heading, const QString &key)
{
    for (const ui::SectionLabel *label : editor->findChildren<ui::SectionLabel *>()) {
        if (label->text() != heading)
            continue;
        for (auto *cell : label->parentWidget()->findChildren<me::SelectionCell *>())
            if (cell->objectName() == key || cell->accessibleName() == key)
                return cell;
    }
    return nullptr;
}

// How far the pixels that change between before and after have gone towards after in midway: the
// median over those pixels of the share of the change made (0 none, 1 all); -1 when fewer than
// minimum pixels change by more than 48 (summed over red, green and blue).
double blended(const QImage &before, const QImage &midway, const QImage &after, int minimum = 4)
{
    QList<double> shares;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x) {
            const QColor b = before.pixelColor(x, y);
            const QColor m = midway.pixelColor(x, y);
            const QColor a = after.pixelColor(x, y);
            const double dr = a.red() - b.red(), dg = a.green() - b.green(),
                         db = a.blue() - b.blue();
            if (std::abs(dr) + std::abs(dg) + std::abs(db) <= 48)
                continue;
            const double made = (m.red() - b.red()) * dr + (m.green() - b.green()) * dg
                + (m.blue() - b.blue()) * db;
            shares.append(made / (dr * dr + dg * dg + db * db));
        }
    if (shares.size() < minimum)
        return -1;
    std::sort(shares.begin(), shares.end());
    return shares[shares.size() / 2];
}

class EditorMotion : public StickersTest
{
protected:
    // The editor tall enough that the whole form shows, in a plain light look.
    me::ProfileEditor *show()
    {
        editor = new me::ProfileEditor(profile, account, avatars, {});
        scope.setContent(editor);
        scope.resize(620, 2400);
        scope.show();
        settleLayouts();
        clock.advanceBy(500);
        return editor;
    }
    // What the window shows of part of widget (all of it by default).
    QImage shot(const QWidget *widget, QRect part = {})
    {
        if (part.isNull())
            part = widget->rect();
        return scope.grab(part.translated(widget->mapTo(&scope, QPoint(0, 0)))).toImage();
    }
    static void click(QWidget *widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }
    me::SelectionCell *cell(const char *heading, const char *key) const
    {
        return cellOf(editor, QString::fromUtf8(heading), QString::fromUtf8(key));
    }

    AnimationClock clock;
    me::AvatarImageCache avatars { accountDir.filePath(QStringLiteral("avatars")) };
    ui::ThemeScope scope { ui::Theme(core::BoardStyle::clean, ui::Tone::light, core::Tint::iris) };
    me::ProfileEditor *editor = nullptr;
};

// A choice of one section: the cell selected at the start, the one the player picks, and the part
// of a cell whose pixels show the selection (the ring's top, or a tile's left outline).
struct ChoiceCase
{
    const char *name;
    const char *heading;
    const char *from;
    const char *to;
    bool tile;

    friend void PrintTo(const ChoiceCase &c, std::ostream *out) { *out << c.name; }
};

class ChoiceMotion : public EditorMotion, public testing::WithParamInterface<ChoiceCase>
{
protected:
    static QRect mark(const QWidget *cell, bool tile)
    {
        if (tile)
            return QRect(0, cell->height() / 3, 3, cell->height() / 3);
        return QRect(cell->width() / 2 - 4, 0, 8, 4);
    }
};

TEST_P(ChoiceMotion, TheChoiceEasesInAsTheOneBeforeEasesOut)
{
    const ChoiceCase &c = GetParam();
    show();
    me::SelectionCell *from = cell(c.heading, c.from);
    me::SelectionCell *to = cell(c.heading, c.to);
    ASSERT_TRUE(from && to);
    ASSERT_EQ(from->level(), 1.0);
    ASSERT_EQ(to->level(), 0.0);
    const QImage fromBefore = shot(from, mark(from, c.tile));
    const QImage toBefore = shot(to, mark(to, c.tile));

    click(to);
    // What is selected changes at once (screen readers hear it); only its drawing moves.
    EXPECT_TRUE(to->isChecked());
    EXPECT_FALSE(from->isChecked());
    clock.advanceBy(48);
    EXPECT_GT(to->level(), 0.15);
    EXPECT_LT(to->level(), 0.85);
    EXPECT_NEAR(from->level(), 1 - to->level(), 1e-9);
    const QImage fromMidway = shot(from, mark(from, c.tile));
    const QImage toMidway = shot(to, mark(to, c.tile));

    clock.advanceBy(400);
    EXPECT_EQ(to->level(), 1.0);
    EXPECT_EQ(from->level(), 0.0);
    const double in = blended(toBefore, toMidway, shot(to, mark(to, c.tile)));
    const double out = blended(fromBefore, fromMidway, shot(from, mark(from, c.tile)));
    EXPECT_GT(in, 0.1);
    EXPECT_LT(in, 0.9);
    EXPECT_GT(out, 0.1);
    EXPECT_LT(out, 0.9);
}

INSTANTIATE_TEST_SUITE_P(Sections, ChoiceMotion,
    testing::Values(ChoiceCase { "color", "Color", "Tangerine", "Ocean", false },
        ChoiceCase {
            "sticker", "Avatar sticker", "avatarSticker.pencil", "avatarSticker.grid", false },
        ChoiceCase { "frame", "Avatar frame", "Clean", "Gold", true },
        ChoiceCase { "banner", "Card banner", "Wash", "Dots", true }),
    [](const auto &info) { return std::string(info.param.name); });

// A new colour: the card, and the banner tiles drawn in it, blend from the old colour to the new
// on their springs and come to rest on the new.
TEST_F(EditorMotion, ThePreviewAndTheBannersBlendToANewColour)
{
    show();
    me::ProfileHeader *preview = editor->preview();
    me::SelectionCell *banner = cell("Card banner", "Grid");
    ASSERT_TRUE(banner);
    const QRect strip(10, 10, banner->width() - 20, 26);
    const QImage previewBefore = shot(preview);
    const QImage bannerBefore = shot(banner, strip);

    click(cell("Color", "Ocean"));
    EXPECT_EQ(preview->content().look.avatarColor, core::Tint::ocean);
    clock.advanceBy(48);
    const QImage previewMidway = shot(preview);
    const QImage bannerMidway = shot(banner, strip);
    clock.advanceBy(500);
    EXPECT_TRUE(runningAnimations(preview).isEmpty());
    const QImage previewAfter = shot(preview);

    const double card = blended(previewBefore, previewMidway, previewAfter, 200);
    EXPECT_GT(card, 0.1);
    EXPECT_LT(card, 0.9);
    const double tile = blended(bannerBefore, bannerMidway, shot(banner, strip), 50);
    EXPECT_GT(tile, 0.1);
    EXPECT_LT(tile, 0.9);
    // At rest nothing moves any more.
    clock.advanceBy(500);
    EXPECT_EQ(shot(preview), previewAfter);
}

// Unpinning the first of three: its badge shrinks away while the other two roll to their new
// places, and a new pick grows in as 3.
TEST_F(EditorMotion, ShowcaseBadgesRenumberThroughTheSpring)
{
    show();
    const auto badgeOf = [this](const char *id) {
        return cell("Showcase · up to 3", (std::string("showcase.") + id).c_str())
            ->findChild<me::ShowcaseBadge *>();
    };
    for (const char *id : { "pencil", "grid", "spark" })
        click(cell("Showcase · up to 3", (std::string("showcase.") + id).c_str()));
    clock.advanceBy(400);
    me::ShowcaseBadge *pencil = badgeOf("pencil");
    me::ShowcaseBadge *grid = badgeOf("grid");
    me::ShowcaseBadge *spark = badgeOf("spark");
    ASSERT_TRUE(pencil && grid && spark);
    EXPECT_EQ(pencil->place(), 1);
    EXPECT_EQ(spark->place(), 3);
    EXPECT_EQ(spark->presence(), 1.0);
    const QImage pencilBefore = shot(pencil);

    click(cell("Showcase · up to 3", "showcase.pencil"));
    EXPECT_EQ(grid->place(), 1);
    EXPECT_EQ(spark->place(), 2);
    clock.advanceBy(48);
    EXPECT_TRUE(pencil->isVisible());
    EXPECT_GT(pencil->presence(), 0.15);
    EXPECT_LT(pencil->presence(), 0.85);
    for (const me::ShowcaseBadge *rolling : { grid, spark }) {
        EXPECT_GT(rolling->roll(), 0.15);
        EXPECT_LT(rolling->roll(), 0.85);
        EXPECT_EQ(rolling->presence(), 1.0);
    }
    const QImage pencilMidway = shot(pencil);
    clock.advanceBy(400);
    EXPECT_FALSE(pencil->isVisible());
    const double fading = blended(pencilBefore, pencilMidway, shot(pencil), 20);
    EXPECT_GT(fading, 0.1);
    EXPECT_LT(fading, 0.9);
    EXPECT_EQ(grid->roll(), 1.0);
    EXPECT_EQ(spark->roll(), 1.0);

    click(cell("Showcase · up to 3", "showcase.pencil"));
    EXPECT_EQ(pencil->place(), 3);
    clock.advanceBy(48);
    EXPECT_GT(pencil->presence(), 0.15);
    EXPECT_LT(pencil->presence(), 0.85);
    clock.advanceBy(400);
    EXPECT_EQ(pencil->presence(), 1.0);
    EXPECT_EQ(pencil->parentWidget()->accessibleDescription(), QStringLiteral("3"));
}

// A choice whose picture the card cross-fades to, in a look.
struct FadeCase
{
    const char *name;
    Look look;
    const char *heading;
    const char *key;

    friend void PrintTo(const FadeCase &c, std::ostream *out) { *out << c.name; }
};

class PreviewFade : public EditorMotion, public testing::WithParamInterface<FadeCase>
{
};

// Every frame of the card's cross-fade lies between the card before and the card after: a patch
// of the banner (translucent over the sheet) never comes out brighter or darker than both ends,
// as it would with the old picture laid whole over the new one, and the name, whose row the card
// builds again for some choices, is never drawn over its old self.
TEST_P(PreviewFade, TheCardStaysBetweenItsTwoEnds)
{
    const FadeCase &c = GetParam();
    scope.setTheme(c.look.theme());
    show();
    me::ProfileHeader *preview = editor->preview();
    me::SelectionCell *choice = cell(c.heading, c.key);
    ASSERT_TRUE(choice);
    const QWidget *name = preview->nameLabel();
    const struct
    {
        const char *what;
        QRect part;
    } probes[] = {
        // The top trailing corner, clear of the avatar, the names and the outline.
        { "banner", QRect(preview->width() - 60, 8, 24, 12) },
        { "name", QRect(name->mapTo(preview, QPoint(0, 0)), name->size()) },
    };
    const QImage before = shot(preview);

    click(choice);
    QList<QImage> frames { shot(preview) };
    for (int frame = 0; frame < 120 && !runningAnimations(preview).isEmpty(); ++frame) {
        clock.advanceBy(16);
        frames.append(shot(preview));
    }
    ASSERT_TRUE(runningAnimations(preview).isEmpty());
    const QImage after = shot(preview);
    ASSERT_GT(frames.size(), 10); // the fade took frames to run

    constexpr int rounding = 2;
    const auto within = [](int low, int high, int value) {
        return value >= std::min(low, high) - rounding && value <= std::max(low, high) + rounding;
    };
    for (const auto &probe : probes)
        for (qsizetype f = 0; f < frames.size(); ++f)
            for (int y = probe.part.top(); y <= probe.part.bottom(); ++y)
                for (int x = probe.part.left(); x <= probe.part.right(); ++x) {
                    const QColor b = before.pixelColor(x, y);
                    const QColor a = after.pixelColor(x, y);
                    const QColor m = frames[f].pixelColor(x, y);
                    ASSERT_TRUE(within(b.red(), a.red(), m.red())
                        && within(b.green(), a.green(), m.green())
                        && within(b.blue(), a.blue(), m.blue()))
                        << probe.what << ", frame " << f << " at " << x << "," << y << ": "
                        << m.name().toStdString() << " outside " << b.name().toStdString() << "…"
                        << a.name().toStdString();
                }
}

INSTANTIATE_TEST_SUITE_P(Choices, PreviewFade,
    testing::Values(
        FadeCase { "sticker_clean_light", renderLooks[0], "Avatar sticker", "avatarSticker.grid" },
        FadeCase { "color_clean_night", renderLooks[1], "Color", "Ocean" },
        FadeCase { "banner_book_light", renderLooks[2], "Card banner", "Dots" },
        FadeCase { "frame_pixel_night", renderLooks[5], "Avatar frame", "Gold" }),
    [](const auto &info) { return std::string(info.param.name); });

// Unpinning the first of three, frame by frame: each badge shows its old place, then (mid-roll)
// its old and its new one, then its new one alone, never turning back; the dropped one shows only
// its old place until it is gone. No two badges ever show the same place alone.
TEST_F(EditorMotion, EachBadgeRollsOnceFromItsOldPlaceToItsNew)
{
    show();
    const auto cellOf = [this](const char *id) {
        return cell("Showcase · up to 3", (std::string("showcase.") + id).c_str());
    };
    for (const char *id : { "pencil", "grid", "spark" })
        click(cellOf(id));
    clock.advanceBy(600);

    struct Track
    {
        const char *id;
        int from;
        int to; // 0: unpinned
        me::ShowcaseBadge *badge = nullptr;
        int stage = 0; // 0 the old place alone, 1 both, 2 the new place alone (or gone)
    };
    Track tracks[] = { { "pencil", 1, 0 }, { "grid", 2, 1 }, { "spark", 3, 2 } };
    for (Track &track : tracks) {
        track.badge = cellOf(track.id)->findChild<me::ShowcaseBadge *>();
        ASSERT_TRUE(track.badge);
    }
    // The places a badge shows: none while it is hidden or gone.
    const auto shown = [](const me::ShowcaseBadge *badge) {
        QList<int> places;
        if (!badge->isVisible() || badge->presence() < 0.01)
            return places;
        for (const me::ShowcaseBadge::Face &face : badge->faces())
            if (face.opacity >= 0.01)
                places.append(face.number);
        return places;
    };

    click(cellOf("pencil"));
    for (int frame = 0; frame < 60; ++frame) {
        QList<int> alone;
        for (Track &track : tracks) {
            const QList<int> places = shown(track.badge);
            int stage = -1;
            if (places == QList<int> { track.from })
                stage = 0;
            else if (track.to > 0 && places == QList<int> { track.from, track.to })
                stage = 1;
            else if (places == (track.to > 0 ? QList<int> { track.to } : QList<int> {}))
                stage = 2;
            ASSERT_GE(stage, track.stage) << track.id << " at frame " << frame << " shows "
                                          << testing::PrintToString(places.toVector());
            track.stage = stage;
            if (places.size() == 1) {
                EXPECT_FALSE(alone.contains(places.first()))
                    << "two badges show " << places.first() << " at frame " << frame;
                alone.append(places.first());
            }
        }
        clock.advanceBy(16);
    }
    for (const Track &track : tracks)
        EXPECT_EQ(track.stage, 2) << track.id;
}

// The card builds its showcase row again for every pin: with the form scrolled to its end, the
// showcase under the pointer stays where it is through every turn of the event loop (a row that
// showed a turn late would shrink the card for a frame and pull the form up with it).
TEST_F(EditorMotion, TheFormStaysStillAsTheCardRebuildsItsShowcase)
{
    show();
    for (const char *id : { "pencil", "grid", "spark" })
        click(cell("Showcase · up to 3", (std::string("showcase.") + id).c_str()));
    scope.resize(620, 600);
    settleLayouts();
    clock.advanceBy(600);
    auto *bar = editor->findChild<QScrollArea *>()->verticalScrollBar();
    bar->setValue(bar->maximum());
    settleLayouts();
    const QWidget *spark = cell("Showcase · up to 3", "showcase.spark");
    const QPoint place = spark->mapTo(&scope, QPoint(0, 0));
    ASSERT_TRUE(scope.rect().contains(place));

    click(cell("Showcase · up to 3", "showcase.pencil"));
    for (int turn = 0; turn < 6; ++turn) {
        EXPECT_EQ(spark->mapTo(&scope, QPoint(0, 0)), place) << "turn " << turn;
        QCoreApplication::processEvents();
    }
}

// Under reduce motion the showcase badges, which grow and roll, land at once; the choices' rings
// and the blends of the card and the grids still run.
TEST_F(EditorMotion, ReduceMotionLandsTheBadgesAtOnceAndKeepsTheBlends)
{
    scope.setReduceMotion(true);
    show();
    const auto badge = [this](const char *key) {
        return cell("Showcase · up to 3", key)->findChild<me::ShowcaseBadge *>();
    };
    click(cell("Showcase · up to 3", "showcase.grid"));
    click(cell("Showcase · up to 3", "showcase.pencil"));
    EXPECT_EQ(badge("showcase.grid")->presence(), 1.0);
    EXPECT_EQ(badge("showcase.pencil")->presence(), 1.0);
    click(cell("Showcase · up to 3", "showcase.grid")); // the pencil moves up to first
    EXPECT_EQ(badge("showcase.grid")->presence(), 0.0);
    EXPECT_EQ(badge("showcase.pencil")->place(), 1);
    EXPECT_EQ(badge("showcase.pencil")->roll(), 1.0);
    clock.advanceBy(500);

    click(cell("Color", "Ocean"));
    EXPECT_LT(cell("Color", "Ocean")->level(), 1.0);
    EXPECT_FALSE(runningAnimations(editor->preview()).isEmpty());
    EXPECT_FALSE(runningAnimations(cell("Card banner", "Wash")).isEmpty());
    clock.advanceBy(500);
    EXPECT_EQ(cell("Color", "Ocean")->level(), 1.0);
    EXPECT_EQ(cell("Color", "Tangerine")->level(), 0.0);
    EXPECT_TRUE(runningAnimations(editor->preview()).isEmpty());
}

// "Use sticker" is applied directly: the sticker's ring is there at once, without the spring.
TEST_F(EditorMotion, UseStickerShowsTheStickersRingAtOnce)
{
    profile.update([](core::ProfileLook &look) { look.avatarImageVersion = QStringLiteral("v1"); });
    show();
    me::SelectionCell *pencil = cell("Avatar sticker", "avatarSticker.pencil");
    ASSERT_TRUE(editor->model().hasPhoto());
    EXPECT_EQ(pencil->level(), 0.0);
    click(editor->useStickerButton());
    EXPECT_EQ(pencil->level(), 1.0);
    EXPECT_TRUE(pencil->isChecked());
}

// The sheet closed while a choice eases in: every animation goes with it, and time moving on
// touches nothing of it (the sanitizer would see it).
TEST_F(EditorMotion, ClosingTheSheetMidwayLeavesNothingRunning)
{
    scope.setContent(new ui::ThemedBackground);
    scope.resize(880, 620);
    scope.show();
    ui::Sheet *sheet = me::presentProfileEditor(&scope, profile, account, avatars);
    clock.advanceBy(600);
    QPointer<me::ProfileEditor> open = qobject_cast<me::ProfileEditor *>(sheet->content());
    ASSERT_TRUE(open);
    editor = open;
    // Near the top of the form, so it shows without scrolling.
    click(cell("Avatar sticker", "avatarSticker.grid"));
    clock.advanceBy(32);
    const QList<QPointer<QVariantAnimation>> running = runningAnimations(open);
    EXPECT_GE(running.size(), 3); // the rings, the card, the frame tiles

    click(open->cancelButton());
    clock.advanceBy(1000);
    EXPECT_TRUE(open.isNull());
    for (const QPointer<QVariantAnimation> &animation : running)
        EXPECT_TRUE(animation.isNull());
    EXPECT_TRUE(runningAnimations(&scope).isEmpty());
}

} // namespace
