#include "app/app_icon.h"
#include "app/first_launch.h"
#include "app/link_channel.h"
#include "app/main_window.h"
#include "app/quit_signals.h"
#include "app/sudoku_context.h"

#include "core/haptics.h"
#include "core/launch_options.h"
#include "core/preferences.h"
#include "core/profile_store.h"
#include "game/sudoku_preferences.h"
#include "game/sudoku_store.h"
#include "online/account.h"
#include "online/api_client.h"
#include "screens/shell/deep_link_router.h"
#include "screens/shell/sudoku_root_view.h"
#include "screens/shell/tavo_game.h"
#include "ui/fonts.h"
#include "ui/tavo_settings.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QUrl>

#include <cstdio>

namespace {

// The shared models, made in the order they depend on each other.
void makeSharedModels()
{
    ui::TavoSettings::shared();
    core::ProfileStore::shared();
    game::SudokuPreferences::shared();
    core::Haptics::shared();
    shell::DeepLinkRouter::shared();
    online::Account::shared();
    game::SudokuStore::shared(); // reads the game's files
}

// One line for the player on standard error.
void say(const QString &line)
{
    std::fputs((QStringLiteral("tavo: ") + line + u'\n').toLocal8Bit().constData(), stderr);
}

// A later launch only brings the running window forward (with its link): what it was told to
// start with does not reach that window.
void sayAlreadyRunning(const QStringList &givenKeys)
{
    QString line = QStringLiteral("Tavo is already running, so its window comes forward");
    if (!givenKeys.isEmpty())
        line += QStringLiteral("; the launch settings given here (%1) are not applied: quit Tavo "
                               "first to start it with them")
                    .arg(givenKeys.join(QStringLiteral(", ")));
    say(line);
}

// Tavo shows a window or nothing: without a graphical session Qt ends the program with advice
// about reinstalling it. Says what is missing instead; false when the program cannot start.
bool findsGraphicalSession()
{
    // A platform chosen by name (the offscreen one among them) is Qt's to open.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return true;
    say(QStringLiteral("Tavo needs a graphical session to show its window, and there is none "
                       "here (neither DISPLAY nor WAYLAND_DISPLAY is set)"));
    return false;
}

// A display that is named but cannot be opened ends the program in the platform's start-up:
// that ending is said plainly before Qt's own words.
QtMessageHandler qtMessages = nullptr;

void sayWhyThereIsNoWindow(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg)
        say(QStringLiteral("Tavo needs a graphical session to show its window, and could not "
                           "open the one it was given (Qt's lines around this one say more)"));
    qtMessages(type, context, text);
}

shell::GameList registeredGames()
{
    return { std::make_shared<shell::SudokuModule>(app::sudokuRootContext()) };
}

// With TAVO_TRACE_STARTUP set, says on stderr when the window's first frame has been drawn and,
// when the program was started with a link, when the play screen's first frame has (the
// start-up benchmark waits for these lines).
class FirstFrameTrace : public QObject
{
public:
    FirstFrameTrace(QWidget *window, bool awaitPlay)
        : QObject(window)
        , m_window(window)
        , m_awaitPlay(awaitPlay)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (event->type() != QEvent::Paint || !widget || widget->window() != m_window)
            return false;
        if (!m_framed) {
            m_framed = true;
            say("tavo: first frame\n");
        }
        if (m_awaitPlay && showsPlay(widget)) {
            m_awaitPlay = false;
            say("tavo: play frame\n");
        }
        if (!m_awaitPlay)
            qApp->removeEventFilter(this);
        return false;
    }

private:
    static bool showsPlay(const QWidget *widget)
    {
        for (; widget; widget = widget->parentWidget())
            if (widget->inherits("screens::play::PlayView"))
                return true;
        return false;
    }

    void say(const char *line)
    {
        // The frame reaches the screen once this paint's pass is over.
        QTimer::singleShot(0, this, [line] {
            std::fputs(line, stderr);
            std::fflush(stderr);
        });
    }

    QWidget *m_window;
    bool m_awaitPlay;
    bool m_framed = false;
};

} // namespace

int main(int argc, char **argv)
{
    if (!findsGraphicalSession())
        return 1;
    qtMessages = qInstallMessageHandler(sayWhyThereIsNoWindow);
    QApplication application(argc, argv);
    qInstallMessageHandler(qtMessages);
    QApplication::setApplicationName(QStringLiteral("Tavo"));
    QApplication::setOrganizationName(QStringLiteral("Tavo"));
    QApplication::setDesktopFileName(QStringLiteral("tavo"));

    // A program already running takes the link and comes forward; this launch ends there.
    const QString link = app::linkArgument(QApplication::arguments()).value_or(QString());
    const QString socketPath = app::linkSocketPath();
    if (app::forwardLink(socketPath, link, 1500)) {
        sayAlreadyRunning(core::LaunchOptions::current().givenKeys());
        return 0;
    }
    // Listen at once, so a launch made while this one starts up finds it rather than starting a
    // window of its own; what arrives before the window exists waits for it.
    app::LinkServer links;
    links.listen(socketPath);
    std::optional<QString> early;
    QObject::connect(&links, &app::LinkServer::activationRequested, &links,
        [&early](const QString &text) { early = text; });

    // A service address the player set that cannot be used gives way to the default service:
    // say so, or they would sign in to a service they did not mean.
    const auto options = core::LaunchOptions::current();
    if (const auto refusal = options.apiBaseRefusal())
        say(QStringLiteral("%1; the default service %2 is used instead")
                .arg(*refusal, online::APIClient::defaultBase().toString()));
    // A day that is no day would quietly leave the player on the real date.
    for (const QString &refusal : options.todayRefusals())
        say(refusal);

    ui::Fonts::registerAll();
    QApplication::setWindowIcon(app::appIcon());
    makeSharedModels();

    app::MainWindow window(new shell::TavoRoot(registeredGames()), ui::TavoSettings::shared());
    const auto preferences = core::openPreferences();
    if (!app::sizeWindowOnFirstLaunch(window, *preferences)
        && !app::restoreWindowFrame(window, *preferences))
        window.resize(app::MainWindow::minimumFrame);

    QObject::disconnect(&links, &app::LinkServer::activationRequested, &links, nullptr);
    QObject::connect(
        &links, &app::LinkServer::activationRequested, &window, &app::MainWindow::activate);

    // A logout or kill ends the loop below like a normal quit, so the window frame is kept.
    const app::QuitSignals quitSignals;
    if (qEnvironmentVariableIsSet("TAVO_TRACE_STARTUP"))
        new FirstFrameTrace(&window, !link.isEmpty());
    window.show();
    if (!link.isEmpty())
        window.activate(link);
    if (early)
        window.activate(*early);
    const int status = QApplication::exec();
    app::keepWindowFrame(window, *preferences);
    return status;
}
