#include "app/app_menus.h"

#include "ui/kit/overlay.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace app {

AppMenus::AppMenus(QWidget &window, QMenuBar &bar, QUrl support, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_bar(bar)
    , m_support(std::move(support))
{
    QHash<QString, QMenu *> menus;
    for (const MenuItem &item : menuModel(std::nullopt, false, false)) {
        QMenu *&menu = menus[item.menu];
        if (!menu) {
            menu = bar.addMenu(item.menu);
            connect(menu, &QMenu::aboutToShow, this, &AppMenus::revalidate);
            connect(menu, &QMenu::aboutToHide, this, [this] {
                m_menuClosing = true;
                QTimer::singleShot(0, this, [this] { m_menuClosing = false; });
            });
        }
        if (item.isSeparator()) {
            menu->addSeparator();
            continue;
        }
        QAction *action = menu->addAction(item.title);
        action->setShortcut(item.shortcut);
        // Shortcuts work anywhere in the window, also with the menu bar hidden.
        action->setShortcutContext(Qt::WindowShortcut);
        action->setCheckable(item.checkable);
        if (*item.command == MenuCommand::settings)
            action->setMenuRole(QAction::PreferencesRole);
        else if (*item.command == MenuCommand::quit)
            action->setMenuRole(QAction::QuitRole);
        const MenuCommand command = *item.command;
        connect(action, &QAction::triggered, this,
            [this, command](bool checked) { run(command, checked); });
        m_actions.insert(command, action);
    }
    connect(&shell::MenuSystem::main(), &shell::MenuSystem::revalidateRequested, this,
        &AppMenus::revalidate);
    // A sheet or question over the window turns the play commands off the moment it opens, and
    // on again the moment it closes: a shortcut pressed right after must find them so.
    connect(&ui::OverlayWatch::shared(), &ui::OverlayWatch::changed, this, &AppMenus::revalidate);
    // Focus also moves while widgets are being destroyed, when their tree cannot be walked: the
    // menus catch up once control is back in the event loop.
    m_focusMoved.setSingleShot(true);
    m_focusMoved.setInterval(0);
    connect(&m_focusMoved, &QTimer::timeout, this, &AppMenus::revalidate);
    connect(qApp, &QApplication::focusChanged, &m_focusMoved, qOverload<>(&QTimer::start));
    connect(qApp, &QApplication::focusChanged, this, &AppMenus::focusChanged);
    // The root view's target counts only once the window shows.
    m_window.installEventFilter(this);
    revalidate();
}

bool AppMenus::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_window
        && (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate))
        revalidate();
    return QObject::eventFilter(watched, event);
}

void AppMenus::focusChanged(QWidget *old, QWidget *now)
{
    // A menu opened with the pointer and closed with Escape leaves the bar holding the keyboard
    // with nothing highlighted: digits and arrows would go to it instead of the board. The
    // keyboard goes back at once; the bar leaves its keyboard mode as it loses focus.
    if (now != &m_bar || !m_menuClosing || QApplication::activePopupWidget())
        return;
    QPointer<QWidget> previous(old);
    QTimer::singleShot(0, this, [this, previous] {
        // The window's focus child, not the application's: that one is empty while another
        // window is active, and the bar would take the keyboard again once this one is.
        if (m_window.focusWidget() != &m_bar || QApplication::activePopupWidget())
            return;
        if (previous && previous->isVisible() && previous->isEnabled())
            previous->setFocus(Qt::MenuBarFocusReason);
        else
            m_bar.clearFocus();
    });
}

void AppMenus::revalidate()
{
    shell::PlayMenuTarget *play = shell::visiblePlayMenuTarget(&m_window);
    const bool settings = shell::visibleSettingsMenuTarget(&m_window) != nullptr;
    std::optional<shell::PlayMenuState> state;
    if (play)
        state = play->menuState();
    for (const MenuItem &item : menuModel(state, settings, isCovered())) {
        if (item.isSeparator())
            continue;
        QAction *action = m_actions.value(*item.command);
        action->setText(item.title);
        action->setEnabled(item.enabled);
        action->setChecked(item.checked);
    }
}

bool AppMenus::isCovered() const
{
    const QWidget *modal = QApplication::activeModalWidget();
    return ui::isCoveredByOverlay(&m_window) || (modal && modal != &m_window);
}

void AppMenus::run(MenuCommand command, bool checked)
{
    // Only Quit and Support reach past what covers the window.
    const bool covered = isCovered();
    shell::PlayMenuTarget *play = covered ? nullptr : shell::visiblePlayMenuTarget(&m_window);
    switch (command) {
    case MenuCommand::settings:
        if (covered)
            break;
        if (play)
            play->showSettings();
        else if (auto *settings = shell::visibleSettingsMenuTarget(&m_window))
            settings->showSettings();
        break;
    case MenuCommand::quit:
        Q_EMIT quitRequested();
        break;
    case MenuCommand::support:
        QDesktopServices::openUrl(m_support);
        break;
    default:
        if (!play)
            break;
        switch (command) {
        case MenuCommand::pause:
            play->perform(game::PlayAction::of(game::PlayAction::Kind::togglePause));
            break;
        case MenuCommand::notesMode:
            play->perform(game::PlayAction::of(game::PlayAction::Kind::toggleNotesMode));
            break;
        case MenuCommand::autoNotes:
            play->setAutoNotes(checked);
            break;
        case MenuCommand::hint:
            play->perform(game::PlayAction::of(game::PlayAction::Kind::hint));
            break;
        case MenuCommand::restart:
            play->restart();
            break;
        case MenuCommand::undo:
            play->perform(game::PlayAction::of(game::PlayAction::Kind::undo));
            break;
        case MenuCommand::redo:
            play->perform(game::PlayAction::of(game::PlayAction::Kind::redo));
            break;
        case MenuCommand::newPuzzle:
            play->newPuzzle();
            break;
        default:
            break;
        }
    }
    revalidate();
}

} // namespace app
