/*
 * Puts the window together and brings it forward for a link. The constructor works in order of
 * need: the colour scheme and motion followers come first because the theme host takes them, and
 * the menus come after the content is in place. Theme changes then restyle the menu bar, and tab
 * changes revalidate the menus.
 */
#include "app/main_window.h"

#include "app/app_menus.h"

#include "screens/shell/sudoku_root_view.h"
#include "screens/social/social_rules.h"
#include "screens/shell/tavo_game.h"
#include "ui/kit/tab_view.h"
#include "ui/kit/window_chrome.h"
#include "ui/system_color_scheme.h"
#include "ui/system_reduce_motion.h"
#include "ui/theme_host.h"

#include <QApplication>
#include <QMenuBar>

namespace app {

namespace {

QString portalName(const QString &portal)
{
    return portal.isEmpty() ? ui::PortalSettings::desktopService() : portal;
}

} // namespace

MainWindow::MainWindow(
    shell::TavoRoot *root, ui::TavoSettings &settings, QWidget *parent, const QString &portal)
    : QMainWindow(parent)
    , m_root(root)
    , m_scheme(new ui::SystemColorScheme(this, portalName(portal)))
    , m_motion(new ui::SystemReduceMotion(this, portalName(portal)))
{
    setWindowTitle(QStringLiteral("Tavo"));
    m_host = new ui::ThemeHost(settings, *m_scheme, this);
    m_host->followReduceMotion(*m_motion);
    // The least room the game's content needs; the menu bar comes on top of it.
    m_host->setMinimumSize(minimumFrame);
    m_host->setContent(root);
    setCentralWidget(m_host);
    m_menus = new AppMenus(*this, *menuBar(), social::sitePage(QStringLiteral("/support/")), this);
    // The menu bar and its menus are drawn in the player's look too.
    const auto restyleMenus = [this] { ui::applyChrome(menuBar(), m_host->theme()); };
    // Styled once by hand, because the signal only tells of later changes.
    restyleMenus();
    connect(m_host, &ui::ThemeScope::themeChanged, this, restyleMenus);
    // Queued, so the quit runs from the event loop after the menu code that asked for it has
    // returned.
    connect(m_menus, &AppMenus::quitRequested, qApp, &QApplication::quit, Qt::QueuedConnection);
    if (auto *view = rootView())
        connect(view->tabView(), &ui::TabView::currentChanged, m_menus, &AppMenus::revalidate);
}

shell::SudokuRootView *MainWindow::rootView() const
{
    // The cast gives null for any other kind of game root, so callers test the result.
    return qobject_cast<shell::SudokuRootView *>(m_root->gameRoot());
}

void MainWindow::activate(const QString &link)
{
    // raise() alone does not bring back a minimised window.
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    if (auto *view = rootView(); view && !link.isEmpty())
        view->openLink(link);
}

} // namespace app
