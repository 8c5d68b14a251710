// A sheet that offers medium and large: it opens at medium, the player pulls its grip to large
// and back, or switches with a double-click or the keys; a settling move stops cleanly when the
// sheet closes. A medium sheet never falls below what its content needs.

#include "ui/controls.h"
#include "ui/kit/sheet.h"
#include "ui/theme_scope.h"

#include <QAbstractAnimation>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Detent = ui::SheetOptions::Detent;

bool atRest(const QObject *root)
{
    const auto animations = root->findChildren<QAbstractAnimation *>();
    return std::none_of(animations.begin(), animations.end(),
        [](const QAbstractAnimation *a) { return a->state() == QAbstractAnimation::Running; });
}

class SheetDetents : public testing::Test
{
protected:
    void SetUp() override
    {
        scope.setContent(page);
        scope.resize(880, 620);
        scope.show();
        scope.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&scope, tavo_test::waitTimeoutMs));
    }

    // The content alone, with no "Done" bar, when it offers medium only.
    ui::Sheet *present(QWidget *content, bool offersLarge = true)
    {
        ui::SheetOptions options;
        options.detent = Detent::medium;
        options.offersLarge = offersLarge;
        options.showsDone = offersLarge;
        sheet = ui::Sheet::present(page, content, options);
        QApplication::processEvents();
        return sheet;
    }
    ui::Sheet *present() { return present(new ui::ThemedBackground); }

    QRect panel() const { return sheet->panelGeometry(); }
    QWidget *grip() const { return sheet->grip(); }

    // Presses the grip's centre, moves the pointer dy down (up when negative) in steps, checking
    // on the way that the panel's top edge stays under the pointer, and lets go.
    void dragGrip(int dy)
    {
        const QPoint start = grip()->mapToGlobal(grip()->rect().center());
        const int offset = start.y() - sheet->mapToGlobal(panel().topLeft()).y();
        QTest::mousePress(grip(), Qt::LeftButton, {}, grip()->mapFromGlobal(start));
        constexpr int steps = 6;
        for (int i = 1; i <= steps; ++i) {
            const QPoint at = start + QPoint(0, dy * i / steps);
            QTest::mouseMove(grip(), grip()->mapFromGlobal(at));
            const int top = sheet->mapToGlobal(panel().topLeft()).y();
            // Within the heights offered, the top edge follows the pointer.
            if (panel().height() > medium + 1 && panel().height() < large - 1) {
                EXPECT_NEAR(top + offset, at.y(), 2) << "step " << i;
            }
        }
        QTest::mouseRelease(
            grip(), Qt::LeftButton, {}, grip()->mapFromGlobal(start + QPoint(0, dy)));
    }
    void doubleClickGrip()
    {
        QTest::mouseClick(grip(), Qt::LeftButton);
        QTest::mouseDClick(grip(), Qt::LeftButton);
        QTest::mouseRelease(grip(), Qt::LeftButton);
    }
    // Waits for the sheet to come to rest, then says whether it rests at height.
    ::testing::AssertionResult restsAt(int height)
    {
        if (!QTest::qWaitFor([&] { return atRest(&scope); }, tavo_test::waitTimeoutMs))
            return ::testing::AssertionFailure() << "still moving";
        if (panel().height() == height)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
            << "rests at " << panel().height() << ", wanted " << height;
    }

    ui::ThemeScope scope { ui::Theme(
        core::BoardStyle::clean, ui::Tone::light, core::Tint::tangerine) };
    QWidget *page = new QWidget;
    QPointer<ui::Sheet> sheet;
    // At 880 × 620: half the window, and all of it but the margins.
    static constexpr int medium = 310;
    static constexpr int large = 580;
};

TEST_F(SheetDetents, OpensAtMediumAndTheGripPullsItToLargeAndBack)
{
    present();
    ASSERT_TRUE(grip());
    EXPECT_EQ(panel().height(), medium);
    EXPECT_EQ(sheet->detent(), Detent::medium);
    EXPECT_EQ(grip()->mapTo(sheet, QPoint(0, 0)).y(), panel().top()); // along the top edge

    dragGrip(-120);
    EXPECT_TRUE(restsAt(large));
    EXPECT_EQ(sheet->detent(), Detent::large);
    EXPECT_EQ(panel().top() + panel().height() / 2, scope.height() / 2);

    dragGrip(120);
    EXPECT_TRUE(restsAt(medium));
    EXPECT_EQ(sheet->detent(), Detent::medium);
}

TEST_F(SheetDetents, AShortPullSettlesBackWhereItBegan)
{
    present();
    // A quarter of the way (270 points between the heights) is what it takes.
    dragGrip(-30);
    EXPECT_TRUE(restsAt(medium));
    dragGrip(-36);
    EXPECT_TRUE(restsAt(large));
    dragGrip(30);
    EXPECT_TRUE(restsAt(large));
    // A pull past either height goes no further.
    dragGrip(-200);
    EXPECT_TRUE(restsAt(large));
    dragGrip(400);
    EXPECT_TRUE(restsAt(medium));
}

TEST_F(SheetDetents, ADoubleClickOrTheKeysSwitchAndAClickDoesNot)
{
    present();
    QTest::mouseClick(grip(), Qt::LeftButton);
    EXPECT_TRUE(restsAt(medium));
    doubleClickGrip();
    EXPECT_TRUE(restsAt(large));
    doubleClickGrip();
    EXPECT_TRUE(restsAt(medium));

    // Anywhere in the sheet.
    QTest::keyClick(sheet, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_TRUE(restsAt(large));
    QTest::keyClick(sheet, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_TRUE(restsAt(medium));

    // On the grip, reached with Tab.
    grip()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(grip()->hasFocus());
    QTest::keyClick(grip(), Qt::Key_Up);
    EXPECT_TRUE(restsAt(large));
    QTest::keyClick(grip(), Qt::Key_Down);
    EXPECT_TRUE(restsAt(medium));
    QTest::keyClick(grip(), Qt::Key_Space);
    EXPECT_TRUE(restsAt(large));
    QTest::keyClick(grip(), Qt::Key_Return);
    EXPECT_TRUE(restsAt(medium));
}

TEST_F(SheetDetents, ClosingWhileItMovesLeavesNothingBehind)
{
    present();
    doubleClickGrip();
    ASSERT_FALSE(atRest(&scope)); // on its way to large
    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_TRUE(atRest(&scope));
    EXPECT_EVENTUALLY(!sheet);
    QApplication::processEvents();
    EXPECT_TRUE(scope.findChildren<QAbstractAnimation *>().isEmpty());
    EXPECT_TRUE(scope.findChildren<ui::Overlay *>().isEmpty());
}

TEST_F(SheetDetents, WithReducedMotionItSwitchesAtOnce)
{
    scope.setReduceMotion(true);
    present();
    doubleClickGrip();
    EXPECT_EQ(panel().height(), large);
    EXPECT_TRUE(atRest(&scope));
}

TEST_F(SheetDetents, AResizedWindowKeepsTheHeightChosen)
{
    present();
    doubleClickGrip();
    ASSERT_TRUE(restsAt(large));
    scope.resize(1920, 1080);
    QApplication::processEvents();
    EXPECT_EQ(panel().height(), 1040);
    QTest::keyClick(sheet, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_TRUE(restsAt(540));
}

TEST_F(SheetDetents, MediumOnlyHasNoGripAndKeepsItsContentWhole)
{
    auto *content = new QWidget;
    content->setMinimumHeight(400);
    present(content, false);
    EXPECT_FALSE(grip());
    EXPECT_EQ(panel().height(), 400);
    QTest::keyClick(sheet, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_TRUE(restsAt(400));
    // Content that needs more later (a message appears) makes the sheet taller.
    content->setMinimumHeight(450);
    EXPECT_EVENTUALLY(panel().height() == 450);
    content->setMinimumHeight(100);
    EXPECT_EVENTUALLY(panel().height() == medium);
}

TEST_F(SheetDetents, WordWrappedContentIsMeasuredAtTheSheetsWidth)
{
    auto *label
        = new QLabel(QString(QStringLiteral("A long explanation that wraps. ")).repeated(120));
    label->setWordWrap(true);
    present(label, false);
    EXPECT_GE(panel().height(), label->heightForWidth(panel().width()));
    EXPECT_GT(panel().height(), medium);
}

} // namespace
