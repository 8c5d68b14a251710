#include "play_view_fixture.h"

#include "screens/play/hint_banner.h"
#include "screens/play/motion.h"
#include "screens/play/solved_parts.h"
#include "screens/play/solved_view.h"

#include "ui/controls.h"
#include "ui/kit/press_button.h"
#include "ui/kit/themed_label.h"

#include "core/sticker.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVariantAnimation>

#include <algorithm>

namespace {

using testing_play::PlayViewTest;
using testing_play::SizedLook;

// Keys as the window delivers them: to whatever holds the focus, else nowhere.
bool pressKey(Qt::Key key)
{
    QWidget *target = QApplication::focusWidget();
    if (!target)
        return false;
    QTest::keyClick(target, key);
    return true;
}

double lightness(QRgb pixel)
{
    return QColor(pixel).lightnessF();
}

// Pixels of image inside area within distance (summed over the channels) of colour.
int pixelsNear(const QImage &image, const QRect &area, const QColor &colour, int distance = 60)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green())
                    + std::abs(pixel.blue() - colour.blue())
                < distance)
                ++count;
        }
    return count;
}

class PlayEdges : public PlayViewTest
{
protected:
    void showFocused(QSize size)
    {
        show(size);
        QApplication::setActiveWindow(scope.get());
        view->setFocus();
        ASSERT_EVENTUALLY(view->hasFocus());
    }

    void solveByHand()
    {
        for (int cell : open) {
            session->select(cell);
            session->enter(session->game().solution[cell]);
        }
        ASSERT_TRUE(session->isSolved());
    }

    // Whether nothing in widget is still moving.
    static bool isStill(const QWidget *widget)
    {
        return widget->findChildren<QVariantAnimation *>().isEmpty();
    }

    // Whether nothing on the screen moves: no animation runs and no frame clock ticks (the
    // board's ripple after the solve, the pad's keys).
    bool isAllStill() const
    {
        const auto clocks = scope->findChildren<screens::play::FrameClock *>();
        return tavo_test::atRest(scope.get())
            && std::none_of(clocks.begin(), clocks.end(),
                [](const screens::play::FrameClock *clock) { return clock->isTicking(); });
    }
};

// Clicking a button of the hint banner leaves the keys with the play screen, whether the banner
// stays (a later step) or goes with its hint.
TEST_F(PlayEdges, BannerButtonsLeaveTheKeysWithTheBoard)
{
    playPractice();
    showFocused({ 1000, 900 });

    // "Clear it", then a digit by key into the cleared cell.
    const int wrong = session->game().solution[0] % 9 + 1;
    session->select(0);
    session->enter(wrong);
    session->requestHint();
    ASSERT_NE(view->hintBanner(), nullptr);
    QTest::mouseClick(view->hintBanner()->primaryButton(), Qt::LeftButton);
    ASSERT_EQ(session->game().values[0], 0);
    session->select(0);
    ASSERT_TRUE(pressKey(Qt::Key(Qt::Key_0 + session->game().solution[0])));
    EXPECT_EQ(session->game().values[0], session->game().solution[0]);

    // Closing a hint by its button, then arrows.
    session->select(40);
    session->requestHint();
    ASSERT_NE(view->hintBanner(), nullptr);
    QTest::mouseClick(view->hintBanner()->closeButton(), Qt::LeftButton);
    ASSERT_FALSE(session->hint());
    ASSERT_TRUE(pressKey(Qt::Key_Left));
    EXPECT_EQ(session->selected(), 39);

    // A step shown by its button; Return takes the next, Escape puts the hint away.
    session->select(40);
    session->requestHint();
    ASSERT_NE(view->hintBanner(), nullptr);
    QTest::mouseClick(view->hintBanner()->primaryButton(), Qt::LeftButton);
    if (session->hint()) {
        ASSERT_TRUE(pressKey(Qt::Key_Escape));
        EXPECT_FALSE(session->hint());
    }
    const auto before = session->selected();
    ASSERT_TRUE(before);
    ASSERT_TRUE(pressKey(*before % 9 == 8 ? Qt::Key_Left : Qt::Key_Right));
    EXPECT_NE(session->selected(), before);
}

// The More menu is made in the screen's look before its icons are drawn: on a night board its
// icons are light from the first time it opens.
TEST_F(PlayEdges, MoreMenuIconsTakeTheLookOnTheFirstOpen)
{
    playPractice();
    scope->setTheme(ui::Theme(core::BoardStyle::clean, ui::Tone::night, core::Tint::tangerine));
    show({ 1000, 900 });
    view->moreButton()->click();
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    int icons = 0;
    for (QAction *action : menu->actions()) {
        if (action->icon().isNull())
            continue;
        ++icons;
        const QImage image = action->icon().pixmap(QSize(16, 16)).toImage();
        QRgb strongest = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > qAlpha(strongest))
                    strongest = image.pixel(x, y);
        EXPECT_GT(lightness(strongest), 0.4) << action->text().toStdString();
    }
    EXPECT_GE(icons, 3);
    menu->close();
}

// Once the game is solved Pause and More are off, and look it: no longer in the tint.
TEST_F(PlayEdges, PauseAndMoreLoseTheTintWhenSolved)
{
    playPractice();
    show({ 1000, 900 });
    const QColor accent = scope->theme().palette.accent;
    const auto tinted = [&] {
        const QImage image = scope->grab().toImage();
        int count = 0;
        for (QWidget *button : { static_cast<QWidget *>(view->pauseButton()),
                 static_cast<QWidget *>(view->moreButton()) })
            count += pixelsNear(
                image, QRect(button->mapTo(scope.get(), QPoint(0, 0)), button->size()), accent);
        return count;
    };
    EXPECT_GT(tinted(), 0);
    solveByHand();
    EXPECT_FALSE(view->pauseButton()->isEnabled());
    EXPECT_FALSE(view->moreButton()->isEnabled());
    EXPECT_EQ(tinted(), 0);
}

// The blurred board behind the solved card is taken again when the look changes.
TEST_F(PlayEdges, SolvedBackdropFollowsTheLook)
{
    playPractice();
    scope->setTheme(ui::Theme(core::BoardStyle::clean, ui::Tone::light, core::Tint::tangerine));
    show({ 1000, 900 });
    solveByHand();
    ASSERT_EVENTUALLY(view->solvedView() && view->solvedView()->isRevealed());
    screens::play::SolvedView *solved = view->solvedView();
    // Left of the card, which is at most 520 wide in the middle.
    const QPoint beside(8, solved->height() / 2);
    const auto backdrop = [&] { return lightness(solved->grab().toImage().pixel(beside)); };
    ASSERT_EVENTUALLY(isStill(solved) && backdrop() > 0.7);
    scope->setTheme(ui::Theme(core::BoardStyle::clean, ui::Tone::night, core::Tint::tangerine));
    EXPECT_EVENTUALLY(backdrop() < 0.25);
}

// Beside the card, the backdrop shows the board as it lies now: after a resize it is taken again
// at the new size, not the old picture stretched.
TEST_F(PlayEdges, SolvedBackdropFollowsTheSize)
{
    playPractice();
    scope->setTheme(ui::Theme(core::BoardStyle::clean, ui::Tone::light, core::Tint::tangerine));
    show({ 880, 620 });
    solveByHand();
    ASSERT_EVENTUALLY(view->solvedView() && view->solvedView()->isRevealed());
    screens::play::SolvedView *solved = view->solvedView();
    // The solve's ripple over the board has ended, so the picture taken at the resize and the
    // one taken below show the same board.
    ASSERT_EVENTUALLY(isAllStill());
    scope->resize(1920, 1080);
    ASSERT_EVENTUALLY(solved->size() == QSize(1920, 1080));
    ASSERT_EVENTUALLY(isAllStill());
    // The picture is taken again once the resize's events are through.
    QApplication::processEvents();
    const QImage shown = solved->grab().toImage();

    // The same card over a picture taken now, at this size.
    solved->hide();
    const QImage beneath = view->grab().toImage();
    auto *fresh = new screens::play::SolvedView(
        game::FinishResult {}, session->game(), *store, std::nullopt, [] {}, [] {}, view,
        [](double) -> QCoro::Task<> { co_return; });
    fresh->setBackdrop(beneath);
    fresh->setGeometry(solved->geometry());
    const QImage expected = fresh->grab().toImage();

    // Left of the card (at most 520 wide in the middle), from top to bottom.
    const QRect beside(8, 8, solved->width() / 2 - 300, solved->height() - 16);
    double difference = 0;
    int samples = 0;
    for (int y = beside.top(); y <= beside.bottom(); y += 4)
        for (int x = beside.left(); x <= beside.right(); x += 4) {
            const QColor a = shown.pixelColor(x, y);
            const QColor b = expected.pixelColor(x, y);
            difference += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green())
                + std::abs(a.blue() - b.blue());
            ++samples;
        }
    EXPECT_LT(difference / samples, 6.0); // summed over the channels
}

// A new look that changes the content's height refits the card at once, as a resize does: all of
// it shows where the window has room, with no space left over.
struct StyleChange
{
    const char *name;
    core::BoardStyle from;
    core::BoardStyle to;
};

class SolvedCardRefit : public PlayEdges, public testing::WithParamInterface<StyleChange>
{
};

TEST_P(SolvedCardRefit, ToTheNewLooksContent)
{
    const StyleChange &c = GetParam();
    screens::play::SolvedView *solved
        = showSolvedDaily(c.from, ui::Tone::light, { 1920, 1080 }, 4, 3);
    ASSERT_EVENTUALLY(solved->isRevealed() && isStill(solved));
    auto *scroller = solved->findChild<QScrollArea *>();
    ASSERT_TRUE(scroller);
    const auto fits = [&] {
        return scroller->widget()->minimumSizeHint().height() == scroller->viewport()->height();
    };
    ASSERT_TRUE(fits());
    scope->setTheme(ui::Theme(c.to, ui::Tone::light, core::Tint::tangerine));
    EXPECT_EVENTUALLY(fits() && isStill(solved));
    QApplication::processEvents(); // nothing left over changes it again
    EXPECT_TRUE(fits()) << "content " << scroller->widget()->minimumSizeHint().height() << ", room "
                        << scroller->viewport()->height();
    EXPECT_EQ(scroller->verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(solved->rect().contains(solved->cardGeometry()));
}

INSTANTIATE_TEST_SUITE_P(Styles, SolvedCardRefit,
    testing::Values(
        StyleChange { "book_to_clean", core::BoardStyle::book, core::BoardStyle::clean },
        StyleChange { "pixel_to_book", core::BoardStyle::pixel, core::BoardStyle::book },
        StyleChange { "clean_to_pixel", core::BoardStyle::clean, core::BoardStyle::pixel }),
    [](const auto &info) { return std::string(info.param.name); });

class SolvedCardRest : public PlayEdges, public testing::WithParamInterface<SizedLook>
{
};

// However much the reveal adds below the fold, the card comes to rest on its top: the header and
// the whole time in view, the rest a scroll away.
TEST_P(SolvedCardRest, HeaderAndTimeInViewOnceTheRevealEnds)
{
    const SizedLook &c = GetParam();
    screens::play::SolvedView *solved = showSolvedDaily(c.style, c.tone, c.size, 4, 3);
    ASSERT_EVENTUALLY(solved->isRevealed() && isStill(solved));

    auto *scroller = solved->findChild<QScrollArea *>();
    ASSERT_TRUE(scroller);
    const QWidget *viewport = scroller->viewport();
    const auto inView = [&](const QWidget *piece) {
        return viewport->rect().contains(
            QRect(piece->mapTo(viewport, QPoint(0, 0)), piece->size()));
    };
    auto *title = solved->findChild<ui::ThemedTitle *>();
    ASSERT_TRUE(title);
    EXPECT_TRUE(inView(title));
    const QList<QWidget *> pieces = solved->findChildren<QWidget *>();
    const auto clock = std::find_if(pieces.begin(), pieces.end(),
        [](QWidget *piece) { return dynamic_cast<screens::play::ClockLine *>(piece); });
    ASSERT_NE(clock, pieces.end());
    EXPECT_TRUE(inView(*clock));
    const QScrollBar *bar = scroller->verticalScrollBar();
    EXPECT_EQ(bar->value(), 0);
    settledPicture(QStringLiteral("solved-rest-") + QString::fromUtf8(c.name));
}

// The mark that more of the card lies below sits in the gap above the actions, clear of the
// content (sticker art, captions), and only while there is more below.
TEST_P(SolvedCardRest, MoreBelowMarkSitsClearOfTheContent)
{
    const SizedLook &c = GetParam();
    screens::play::SolvedView *solved = showSolvedDaily(c.style, c.tone, c.size, 4, 3);
    ASSERT_EVENTUALLY(solved->isRevealed() && isStill(solved));
    auto *scroller = solved->findChild<QScrollArea *>();
    ASSERT_TRUE(scroller);
    const QRect viewport(
        scroller->viewport()->mapTo(solved, QPoint(0, 0)), scroller->viewport()->size());
    const int footerTop = solved->doneButton()->parentWidget()->mapTo(solved, QPoint(0, 0)).y();
    ASSERT_GT(footerTop, viewport.bottom() + 8);
    const QRect gap(viewport.left() + 20, viewport.bottom() + 1, viewport.width() - 40,
        footerTop - viewport.bottom() - 1);
    const QColor mark = scope->theme().palette.inkSoft;
    const auto marks = [&] { return pixelsNear(solved->grab().toImage(), gap, mark); };
    QScrollBar *bar = scroller->verticalScrollBar();
    if (bar->maximum() == 0) {
        EXPECT_EQ(marks(), 0) << "nothing lies below";
        return;
    }
    EXPECT_GT(marks(), 8);
    bar->setValue(bar->maximum());
    EXPECT_EVENTUALLY(marks() == 0);
}

INSTANTIATE_TEST_SUITE_P(Looks, SolvedCardRest,
    testing::Values(
        // The play area of the smallest window, under the navigation bar, and the window itself.
        SizedLook {
            "clean_light_min_area", core::BoardStyle::clean, ui::Tone::light, { 880, 576 } },
        SizedLook { "pixel_night_min", core::BoardStyle::pixel, ui::Tone::night, { 880, 620 } },
        SizedLook { "book_dark_min_area", core::BoardStyle::book, ui::Tone::dark, { 880, 576 } },
        SizedLook {
            "clean_night_large", core::BoardStyle::clean, ui::Tone::night, { 1920, 1080 } }),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
