#include "screens/play/play_view.h"

#include "screens/play/board_view.h"
#include "screens/play/opacity.h"
#include "screens/play/pad_view.h"
#include "screens/play/play_view_parts.h"
#include "screens/play/solved_view.h"
#include "screens/shell/sudoku_router.h"

#include "game/game_session.h"
#include "game/play_keys.h"
#include "game/puzzle_factory.h"
#include "ui/kit/action_menu.h"
#include "ui/kit/confirmation_dialog.h"
#include "ui/kit/press_button.h"
#include "ui/kit/sheet.h"
#include "ui/tavo_settings.h"
#include "ui/theme_scope.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QShowEvent>
#include <QVariantAnimation>

#include <cmath>

namespace screens::play {

namespace {

constexpr double notQuiteExit = 0.3; // seconds

} // namespace

shell::PlayMenuState PlayView::menuState() const
{
    return shell::PlayMenuState::of(m_session);
}

void PlayView::setAutoNotes(bool on)
{
    m_session.setAutoNotes(on);
}

void PlayView::restart()
{
    if (m_confirm)
        return;
    m_confirm = ui::ConfirmationDialog::ask(this, QStringLiteral("Start this puzzle again?"),
        QStringLiteral("Your digits and notes will be cleared. The clock keeps running."),
        QStringLiteral("Restart"));
    connect(m_confirm, &ui::ConfirmationDialog::confirmed, this, [this] { m_session.restart(); });
    // Either answer closes it; keys come back here at once.
    connect(m_confirm, &ui::Overlay::closed, this, [this] { setFocus(Qt::OtherFocusReason); });
}

void PlayView::setSettingsFactory(std::function<QWidget *()> factory)
{
    delete m_settingsSheet;
    m_settingsSheet = new ui::SheetPresenter(this, std::move(factory), {}, this);
    connect(m_settingsSheet, &ui::SheetPresenter::presentedChanged, this, [this](bool presented) {
        if (!presented)
            setFocus(Qt::OtherFocusReason);
    });
}

void PlayView::showSettings()
{
    if (m_settingsSheet)
        m_settingsSheet->setPresented(true);
}

bool PlayView::performAnimated(const game::PlayAction &action)
{
    // The layout follows the hint through hintChanged, under the hint's own spring.
    return m_session.perform(action);
}

QMenu *PlayView::moreMenu()
{
    // The menu draws its symbols again in the colours the look gives it as it pops up.
    if (!m_menu)
        m_menu = new ui::ActionMenu(this);
    m_menu->clear();
    for (const MoreMenuItem &item :
        moreMenuItems(m_session.isPractice(), m_session.game().autoNotes)) {
        if (item.kind == MoreMenuItem::Kind::divider) {
            m_menu->addSeparator();
            continue;
        }
        QAction *action = m_menu->addEntry(item.symbol, item.title);
        action->setCheckable(item.checkable);
        action->setChecked(item.checked);
        connect(action, &QAction::triggered, this, [this, kind = item.kind](bool checked) {
            switch (kind) {
            case MoreMenuItem::Kind::autoNotes:
                setAutoNotes(checked);
                break;
            case MoreMenuItem::Kind::restart:
                restart();
                break;
            case MoreMenuItem::Kind::newPuzzle:
                advance();
                break;
            case MoreMenuItem::Kind::settings:
                showSettings();
                break;
            case MoreMenuItem::Kind::divider:
                break;
            }
        });
    }
    return m_menu;
}

void PlayView::keyPressEvent(QKeyEvent *event)
{
    const auto action = game::PlayKeys::action(*event);
    if (action && performAnimated(*action)) {
        event->accept();
        return;
    }
    // Unmapped or refused: the rest of the application (the menu bar) may want it.
    event->ignore();
}

bool PlayView::focusNextPrevChild(bool)
{
    // Tab and Shift+Tab move between empty cells, not between widgets.
    return false;
}

bool PlayView::isOnScreen() const
{
    return isVisible() && window() && !(window()->windowState() & Qt::WindowMinimized);
}

void PlayView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    moveToolbarToBar();
    if (!event->spontaneous())
        claimTabBar(true);
    if (window() != m_window) {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = window();
        m_window->installEventFilter(this);
    }
    m_session.setActive(QGuiApplication::applicationState() == Qt::ApplicationActive);
    setFocus(Qt::OtherFocusReason);
    m_lastMenuState = menuState();
    // The host asks the menu bar to catch up as the screen comes and goes.
    relayout();
}

void PlayView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        claimTabBar(false);
    m_session.setActive(false);
}

bool PlayView::eventFilter(QObject *watched, QEvent *event)
{
    // A minimised window is the desktop's background: the clock stops and the game pauses.
    if (watched == m_window && event->type() == QEvent::WindowStateChange) {
        if (m_window->windowState() & Qt::WindowMinimized) {
            m_session.setActive(false);
            m_session.pause();
        } else if (isVisible()) {
            applicationStateChanged(QGuiApplication::applicationState());
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PlayView::applicationStateChanged(Qt::ApplicationState state)
{
    if (!isOnScreen()) {
        m_session.setActive(false);
        return;
    }
    m_session.setActive(state == Qt::ApplicationActive);
    if (state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended)
        m_session.pause();
}

void PlayView::publishMenuState()
{
    const shell::PlayMenuState state = menuState();
    if (m_lastMenuState == state)
        return;
    m_lastMenuState = state;
    Q_EMIT menuStateChanged();
    shell::MenuSystem::main().setNeedsRevalidate();
}

void PlayView::finishSolve()
{
    if (m_result || !m_session.isSolved())
        return;
    const game::SavedGame game = m_session.snapshot();
    const game::FinishResult result
        = m_store.finish(game, m_settings.style(), m_settings.appearance());
    if (!result.isReplay)
        submit(game, result.record);
    revealAfterDelay(result);
}

QCoro::Task<> PlayView::submit(game::SavedGame game, game::SolveRecord record)
{
    QPointer self(this);
    const Submit send = m_submit;
    std::optional<online::ScoreResult> answer;
    try {
        answer = co_await send(std::move(game), std::move(record));
    } catch (...) {
        co_return; // the store keeps the score queued
    }
    if (!self)
        co_return;
    m_rank = answer;
    if (m_solved)
        m_solved->setRank(answer);
}

QCoro::Task<> PlayView::revealAfterDelay(game::FinishResult result)
{
    QPointer self(this);
    const Wait wait = m_wait;
    co_await wait(revealDelay(ui::reduceMotionOf(this)));
    if (!self || m_result)
        co_return;
    m_result = result;
    const QImage backdrop = pictureBeneath();
    m_solved = new SolvedView(
        result, m_session.game(), m_store, m_rank, [this] { advance(); },
        [this] {
            if (m_dismiss)
                m_dismiss();
        },
        this, m_wait);
    m_solved->setBackdrop(backdrop);
    m_solved->setGeometry(rect());
    m_solved->show();
    m_solved->raise();
    m_solved->fadeIn(ui::Ease::easeOut(0.3));
}

QImage PlayView::pictureBeneath()
{
    const double ratio = devicePixelRatioF();
    QImage image(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Each piece in stacking order, leaving out the card itself.
    for (QObject *child : children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (widget && widget != m_solved && !widget->isWindow() && widget->isVisibleTo(this))
            widget->render(&painter, widget->pos());
    }
    return image;
}

void PlayView::refreshBackdrop()
{
    m_backdropDue = false;
    if (m_solved)
        m_solved->setBackdrop(pictureBeneath());
}

bool PlayView::event(QEvent *event)
{
    // The view lays its pieces out itself: a piece whose measure changes asks here.
    if (event->type() == QEvent::LayoutRequest)
        followMeasures();
    // A new look or a new size reaches the board beneath the solved card too; its picture is
    // taken again once every piece has taken it, once for a run of changes.
    const bool changesPicture
        = event->type() == ui::ThemeScope::themeChangeEvent() || event->type() == QEvent::Resize;
    if (changesPicture && m_solved && !m_backdropDue) {
        m_backdropDue = true;
        QMetaObject::invokeMethod(this, &PlayView::refreshBackdrop, Qt::QueuedConnection);
    }
    return QWidget::event(event);
}

void PlayView::showNotQuite()
{
    const ui::Spring spring { 0.4, 0.8 };
    m_notQuiteVisible = true;
    m_notQuite->raise();
    if (m_notQuite->isHidden()) {
        // In from above the top edge, fading in.
        m_notQuiteDrop = 0;
        placeNotQuite();
        setOpacity(m_notQuite, 0);
        m_notQuite->show();
    }
    // One on its way out turns round from where it is.
    dropNotQuite(1, spring);
    setOpacity(m_notQuite, 1, spring);
    hideNotQuiteLater();
}

void PlayView::placeNotQuite()
{
    const QSize size = m_notQuite->sizeHint();
    const double travel = size.height() + 8; // from just above the top edge to 8 below it
    const int y = int(std::lround(-size.height() + travel * m_notQuiteDrop));
    m_notQuite->setGeometry((width() - size.width()) / 2, y, size.width(), size.height());
}

void PlayView::dropNotQuite(double to, const ui::Curve &curve)
{
    const int run = ++m_notQuiteRun;
    const double from = m_notQuiteDrop;
    QPointer<PlayView> self(this);
    QVariantAnimation *animation = ui::animate(m_notQuite, curve, [self, run, from, to](double t) {
        if (!self || self->m_notQuiteRun != run)
            return;
        self->m_notQuiteDrop = from + (to - from) * t;
        self->placeNotQuite();
    });
    if (to == 0)
        connect(animation, &QAbstractAnimation::finished, m_notQuite, [self, run] {
            if (self && self->m_notQuiteRun == run)
                self->m_notQuite->hide();
        });
}

QCoro::Task<> PlayView::hideNotQuiteLater()
{
    // Each signal starts its own timer: the earliest one to end hides the banner.
    QPointer self(this);
    const Wait wait = m_wait;
    co_await wait(notQuiteDuration);
    if (!self || !m_notQuiteVisible)
        co_return;
    m_notQuiteVisible = false;
    // Back up over the top edge, fading out, as it came; a new signal meanwhile calls it back.
    const ui::Ease exit = ui::Ease::easeOut(notQuiteExit);
    setOpacity(m_notQuite, 0, exit);
    dropNotQuite(0, exit);
}

void PlayView::advance()
{
    if (m_advancing)
        return;
    m_advancing = true;
    const game::SavedGame &game = m_session.game();
    if (const auto day = game.kind.day()) {
        for (engine::Difficulty difficulty : engine::Difficulty::allCases()) {
            const auto status = m_store.status(game::PuzzleKind::daily(*day), difficulty);
            if (status.state != game::PuzzleStatus::State::solved) {
                openNext(true, *day, difficulty);
                return;
            }
        }
        if (m_dismiss)
            m_dismiss();
        return;
    }
    openNext(false, {}, game.difficulty);
}

QCoro::Task<> PlayView::openNext(bool daily, core::Day day, engine::Difficulty difficulty)
{
    QPointer self(this);
    game::SudokuStore &store = m_store;
    shell::SudokuRouter &router = m_router;
    try {
        // Two plain awaits: g++ 12 mishandles co_await inside a conditional expression.
        game::SavedGame next;
        if (daily)
            next = co_await store.daily(day, difficulty);
        else
            next = co_await store.practice(difficulty, true);
        // Once this screen has gone, moving on is no longer asked for.
        if (!self)
            co_return;
        router.replaceLast(shell::PlayRoute { next.id });
    } catch (const game::PuzzleUnavailable &) {
        if (self) {
            m_advancing = false; // no puzzle came: let the player try again
            router.reportFailure(game::PuzzleUnavailable::friendlyMessage());
        }
    } catch (...) {
        if (self)
            m_advancing = false;
    }
}

} // namespace screens::play
