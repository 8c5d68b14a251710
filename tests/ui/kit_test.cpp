/*
 * Exercises the UI kit from its plain functions up to whole themed windows. Functions for heights,
 * curves, swipes, fits and popup places are checked against worked numbers; widgets are driven by
 * their own methods or by synthetic key and mouse events, with a QSignalSpy counting what they
 * report. Each test builds its own objects, so no order between tests matters. Rows of a case
 * struct feed the parameterised suites and name their tests. Nearly every check expects its result
 * at once; only the sheet's corners are polled until they come right.
 */
#include "core/preferences.h"
#include "ui/controls.h"
#include "ui/kit/animation.h"
#include "ui/kit/confirmation_dialog.h"
#include "ui/kit/fits.h"
#include "ui/kit/navigation_stack.h"
#include "ui/kit/segmented_control.h"
#include "ui/kit/sheet.h"
#include "ui/kit/swipe.h"
#include "ui/kit/tab_view.h"
#include "ui/kit/themed_label.h"
#include "ui/kit/window_chrome.h"
#include "ui/system_color_scheme.h"
#include "ui/tavo_settings.h"
#include "ui/theme_host.h"
#include "ui/theme_scope.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Gives literals the QVariantList form that setPath() takes and pathChanged carries, so the two
// compare directly. An empty list is the path of the bare root.
QVariantList routes(std::initializer_list<const char *> names)
{
    QVariantList list;
    for (const char *name : names)
        list.append(QString::fromLatin1(name));
    return list;
}

// Level 0 is the root and level n the page of the n-th route. The unchecked cast holds only while
// a test uses QLabel for the root and for every route.
QString pageText(const ui::NavigationStack &stack, int level)
{
    return static_cast<QLabel *>(stack.page(level))->text();
}

TEST(NavigationStack, FollowsItsRouteList)
{
    // Declared before the stack because the page factory keeps a reference to it.
    int built = 0;
    ui::NavigationStack stack(new QLabel(QStringLiteral("root")), [&built](const QVariant &route) {
        ++built;
        return new QLabel(route.toString());
    });
    stack.setPath(routes({ "a" }));
    // The shared prefix keeps its page, so the factory runs for "b" alone and the count goes from
    // 1 to 2. Swapping "b" for "c" below likewise adds one, giving 3.
    stack.setPath(routes({ "a", "b" }));
    EXPECT_EQ(stack.depth(), 2);
    EXPECT_EQ(pageText(stack, 2), QStringLiteral("b"));
    EXPECT_EQ(built, 2); // "a" kept its page

    stack.setPath(routes({ "a", "c" })); // replace the last
    EXPECT_EQ(pageText(stack, 2), QStringLiteral("c"));
    EXPECT_EQ(pageText(stack, 1), QStringLiteral("a"));
    EXPECT_EQ(built, 3);

    stack.setPath(routes({})); // pop to the root
    EXPECT_EQ(stack.depth(), 0);
    EXPECT_EQ(pageText(stack, 0), QStringLiteral("root"));
}

TEST(NavigationStack, BackShortensThePath)
{
    ui::NavigationStack stack(
        new QLabel, [](const QVariant &route) { return new QLabel(route.toString()); });
    QSignalSpy changes(&stack, &ui::NavigationStack::pathChanged);
    stack.setPath(routes({ "a", "b" }));
    // The spy was listening during setPath(), so a path set from code is not echoed; only back()
    // reports one.
    EXPECT_EQ(changes.count(), 0);
    stack.back();
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.front().front().toList(), routes({ "a" }));
    EXPECT_EQ(pageText(stack, 1), QStringLiteral("a"));
    // This call empties the path and makes the second signal. The next finds only the root and
    // emits nothing, which keeps the count at 2.
    stack.back();
    stack.back();
    EXPECT_EQ(changes.count(), 2);
}

TEST(Sheet, DismissingClearsThePresentersFlag)
{
    QWidget window;
    window.resize(800, 600);
    window.show();
    ui::SheetPresenter presenter(&window, [] { return new QLabel(QStringLiteral("content")); });
    QSignalSpy changes(&presenter, &ui::SheetPresenter::presentedChanged);
    presenter.setPresented(true);
    ASSERT_TRUE(presenter.isPresented());
    QTest::keyClick(presenter.sheet(), Qt::Key_Escape);
    EXPECT_FALSE(presenter.isPresented());
    // One change from setPresented(true) and one from Escape: unlike the stack's path, this flag
    // is reported when code sets it too.
    EXPECT_EQ(changes.count(), 2);

    presenter.setPresented(true);
    // The sheet is fetched again, not kept from the first showing. The content is a bare label, so
    // the first button found belongs to the sheet itself.
    auto *done = presenter.sheet()->findChild<QAbstractButton *>();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->accessibleName(), QStringLiteral("Done"));
    done->click();
    EXPECT_FALSE(presenter.isPresented());
}

// Sums the differences of the three channels, from 0 for equal colours to 765 for black against
// white; alpha is ignored. For example (250, 240, 230) and (245, 238, 225) are 5 + 2 + 5 = 12
// apart.
int colourDistance(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green())
        + std::abs(a.blue() - b.blue());
}

struct SheetCornerCase
{
    const char *name;
    core::BoardStyle style;
    ui::SheetOptions::Detent detent;
};

class SheetCorners : public testing::TestWithParam<SheetCornerCase>
{
};

// A sheet is round at all four corners, even over content that paints a page of its own (a
// scrolling page, a trophy): what lies just inside each corner's curve is the scrim beside it.
TEST_P(SheetCorners, ContentKeepsInsideTheCurve)
{
    const SheetCornerCase &c = GetParam();
    ui::ThemeScope scope(ui::Theme(c.style, ui::Tone::light, core::Tint::tangerine));
    auto *page = new QWidget;
    scope.setContent(page);
    scope.resize(880, 620);
    scope.show();
    ui::SheetOptions options;
    options.detent = c.detent;
    ui::Sheet *sheet = ui::Sheet::present(page, new ui::ThemedBackground, options);
    // Takes the picture and the panel's place in the same call, so that a retry while the sheet is
    // still moving compares pixels with where the panel is then.
    const auto cornersClear = [&] {
        const QImage image = scope.grab().toImage();
        // The panel's rectangle is in the sheet's coordinates but the picture is in the scope's,
        // so its corner is mapped before pixels are looked up.
        const QRect panel(
            sheet->mapTo(&scope, sheet->panelGeometry().topLeft()), sheet->panelGeometry().size());
        bool clear = true;
        for (const QPoint corner :
            { panel.topLeft(), panel.topRight(), panel.bottomLeft(), panel.bottomRight() }) {
            // QRect's right and bottom corners are the last pixels inside it, so one step inward
            // stays in the panel. At the top right, inward is -1, outward 4 and down 1: the probe
            // one left and one below the corner is compared with the scrim four pixels to its
            // right.
            const int inward = corner.x() == panel.left() ? 1 : -1;
            const int outward = -inward * 4;
            const int down = corner.y() == panel.top() ? 1 : -1;
            const QColor inside = image.pixelColor(corner + QPoint(inward, down));
            const QColor beside = image.pixelColor(corner + QPoint(outward, 0));
            clear = clear && colourDistance(inside, beside) < 24;
        }
        return clear;
    };
    EXPECT_EVENTUALLY(cornersClear());
}

// GoogleTest builds test names from these strings, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Looks, SheetCorners,
    testing::Values(
        SheetCornerCase { "clean_large", core::BoardStyle::clean, ui::SheetOptions::Detent::large },
        SheetCornerCase { "book_medium", core::BoardStyle::book, ui::SheetOptions::Detent::medium },
        SheetCornerCase {
            "clean_fixed", core::BoardStyle::clean, ui::SheetOptions::Detent::fixed }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Sheet, DetentHeights)
{
    ui::SheetOptions options;
    options.detent = ui::SheetOptions::Detent::fixed;
    options.fixedHeight = 300;
    EXPECT_EQ(ui::Sheet::panelHeight(options, 800), 300);
    // The window caps the height at 40 less than its own: 200 gives 160 here, and below 620 gives
    // 580 and 800 gives 760.
    EXPECT_EQ(ui::Sheet::panelHeight(options, 200), 160);
    options.detent = ui::SheetOptions::Detent::medium;
    EXPECT_EQ(ui::Sheet::panelHeight(options, 800), 400);
    // Never less than the content needs, nor more than the window gives.
    EXPECT_EQ(ui::Sheet::panelHeight(options, 800, 399), 400);
    // Half of 800 is 400, but content needing 520 wins. In the next line content asks for 900 in a
    // window of 620 and meets the cap of 580.
    EXPECT_EQ(ui::Sheet::panelHeight(options, 800, 520), 520);
    EXPECT_EQ(ui::Sheet::panelHeight(options, 620, 900), 580);
    options.detent = ui::SheetOptions::Detent::large;
    EXPECT_EQ(ui::Sheet::panelHeight(options, 800), 760);
}

TEST(ConfirmationDialog, AnswersOnceThenGoes)
{
    QWidget window;
    window.resize(800, 600);
    window.show();
    auto *dialog = ui::ConfirmationDialog::ask(
        &window, QStringLiteral("Restart this puzzle?"), QString(), QStringLiteral("Restart"));
    QSignalSpy confirmed(dialog, &ui::ConfirmationDialog::confirmed);
    QSignalSpy cancelled(dialog, &ui::ConfirmationDialog::cancelled);
    // The first answer settles it and the second is ignored. Calling cancel() on the same pointer
    // also needs the dialog to outlive confirm(), so its deletion has to wait for the event loop.
    dialog->confirm();
    dialog->cancel();
    EXPECT_EQ(confirmed.count(), 1);
    EXPECT_EQ(cancelled.count(), 0);
}

TEST(TabBar, BadgeHidesAtZero)
{
    ui::TabView tabs;
    tabs.addTab(new QLabel, QStringLiteral("Today"), QStringLiteral("sun.horizon"));
    tabs.addTab(new QLabel, QStringLiteral("Friends"), QStringLiteral("person.2"));
    // Attached after the tabs are added, so that only the switches below count. Choosing tab 1
    // twice gives one signal, as the second choice changes nothing.
    QSignalSpy changes(&tabs, &ui::TabView::currentChanged);
    tabs.setBadge(1, 3);
    EXPECT_TRUE(tabs.tabBar()->isBadgeVisible(1));
    tabs.setBadge(1, 0);
    EXPECT_FALSE(tabs.tabBar()->isBadgeVisible(1));
    EXPECT_FALSE(tabs.tabBar()->isBadgeVisible(0));
    tabs.setCurrentIndex(1);
    tabs.setCurrentIndex(1);
    EXPECT_EQ(changes.count(), 1);
}

TEST(Animation, SpringStartsAtZeroAndSettlesAtOne)
{
    // The second values lie below, at and above 1, so underdamped, critically damped and
    // overdamped springs are all covered.
    for (const ui::Spring spring : { ui::Spring { 0.16, 0.9 }, ui::Spring { 0.28, 0.72 },
             ui::Spring { 0.35, 1.0 }, ui::Spring { 0.5, 1.4 } }) {
        EXPECT_EQ(spring.value(0), 0);
        // Compared exactly: a spring only nears its target, so the curve has to land on 1 at its
        // settle time. The next check keeps that last step within 0.002, too small to show as a
        // jump.
        EXPECT_EQ(spring.value(spring.settleTime()), 1);
        EXPECT_NEAR(spring.value(spring.settleTime() * 0.999), 1, 2e-3);
        EXPECT_GT(spring.value(spring.response / 4), 0);
    }
    // An underdamped spring overshoots.
    const ui::Spring bouncy { 0.3, 0.5 };
    // A spring released at rest with damping 0.5 peaks at about 1 + exp(-π · 0.5 / √0.75) = 1.16,
    // so a limit of 1.1 leaves room for the sampling step.
    double peak = 0;
    for (double t = 0; t < bouncy.settleTime(); t += 0.005)
        peak = std::max(peak, bouncy.value(t));
    EXPECT_GT(peak, 1.1);
}

TEST(Animation, EaseCurvesRunTheirDuration)
{
    const ui::Ease ease = ui::Ease::easeOut(0.4);
    EXPECT_EQ(ease.value(0), 0);
    EXPECT_EQ(ease.value(0.4), 1);
    EXPECT_GT(ease.value(0.2), 0.5); // eased out: fast first
    // Easing in and out is symmetric, so half the duration, 0.175 of 0.35, is half the way.
    EXPECT_DOUBLE_EQ(ui::Ease::easeInOut(0.35).value(0.175), 0.5);
    EXPECT_DOUBLE_EQ(ui::curveDuration(ui::Ease::easeInOut(0.35)), 0.35);
}

TEST(Swipe, DecidesAtTheGivenDistance)
{
    EXPECT_FALSE(ui::swipeDirection(QPointF(-29.9, 0), 30));
    EXPECT_EQ(ui::swipeDirection(QPointF(-30, 0), 30), ui::SwipeDirection::left);
    // Neither part reaches 30, but the straight distance does: √(18² + 24²) = 30. The larger part
    // then picks the axis, and positive y points down. In the next line both parts are 20, and the
    // tie goes to the horizontal.
    EXPECT_EQ(ui::swipeDirection(QPointF(18, 24), 30), ui::SwipeDirection::down);
    EXPECT_EQ(ui::swipeDirection(QPointF(20, -20), 10), ui::SwipeDirection::right);

    QWidget area;
    area.resize(200, 200);
    ui::SwipeDetector detector(&area, 30);
    QSignalSpy swipes(&detector, &ui::SwipeDetector::swiped);
    // Press and release come with no move between them, so the distance is taken at the release:
    // 20 is too short, and the later 40 downwards counts from its own press.
    QTest::mousePress(&area, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseRelease(&area, Qt::LeftButton, {}, QPoint(80, 100));
    EXPECT_EQ(swipes.count(), 0);
    QTest::mousePress(&area, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseRelease(&area, Qt::LeftButton, {}, QPoint(100, 140));
    ASSERT_EQ(swipes.count(), 1);
    EXPECT_EQ(swipes.front().front().value<ui::SwipeDirection>(), ui::SwipeDirection::down);
}

TEST(Fits, ChoosesTheFirstThatFits)
{
    const QList<QSize> candidates { { 900, 100 }, { 600, 100 }, { 300, 100 } };
    // Only the axes passed in are compared, so a height of 100 in a room of 50 does not matter
    // here.
    EXPECT_EQ(ui::firstFitting(candidates, QSize(1000, 50), Qt::Horizontal), 0);
    EXPECT_EQ(ui::firstFitting(candidates, QSize(700, 50), Qt::Horizontal), 1);
    // Nothing fits a width of 100, so the last candidate is the fallback. The same happens below
    // once the height counts too. Only an empty list gives -1, which a caller must not use as an
    // index.
    EXPECT_EQ(ui::firstFitting(candidates, QSize(100, 50), Qt::Horizontal), 2);
    EXPECT_EQ(ui::firstFitting(candidates, QSize(1000, 50), Qt::Horizontal | Qt::Vertical), 2);
    EXPECT_EQ(ui::firstFitting({}, QSize(10, 10), Qt::Horizontal), -1);
}

} // namespace

namespace {

struct PopupCase
{
    const char *name;
    QSize popup;
    QRect anchor;
    QPoint expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PopupCase; without it a failure would print the row's raw bytes.
void PrintTo(const PopupCase &row, std::ostream *out)
{
    *out << row.name;
}

class PopupPlacement : public testing::TestWithParam<PopupCase>
{
};

// A window at (100, 50) of 880 × 620; the anchors are buttons in it.
TEST_P(PopupPlacement, StaysInsideTheWindow)
{
    const PopupCase &row = GetParam();
    // The window spans x 100 to 980 and y 50 to 670, in the same coordinates as the anchors and
    // the expected points.
    const QRect window(100, 50, 880, 620);
    const QPoint at = ui::popupPosition(row.popup, row.anchor, window);
    EXPECT_EQ(at, row.expected);
    // Leaves out popups 310 or taller, here the 900 × 700 row, which no position could fit inside
    // the window.
    if (row.popup.height() < window.height() / 2) {
        EXPECT_TRUE(window.contains(QRect(at, row.popup)));
    }
}

// Below means the anchor's top plus its height: 80 + 36 = 116. At the right edge x is pulled back
// to 980 - 160 = 820. From 620 the popup would end at 620 + 36 + 120 = 776, past 670, so it goes
// above, at 620 - 120 = 500. The oversized one keeps the window's left edge, 100, and stays below
// its anchor at 96.
INSTANTIATE_TEST_SUITE_P(Menus, PopupPlacement,
    testing::Values(PopupCase { "BelowWithRoom", { 160, 120 }, { 200, 80, 40, 36 }, { 200, 116 } },
        PopupCase { "PulledInFromTheRightEdge", { 160, 120 }, { 930, 52, 40, 36 }, { 820, 88 } },
        PopupCase { "AboveWhenNoRoomBelow", { 160, 120 }, { 400, 620, 40, 36 }, { 400, 500 } },
        PopupCase { "PinnedToTheLeftWhenTooBig", { 900, 700 }, { 120, 60, 40, 36 }, { 100, 96 } }),
    [](const auto &info) { return std::string(info.param.name); });

// A click picks a segment without taking focus; the keyboard's Tab gives it focus (and its ring).
TEST(SegmentedControl, FocusComesFromTheKeyboardOnly)
{
    QWidget window;
    // Created before the control because Qt's Tab order follows creation order, which the Tab key
    // at the end relies on.
    auto *before = new QWidget(&window);
    before->setFocusPolicy(Qt::StrongFocus);
    before->setGeometry(0, 0, 20, 20);
    auto *control = new ui::SegmentedControl({ QStringLiteral("A"), QStringLiteral("B") }, &window);
    control->setGeometry(0, 40, 200, 32);
    window.resize(220, 90);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, tavo_test::waitTimeoutMs));
    before->setFocus();
    // Two segments share 200 pixels, so x = 150 falls in the second.
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(150, 16));
    EXPECT_EQ(control->currentIndex(), 1);
    EXPECT_FALSE(control->hasFocus());
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_TRUE(control->hasFocus());
}

// New segments keep the choice while it still names one; a choice past the new end falls back
// to the first segment and says so, so the control never reports a choice it no longer shows.
TEST(SegmentedControl, NewSegmentsKeepTheChoiceWhileItStillExists)
{
    ui::SegmentedControl control({ QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") });
    control.setCurrentIndex(1);
    QSignalSpy changes(&control, &ui::SegmentedControl::currentIndexChanged);
    const int narrow = control.sizeHint().width();
    // The choice goes by position, not by text: index 1 stays chosen, without a signal, though its
    // label has changed. The longer label must still widen the size hint.
    control.setSegments({ QStringLiteral("A"), QStringLiteral("B (12 new)"), QStringLiteral("C") });
    EXPECT_EQ(control.currentIndex(), 1);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_GT(control.sizeHint().width(), narrow);
    control.setCurrentIndex(2);
    // Drops the signal from setCurrentIndex(2), so that the one counted below can only come from
    // setSegments().
    changes.clear();
    control.setSegments({ QStringLiteral("A"), QStringLiteral("B") });
    EXPECT_EQ(control.currentIndex(), 0);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.front().front().toInt(), 0);
}

} // namespace

namespace {

// A context menu (a window of its own) opened from a field in the host takes the host's theme.
TEST(ThemeHostMenus, AMenuOpenedInTheWindowTakesItsTheme)
{
    // Declared first so that it is destroyed last, after the settings that use a file inside it.
    QTemporaryDir folder;
    ui::TavoSettings settings(core::openPreferences(folder.filePath(QStringLiteral("p.json"))));
    settings.setAppearance(core::Appearance::night);
    settings.setTint(core::Tint::mint);
    ui::SystemColorScheme scheme(nullptr, QStringLiteral("org.tavo.test.NoPortal"));
    ui::ThemeHost host(settings, scheme);
    auto *field = new QWidget;
    host.setContent(field);
    host.show();
    // Qt does not pass a parent's palette on to a child that is a window, so being parented to the
    // field is not enough to theme the menu.
    auto *menu = new QMenu(field);
    auto *submenu = menu->addMenu(QStringLiteral("More"));
    menu->popup(QPoint(10, 10));
    EXPECT_EQ(menu->palette().color(QPalette::Highlight), host.theme().palette.accent);
    EXPECT_EQ(menu->palette().color(QPalette::Window), host.theme().palette.surface);
    // The submenu's parent is the menu, not the field, so the theme has to reach a window opened
    // from another window.
    submenu->popup(QPoint(40, 40));
    EXPECT_EQ(submenu->palette().color(QPalette::Highlight), host.theme().palette.accent);
    submenu->close();
    menu->close();
}

} // namespace

namespace {

// A part built apart measures itself by the fallback theme; placed in the window, everything in it
// takes the window's theme at once, before it is shown.
TEST(ThemeHostParts, APartPlacedInTheWindowTakesItsThemeAtOnce)
{
    QTemporaryDir folder;
    ui::TavoSettings settings(core::openPreferences(folder.filePath(QStringLiteral("p.json"))));
    // The style has to be one whose font family differs from the fallback theme's, or the last
    // check could not tell a themed label from an untouched one.
    settings.setStyle(core::BoardStyle::pixel);
    ui::SystemColorScheme scheme(nullptr, QStringLiteral("org.tavo.test.NoPortal"));
    ui::ThemeHost host(settings, scheme);
    auto *page = new QWidget;
    host.setContent(page);

    auto *part = new QWidget;
    // Puts the label two levels below the part, so theming only the widget that is moved would not
    // be enough.
    auto *inner = new QWidget(part);
    auto *label = new ui::ThemedLabel(QStringLiteral("Friends"), ui::TextStyle::ui(17), inner);
    const QFont before = label->font();
    // No event loop runs between this and the checks, so the theme has to arrive within
    // setParent() itself.
    part->setParent(page);
    EXPECT_EQ(label->font().family(), host.theme().uiFont(17).family());
    EXPECT_NE(label->font().family(), before.family());
}

} // namespace
