#include "app/app_icon.h"
#include "app/first_launch.h"
#include "app/link_channel.h"
#include "app/main_window.h"

#include "core/haptics.h"
#include "core/preferences.h"
#include "core/profile_store.h"
#include "game/sudoku_preferences.h"
#include "screens/shell/deep_link_router.h"
#include "screens/shell/sudoku_root_view.h"
#include "screens/shell/tavo_game.h"
#include "ui/fonts.h"
#include "ui/tavo_settings.h"

#include <QApplication>
#include <QUrl>

namespace {

// The shared models, made in the order they depend on each other.
void makeSharedModels()
{
    ui::TavoSettings::shared();
    core::ProfileStore::shared();
    game::SudokuPreferences::shared();
    core::Haptics::shared();
    shell::DeepLinkRouter::shared();
}

shell::GameList registeredGames()
{
    shell::RootContext context;
    context.profile = &core::ProfileStore::shared();
    return { std::make_shared<shell::SudokuModule>(std::move(context)) };
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavo"));
    QApplication::setOrganizationName(QStringLiteral("Tavo"));
    QApplication::setDesktopFileName(QStringLiteral("tavo"));

    // A program already running takes the link and comes forward; this launch ends there.
    const QString link = app::linkArgument(QApplication::arguments()).value_or(QString());
    const QString socketPath = app::linkSocketPath();
    if (app::forwardLink(socketPath, link, 1500))
        return 0;

    ui::Fonts::registerAll();
    QApplication::setWindowIcon(app::appIcon());
    makeSharedModels();

    app::MainWindow window(new shell::TavoRoot(registeredGames()), ui::TavoSettings::shared());
    if (!app::sizeWindowOnFirstLaunch(window, *core::openPreferences()))
        window.resize(app::MainWindow::minimumFrame);

    app::LinkServer links;
    links.listen(socketPath);
    QObject::connect(
        &links, &app::LinkServer::activationRequested, &window, &app::MainWindow::activate);

    window.show();
    if (!link.isEmpty())
        window.activate(QUrl(link, QUrl::StrictMode));
    return QApplication::exec();
}
