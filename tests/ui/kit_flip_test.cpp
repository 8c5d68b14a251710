#include "ui/kit/press_button.h"
#include "ui/kit/segmented_control.h"
#include "ui/kit/switch.h"

#include <QAbstractButton>
#include <QTest>
#include <QVariantAnimation>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A kit control as a player meets it: what a click changes, and where the n-th click lands.
struct FlipCase
{
    const char *name;
    std::function<QWidget *(QWidget *parent)> make;
    std::function<QPoint(const QWidget &control, int flip)> clickAt;
    std::function<int(const QWidget &control)> state;
    bool animates; // a click starts an animation of the control's own
};

void PrintTo(const FlipCase &row, std::ostream *out)
{
    *out << row.name;
}

QPoint centre(const QWidget &control, int)
{
    return control.rect().center();
}

int checked(const QWidget &control)
{
    return static_cast<const QAbstractButton &>(control).isChecked() ? 1 : 0;
}

class KitControlFlips : public ::testing::TestWithParam<FlipCase>
{
};

} // namespace

// Each click waits until the control's animation has run out and deleted itself: a control that
// still held on to it would reach freed memory at the next click (the sanitizers stop there).
TEST_P(KitControlFlips, FlipAgainAfterTheAnimationEnded)
{
    QWidget window;
    window.resize(240, 80);
    QWidget *control = GetParam().make(&window);
    control->setGeometry(20, 20, 200, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, tavo_test::waitTimeoutMs));
    const auto animations = [control] { return control->findChildren<QVariantAnimation *>(); };
    for (int flip = 0; flip < 4; ++flip) {
        SCOPED_TRACE(flip);
        const int before = GetParam().state(*control);
        QTest::mouseClick(control, Qt::LeftButton, {}, GetParam().clickAt(*control, flip));
        EXPECT_NE(GetParam().state(*control), before);
        if (GetParam().animates) {
            EXPECT_FALSE(animations().isEmpty());
        }
        ASSERT_EVENTUALLY(animations().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Controls, KitControlFlips,
    ::testing::Values(FlipCase { "Switch", [](QWidget *parent) { return new ui::Switch(parent); },
                          centre, checked, true },
        FlipCase { "SegmentedControl",
            [](QWidget *parent) {
                return new ui::SegmentedControl(
                    { QStringLiteral("Light"), QStringLiteral("Night") }, parent);
            },
            [](const QWidget &control, int flip) {
                const int half = control.width() / 2;
                return QPoint(flip % 2 == 0 ? half + half / 2 : half / 2, control.height() / 2);
            },
            [](const QWidget &control) {
                return static_cast<const ui::SegmentedControl &>(control).currentIndex();
            },
            false },
        FlipCase { "PressButton",
            [](QWidget *parent) {
                auto *button = new ui::PressButton(ui::PressStyle::press(0.9), parent);
                button->setCheckable(true);
                return button;
            },
            centre, checked, true }),
    [](const auto &info) { return std::string(info.param.name); });
