/*
 * Builds the page for one game id: the context's lookup gives the game, a session takes it over,
 * and a view is made on that session. Changes go back through the context's persist function.
 * Without a game or preferences the constructor stops early, leaving session and view null, so
 * callers must check both.
 */
#include "screens/shell/play_host.h"

#include "screens/shell/placeholder_page.h"
#include "screens/shell/play_menu.h"

#include "core/haptics.h"
#include "game/sudoku_store.h"

#include <QVBoxLayout>

namespace shell {

PlayHostContext PlayHostContext::over(
    game::SudokuStore &store, const game::SudokuPreferences &prefs)
{
    PlayHostContext context;
    context.lookup = [&store](const QString &id) -> std::optional<game::SavedGame> {
        const auto found = store.games().constFind(id);
        if (found == store.games().constEnd())
            return std::nullopt;
        // Returned as a copy, so the session never works on the store's own entry.
        return *found;
    };
    context.persist = [&store](const game::SavedGame &game) { store.save(game); };
    context.prefs = &prefs;
    return context;
}

PlayHost::PlayHost(const QString &id, const PlayHostContext &context, QWidget *parent)
    : QWidget(parent)
    , m_id(id)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    std::optional<game::SavedGame> game = context.lookup ? context.lookup(id) : std::nullopt;
    if (!game || !context.prefs)
        return;
    m_session = std::make_unique<game::GameSession>(
        std::move(*game), *context.prefs,
        [](game::HapticEvent event) { core::Haptics::shared().play(event); }, context.persist);
    // A custom view needs both the factory and a router. A context fresh from over() has neither
    // and gets the placeholder.
    m_view = context.makeView && context.router ? context.makeView(*m_session, *context.router)
                                                : placeholderPlayView(*m_session);
    layout->addWidget(m_view);
}

// Left to QWidget's destructor, the view would be deleted only after m_session, since members are
// destroyed before the base class.
PlayHost::~PlayHost()
{
    // The view watches the session: it goes first.
    delete m_view;
}

void PlayHost::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    MenuSystem::main().setNeedsRevalidate();
}

void PlayHost::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    MenuSystem::main().setNeedsRevalidate();
}

QWidget *placeholderPlayView(game::GameSession &session)
{
    return new PlaceholderPage(QStringLiteral("Sudoku"), session.game().id);
}

} // namespace shell
