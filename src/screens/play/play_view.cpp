/*
 * Builds the play screen around one game session and keeps its pieces in step with it. Session
 * signals run the sync methods, which read the state afresh and show, hide or enable pieces; those
 * that change the arrangement go on to relayout. There a map from widget to target rectangle is
 * computed first and then applied, either at once or as a slide. The hint banner and the paused
 * card can be turned round in mid-animation, so the members that track their progress must be
 * updated along with the widgets.
 */
#include "screens/play/play_view.h"

#include "screens/play/board_view.h"
#include "screens/play/hint_banner.h"
#include "screens/play/key_legend.h"
#include "screens/play/opacity.h"
#include "screens/play/pad_view.h"
#include "screens/play/play_view_parts.h"
#include "screens/play/slide.h"
#include "screens/play/solved_view.h"

#include "game/game_session.h"
#include "game/sudoku_preferences.h"
#include "online/account.h"
#include "ui/controls.h"
#include "ui/kit/confirmation_dialog.h"
#include "ui/kit/measure.h"
#include "ui/kit/navigation_stack.h"
#include "ui/kit/press_button.h"
#include "ui/kit/sheet.h"
#include "ui/kit/tab_view.h"
#include "ui/kit/window_chrome.h"
#include "ui/symbols.h"
#include "ui/tabular_text.h"
#include "ui/tavo_settings.h"
#include "ui/theme_scope.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <utility>

namespace screens::play {

namespace {

// Room for the pause button and More menu when no navigation bar holds them.
constexpr int toolbarHeight = 44;

// Without a focus policy a click on the button leaves the keyboard focus where it is, normally on
// the play view, which takes it with StrongFocus.
ui::PressButton *toolbarButton(const QString &name, QWidget *parent)
{
    auto *button = new ui::PressButton(ui::PressStyle::press(0.9), parent);
    button->setAccessibleName(name);
    button->setFixedSize(40, 36);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// The toolbar's symbols: the tint, greyed like the pad's tools while the button is off.
QColor toolbarInk(const QWidget *button, const ui::Theme &theme)
{
    if (button->isEnabled())
        return theme.palette.accent;
    QColor ink = theme.palette.ink;
    ink.setAlphaF(ink.alphaF() * 0.35f);
    return ink;
}

// The paused card's label: the symbol's circle, the title and, when given, the clock, 12 apart.
constexpr double pausedCircle = 68;
constexpr double pausedSpacing = 12;
constexpr int pausedPadding = 28; // around the label, all of it the card's to press

// Used both to size the card and to centre what is painted in it, so a change to the drawing has
// to be made here too. Without a clock the height is 68 + 12 + the title's height; a clock adds
// another 12 and its own line.
QSizeF pausedLabelSize(const ui::Theme &theme, const std::optional<QString> &clock)
{
    const QFontMetricsF title(theme.uiFont(17, QFont::DemiBold));
    double width = std::max(pausedCircle, title.horizontalAdvance(QStringLiteral("Paused")));
    double height = pausedCircle + pausedSpacing + title.height();
    if (clock) {
        const QFont font = theme.clockFont(15, QFont::DemiBold);
        width = std::max(width, ui::TabularText::width(font, *clock));
        height += pausedSpacing + QFontMetricsF(font).height();
    }
    return { width, height };
}

} // namespace

PlayView::PlayView(game::GameSession &session, game::SudokuStore &store,
    const game::SudokuPreferences &prefs, const ui::TavoSettings &settings,
    shell::SudokuRouter &router, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
    , m_store(store)
    , m_prefs(prefs)
    , m_settings(settings)
    , m_router(router)
    , m_now([] { return QDateTime::currentDateTimeUtc(); })
    , m_background(new ui::ThemedBackground(this))
    , m_board(new BoardView(session, prefs, this))
    , m_pad(new PadView(session, prefs, this))
    , m_title(new TitleBlock(
          session, prefs, [this] { return m_now(); }, this))
    , m_legend(new KeyLegend(this))
    , m_pausedCard(
          new ui::PressButton(ui::PressStyle::press(0.94, core::Haptics::Event::press), this))
    , m_notQuite(new NotQuiteBanner(this))
{
    setFocusPolicy(Qt::StrongFocus);
    // The game and the record are taken by value and moved on, so the store gets its own copies
    // whatever happens to the session's game afterwards.
    m_submit = [this](game::SavedGame game, game::SolveRecord record) {
        return m_store.submitOnline(std::move(game), std::move(record), online::Account::shared());
    };

    m_pausedCard->setAccessibleName(QStringLiteral("Paused"));
    m_pausedCard->setFocusPolicy(Qt::NoFocus);
    m_pausedCard->setPainter([this](QPainter &painter, const QRectF &rect, const ui::Theme &theme) {
        painter.setRenderHint(QPainter::Antialiasing);
        // Comes in fading and growing from 0.9 about its centre; drawn here rather than through
        // an effect, which the button's press effect already holds.
        painter.setOpacity(std::clamp(m_pausedEntrance, 0.0, 1.0));
        // Only the opacity is clamped. An entrance past 1 still shows in the size: 1.05 gives 0.9
        // + 0.105 = 1.005.
        const double scale = 0.9 + 0.1 * m_pausedEntrance;
        painter.translate(rect.center());
        painter.scale(scale, scale);
        painter.translate(-rect.center());
        const QFont titleFont = theme.uiFont(17, QFont::DemiBold);
        const QFont clockFont = theme.clockFont(15, QFont::DemiBold);
        const double titleHeight = QFontMetricsF(titleFont).height();
        // Includes the gap above the clock, which is taken off again when the clock's rectangle is
        // made.
        const double clockHeight
            = m_prefs.showTimer() ? QFontMetricsF(clockFont).height() + pausedSpacing : 0;
        const std::optional<QString> clock = pausedClock();
        double y = rect.center().y() - pausedLabelSize(theme, clock).height() / 2;
        const QRectF circle(rect.center().x() - pausedCircle / 2, y, pausedCircle, pausedCircle);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme.palette.accent);
        painter.drawEllipse(circle);
        ui::Symbols::paint(painter, circle, u"play.fill", theme.palette.accentInk, 26);
        y += pausedCircle + pausedSpacing;
        painter.setFont(titleFont);
        painter.setPen(theme.palette.ink);
        painter.drawText(QRectF(rect.left(), y, rect.width(), titleHeight), Qt::AlignCenter,
            QStringLiteral("Paused"));
        // The same condition under which pausedClock returns a value, so the clock can be
        // dereferenced below.
        if (m_prefs.showTimer()) {
            y += titleHeight + pausedSpacing;
            painter.setFont(clockFont);
            painter.setPen(theme.palette.inkSoft);
            ui::TabularText::draw(painter,
                QRectF(rect.left(), y, rect.width(), clockHeight - pausedSpacing), Qt::AlignCenter,
                *clock);
        }
    });
    connect(m_pausedCard, &QAbstractButton::clicked, this,
        [this] { performAnimated(game::PlayAction::of(game::PlayAction::Kind::togglePause)); });
    m_legend->hide();
    m_notQuite->hide();
    // Has to come before the sync calls at the end: with a hint already showing, syncHint runs
    // relayout, which moves these buttons without a null check.
    buildToolbar();

    using S = game::GameSession;
    connect(&m_session, &S::hintChanged, this, &PlayView::syncHint);
    connect(&m_session, &S::pausedChanged, this, &PlayView::syncPaused);
    // The pad and buttons are switched off at once; only the finishing waits for the event loop.
    // Qt drops the queued call if the view is destroyed first.
    connect(&m_session, &S::solvedChanged, this, [this](bool solved) {
        syncSolvedState();
        // After the operation that solved the game has made its final saves.
        if (solved)
            QMetaObject::invokeMethod(this, &PlayView::finishSolve, Qt::QueuedConnection);
    });
    connect(&m_session, &S::notQuiteChanged, this, &PlayView::showNotQuite);
    connect(&m_session, &S::mistakesChanged, m_title, &TitleBlock::refresh);
    connect(&m_session, &S::pausedChanged, this, &PlayView::publishMenuState);
    connect(&m_session, &S::solvedChanged, this, &PlayView::publishMenuState);
    connect(&m_session, &S::modeChanged, this, &PlayView::publishMenuState);
    connect(&m_session, &S::autoNotesChanged, this, &PlayView::publishMenuState);
    connect(&m_session, &S::undoRedoChanged, this, &PlayView::publishMenuState);
    using P = game::SudokuPreferences;
    // The card's size depends on whether it has a clock, so repainting it is not enough: relayout
    // also places it again.
    connect(&m_prefs, &P::showTimerChanged, this, [this] {
        m_title->refresh();
        m_pausedCard->update();
        relayout();
    });
    connect(&m_prefs, &P::checkMistakesChanged, m_title, &TitleBlock::refresh);
    connect(
        qApp, &QGuiApplication::applicationStateChanged, this, &PlayView::applicationStateChanged);

    // Brings the view to the session's present state, as a game may be resumed with a hint, paused
    // or solved. The view is not visible yet, so nothing animates.
    syncHint();
    syncPaused();
    syncSolvedState();
    m_notQuite->raise();
}

PlayView::~PlayView()
{
    if (m_confirm)
        m_confirm->close();
    m_session.setActive(false);
    claimTabBar(false);
    // Items lent to the navigation bar go with the view.
    if (m_toolbarInBar) {
        // Buttons that never went to the bar are still children of the view, and Qt deletes those.
        // If the bar has already destroyed a lent one, the pointer is null and the delete does
        // nothing.
        delete m_pauseButton.data();
        delete m_moreButton.data();
    }
}

// The tab view is looked up once and remembered, so the release reaches the same one that was
// claimed. A release without an earlier claim does nothing, which lets the destructor call this
// without checking.
void PlayView::claimTabBar(bool claim)
{
    if (claim && !m_tabs)
        m_tabs = ui::TabView::of(this);
    if (m_tabs)
        m_tabs->setBarHidden(claim);
    if (!claim)
        m_tabs = nullptr;
}

void PlayView::moveToolbarToBar()
{
    if (m_toolbarInBar)
        return;
    // Without a bar nothing changes: the buttons stay in the view's own strip, and a later call
    // can try again.
    if (ui::NavigationBar *bar = ui::NavigationBar::of(this)) {
        bar->addTrailing(m_pauseButton);
        bar->addTrailing(m_moreButton);
        m_toolbarInBar = true;
    }
}

void PlayView::setNow(std::function<QDateTime()> now)
{
    // The title and the paused clock call m_now each time they need the time, so a new function
    // counts from the next reading. It must not be empty, since it is called without a check.
    m_now = std::move(now);
}

void PlayView::buildToolbar()
{
    m_pauseButton = toolbarButton(pauseLabel(false), this);
    // The painter reads the paused state as it draws, so after a change an update of the button is
    // enough to swap the symbol.
    m_pauseButton->setPainter(
        [this](QPainter &painter, const QRectF &rect, const ui::Theme &theme) {
            ui::Symbols::paint(painter, rect, pauseSymbol(m_session.isPaused()),
                toolbarInk(m_pauseButton, theme), 18);
        });
    connect(m_pauseButton, &QAbstractButton::clicked, this,
        [this] { performAnimated(game::PlayAction::of(game::PlayAction::Kind::togglePause)); });
    m_moreButton = toolbarButton(QStringLiteral("More"), this);
    m_moreButton->setPainter([this](QPainter &painter, const QRectF &rect, const ui::Theme &theme) {
        ui::Symbols::paint(painter, rect, u"ellipsis", toolbarInk(m_moreButton, theme), 20);
    });
    connect(m_moreButton, &QAbstractButton::clicked, this,
        [this] { ui::popUp(moreMenu(), m_moreButton); });
}

void PlayView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

// Applies the places for the current size, with or without a slide. The legend is switched before
// the loop, so that its mark as newly come in is seen there, and the board's area is stored before
// the paused card is placed in it.
void PlayView::relayout(std::optional<ui::Curve> curve)
{
    m_background->setGeometry(rect());
    const bool inBar = m_toolbarInBar;
    if (!inBar) {
        // The buttons are set from the right edge: at width 400 the More button starts at 400 - 12
        // - 40 = 348 and the pause button at 308.
        m_moreButton->move(width() - 12 - m_moreButton->width(), 4);
        m_pauseButton->move(m_moreButton->x() - m_pauseButton->width(), 4);
    }

    m_layout = PlayLayout::choose(size());
    const bool hint = m_banner != nullptr;
    const bool legend = m_layout.kind == PlayLayout::Kind::wide
        && PlayLayout::showsKeyLegend(m_layout.side, hint);
    const QHash<QWidget *, QRect> targets = placesNow();
    // Kept so that followMeasures can tell whether a new measure moves anything.
    m_targets = targets;

    // Once the side column itself has gone there is nothing for the legend to fade out of.
    if (legend != m_legendShown)
        showKeyLegend(legend, isVisible() && m_layout.kind == PlayLayout::Kind::wide);
    for (auto it = targets.begin(); it != targets.end(); ++it) {
        QWidget *widget = it.key();
        const QRect to = it.value();
        const QRect from = widget->geometry();
        // A widget that has just come in takes its place at once and makes its own entrance.
        const bool fresh = widget->property("tavoFresh").toBool();
        // The mark counts for one layout only; left in place, it would keep the widget from ever
        // sliding.
        widget->setProperty("tavoFresh", false);
        // A slide needs a curve, a visible widget and a real starting rectangle. In the other
        // cases a slide still running is stopped first, so that it does not pull the widget away
        // from the place set here.
        if (!curve || fresh || from == to || !widget->isVisible() || from.isEmpty()) {
            stopSlide(widget);
            widget->setGeometry(to);
            continue;
        }
        slide(widget, to, *curve);
    }
    // Taken from the target, not from the board's geometry, which may still be at the start of a
    // slide. The paused card therefore goes straight to where the board will end up.
    m_boardArea = targets.value(m_board);
    placePausedCard();
    placeNotQuite();
    if (m_solved)
        m_solved->setGeometry(rect());
}

// Measures everything again without moving anything or touching m_layout, so it can be used just
// to compare. A stacked layout leaves the top 44 points free while the toolbar buttons are in the
// view itself.
QHash<QWidget *, QRect> PlayView::placesNow() const
{
    const PlayLayout layout = PlayLayout::choose(size());
    if (layout.kind == PlayLayout::Kind::wide)
        return wideGeometry(rect(), layout.side);
    return stackedGeometry(rect().adjusted(0, m_toolbarInBar ? 0 : toolbarHeight, 0, 0));
}

void PlayView::followMeasures()
{
    // A piece measures anew (the hint's sentence takes more lines, a button another label):
    // the pieces move to their new places under the hint's spring.
    if (placesNow() == m_targets)
        return;
    relayout(isVisible() ? std::optional<ui::Curve>(ui::Spring { 0.35, 0.85 }) : std::nullopt);
}

// Gives the board what the other pieces leave, then shares out the spare height. For 400 × 800
// with a 40 high title, a 240 high pad and no banner, fixed is 316, the side min(380, 484) = 380
// and the slack 104. Of that 32 goes above the title, which starts at 36, and 72 between board and
// pad. The pad then runs from 554 to 794, leaving 6 below it.
QHash<QWidget *, QRect> PlayView::stackedGeometry(const QRect &area) const
{
    QHash<QWidget *, QRect> out;
    const int column = std::min(int(PlayLayout::stackedMaxWidth), area.width());
    const int left = area.left() + (area.width() - column) / 2;
    const int titleHeight = m_title->sizeHint().height();
    const int padWidth = std::max(0, column - 20);
    const int padHeight = m_pad->heightForWidth(padWidth);
    const int bannerWidth = std::max(0, column - 28);
    const int bannerHeight = m_banner ? ui::heightForWidthNow(m_banner, bannerWidth) : 0;
    // The gaps are 4 at the top, 16 under the title, 10 under the board and 6 at the bottom; a
    // banner brings 10 more. They must match the steps of y below, or the pad misses the bottom
    // edge.
    const int fixed
        = 4 + titleHeight + 16 + 10 + (m_banner ? bannerHeight + 10 : 0) + padHeight + 6;
    const int side = std::max(0, std::min(column - 20, area.height() - fixed));
    int slack = area.height() - fixed - side;
    // The clamp also covers negative slack, when the pieces alone are higher than the area: the
    // side is then 0 and the title keeps its 4 points.
    const int top = 4 + std::clamp(slack, 0, 32);
    slack -= top - 4;

    int y = area.top() + top;
    out.insert(m_title, QRect(left + 14, y, column - 28, titleHeight));
    y += titleHeight + 16;
    out.insert(m_board, QRect(left + (column - side) / 2, y, side, side));
    y += side + 10 + std::max(0, slack);
    if (m_banner) {
        out.insert(m_banner, QRect(left + 14, y, bannerWidth, bannerHeight));
        y += bannerHeight + 10;
    }
    out.insert(m_pad, QRect(left + 10, y, padWidth, padHeight));
    return out;
}

// Centres board and column as one block. At 1200 × 800 with a side of 736 the content is 736 + 40
// + 320 = 1096 wide, so the board starts at 52, 32 and the column at 828.
QHash<QWidget *, QRect> PlayView::wideGeometry(const QRect &area, double sideValue) const
{
    QHash<QWidget *, QRect> out;
    const int side = int(sideValue);
    const int columnWidth = int(PlayLayout::columnWidth);
    const int contentWidth = side + int(PlayLayout::columnGap) + columnWidth;
    const int left = area.left() + (area.width() - contentWidth) / 2;
    const int top = area.top() + (area.height() - side) / 2;
    out.insert(m_board, QRect(left, top, side, side));

    const int x = left + side + int(PlayLayout::columnGap);
    const int padHeight = m_pad->heightForWidth(columnWidth);
    const int titleHeight = m_title->sizeHint().height();
    const int bannerHeight = m_banner ? ui::heightForWidthNow(m_banner, columnWidth) : 0;
    // The column keeps to the board's height, unless a long hint needs more: then it takes the
    // margins above and below the board rather than running its pieces into each other.
    const int needed = titleHeight + (m_banner ? 14 + bannerHeight : 0) + 14 + padHeight;
    // With a side of 436 in a 500 high area and 508 needed, max gives 508 and min brings it back
    // to 500: the column then fills the area from top to bottom.
    const int columnHeight = std::min(area.height(), std::max(side, needed));
    int y = area.top() + (area.height() - columnHeight) / 2;
    const int bottom = y + columnHeight;
    out.insert(m_title, QRect(x + 4, y, columnWidth - 8, titleHeight));
    y += titleHeight;
    if (PlayLayout::showsKeyLegend(sideValue, m_banner != nullptr)) {
        const int legendHeight = m_legend->sizeHint().height();
        // The legend is in the map only while it has room. A widget missing from the map is not
        // moved by relayout, so a legend that is fading out stays where it was.
        out.insert(m_legend, QRect(x + 4, y + 14 + 22, columnWidth - 8, legendHeight));
    }
    // Title and legend are placed from the top, pad and banner from the bottom, so spare height
    // collects between them and the pad does not move as the title or legend changes.
    const int padTop = bottom - padHeight;
    out.insert(m_pad, QRect(x, padTop, columnWidth, padHeight));
    if (m_banner)
        out.insert(m_banner, QRect(x, padTop - 14 - bannerHeight, columnWidth, bannerHeight));
    return out;
}

void PlayView::showKeyLegend(bool shown, bool animated)
{
    m_legendShown = shown;
    if (!animated) {
        // Set to 1 even when hiding, so that an earlier fade does not leave the legend transparent
        // the next time it is shown without animation.
        setOpacity(m_legend, 1);
        m_legend->setVisible(shown);
        return;
    }
    const ui::Ease fade = ui::Ease::easeOut(0.25);
    if (shown) {
        // A legend still fading out is not hidden yet, so it skips this and fades in again from
        // its present opacity instead of jumping to 0.
        if (m_legend->isHidden()) {
            setOpacity(m_legend, 0);
            m_legend->setProperty("tavoFresh", true); // its old place may be stale
            m_legend->show();
        }
        setOpacity(m_legend, 1, fade);
        return;
    }
    // The fade may end after the legend has been destroyed, so the callback holds a guarded
    // pointer.
    QPointer<KeyLegend> legend(m_legend);
    setOpacity(m_legend, 0, fade, [legend] {
        if (legend)
            legend->hide();
    });
}

std::optional<QString> PlayView::pausedClock() const
{
    if (!m_prefs.showTimer())
        return std::nullopt;
    return clockText(m_session.elapsed(m_now()));
}

void PlayView::placePausedCard()
{
    const std::optional<QString> clock = pausedClock();
    const QSizeF label = pausedLabelSize(ui::themeOf(this), clock);
    // The label is rounded up before the padding is added: a width of 68.4 gives 69 + 56 = 125. In
    // a board area 380 wide the card then starts 127 from its left edge.
    const QSize size(int(std::ceil(label.width())) + 2 * pausedPadding,
        int(std::ceil(label.height())) + 2 * pausedPadding);
    const QPoint offset(
        (m_boardArea.width() - size.width()) / 2, (m_boardArea.height() - size.height()) / 2);
    m_pausedCard->setGeometry(QRect(m_boardArea.topLeft() + offset, size));
}

// Tells five cases apart: a banner that gets a new hint, one called back while leaving, a new one,
// nothing to do, and one that has to leave. At most one of m_banner and m_leavingBanner is set
// here, since a new banner is made only when both are null.
void PlayView::syncHint()
{
    const auto &hint = m_session.hint();
    const bool animated = isVisible();
    const ui::Spring spring { 0.38, 0.86 };
    const std::optional<ui::Curve> curve
        = animated ? std::optional<ui::Curve>(spring) : std::nullopt;
    // The banner comes in from, and leaves towards, the bottom edge or the trailing one.
    const QPoint travel = m_layout.kind == PlayLayout::Kind::wide ? QPoint(40, 0) : QPoint(0, 40);
    if (hint && m_banner) {
        m_banner->setHint(*hint);
        // The spring can be passed even while the view is not visible, because relayout puts
        // widgets that are not visible straight in place.
        relayout(spring);
        return;
    }
    if (hint && m_leavingBanner) {
        // Called back on its way out: it turns round from where it is.
        m_banner = std::exchange(m_leavingBanner, nullptr);
        // Undoes the setting made when the banner began to leave; without this its buttons would
        // take no clicks.
        m_banner->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        m_banner->setHint(*hint);
        relayout(curve);
        setOpacity(m_banner, 1, curve);
        return;
    }
    if (hint) {
        m_banner = new HintBanner(*hint, m_session, this);
        // Makes relayout put the banner straight at its place, so that the geometry read below is
        // the final one and not a point on a slide.
        m_banner->setProperty("tavoFresh", true);
        m_banner->show();
        // Keeps the banner below the paused card; as the newest child it would otherwise lie on
        // top of it.
        m_banner->stackUnder(m_pausedCard);
        relayout(curve);
        if (animated) {
            const QRect to = m_banner->geometry();
            setOpacity(m_banner, 0);
            setOpacity(m_banner, 1, spring);
            // The entrance starts 40 points off, below the place when stacked and to its right
            // when wide, and ends exactly where relayout put it.
            m_banner->setGeometry(to.translated(travel));
            slide(m_banner, to, spring);
        }
        return;
    }
    if (!m_banner)
        return;
    // Cleared before relayout, so that the other pieces close up into the banner's room while it
    // is still on its way out. It is no longer in the map, so relayout does not move it.
    HintBanner *leaving = std::exchange(m_banner, nullptr);
    relayout(curve);
    if (!animated) {
        // Possibly from inside one of its own buttons' signals.
        leaving->hide();
        leaving->deleteLater();
        return;
    }
    m_leavingBanner = leaving;
    leaving->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setOpacity(leaving, 0, spring);
    // The slide can outlast both the view and the banner, so its callback checks each before use.
    QPointer<PlayView> self(this);
    QPointer<HintBanner> guard(leaving);
    slide(leaving, leaving->geometry().translated(travel), spring, [self, guard] {
        if (self && self->m_leavingBanner == guard)
            self->m_leavingBanner = nullptr;
        if (guard) {
            guard->hide();
            guard->deleteLater();
        }
    });
}

void PlayView::syncPaused()
{
    const bool paused = m_session.isPaused();
    m_board->setBoardHidden(paused);
    // Each call takes a new number, and an animation goes on only while its own is the latest. If
    // resume follows pause in mid-entrance, the steps of the first run return at once instead of
    // fighting the second.
    const int run = ++m_pausedRun;
    // A card on its way out is no longer there to press.
    m_pausedCard->setAttribute(Qt::WA_TransparentForMouseEvents, !paused);
    if (paused)
        placePausedCard(); // the clock it shows has stopped
    const double to = paused ? 1 : 0;
    // A card in motion starts from where it is: resumed at 0.6, it goes from 0.6 to 0, passing 0.3
    // at t = 0.5. A hidden card counts as 0 whatever value is stored.
    const double from = m_pausedCard->isHidden() ? 0 : m_pausedEntrance;
    if (!isVisible() || from == to) {
        m_pausedEntrance = to;
        m_pausedCard->setVisible(paused);
        m_pausedCard->update();
    } else {
        m_pausedEntrance = from;
        m_pausedCard->show();
        QPointer<PlayView> self(this);
        QVariantAnimation *animation
            = ui::animate(m_pausedCard, ui::Spring { 0.35, 0.85 }, [self, run, from, to](double t) {
                  if (!self || self->m_pausedRun != run)
                      return;
                  self->m_pausedEntrance = from + (to - from) * t;
                  self->m_pausedCard->update();
              });
        // Only a card that is leaving needs an end step. The run number is checked again, as a new
        // pause may have brought the card back in the meantime.
        if (!paused)
            connect(animation, &QAbstractAnimation::finished, m_pausedCard, [self, run] {
                if (self && self->m_pausedRun == run)
                    self->m_pausedCard->hide();
            });
    }
    if (m_pauseButton) {
        m_pauseButton->setAccessibleName(pauseLabel(paused));
        m_pauseButton->update();
    }
    // The same condition as in syncSolvedState, so the pad ends up the same in whichever order the
    // two run.
    m_pad->setEnabled(!paused && !m_session.isSolved());
}

void PlayView::syncSolvedState()
{
    const bool solved = m_session.isSolved();
    m_pad->setEnabled(!solved && !m_session.isPaused());
    // Only a solved game dims the whole pad; a pause just disables it.
    setOpacity(m_pad, solved ? 0.4 : 1);
    for (ui::PressButton *button : { m_pauseButton.data(), m_moreButton.data() })
        if (button)
            button->setEnabled(!solved);
}

bool PlayView::isConfirmingRestart() const
{
    // A dialog that is still closing no longer counts, although restartConfirmation goes on
    // returning it while the pointer is set.
    return m_confirm && !m_confirm->isClosing();
}

ui::ConfirmationDialog *PlayView::restartConfirmation() const
{
    return m_confirm;
}

bool PlayView::isShowingSettings() const
{
    return m_settingsSheet && m_settingsSheet->isPresented();
}

} // namespace screens::play
