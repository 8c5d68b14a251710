/*
 * Supplies the menu bar with a copied snapshot of a session's state and with the targets on show
 * in a window. A snapshot does not follow its session, so it must be taken again after a change.
 */
#include "screens/shell/play_menu.h"

#include "game/game_session.h"

#include <QWidget>

namespace shell {

PlayMenuState PlayMenuState::of(const game::GameSession &session)
{
    return {
        .isPaused = session.isPaused(),
        .isSolved = session.isSolved(),
        .notesMode = session.mode() == game::InputMode::pencil,
        .autoNotes = session.game().autoNotes,
        .canUndo = session.canUndo(),
        .canRedo = session.canRedo(),
        .isPractice = session.isPractice(),
    };
}

namespace {

// The targets are plain interfaces, not QObjects, so findChildren() cannot search for them; every
// widget below the window is listed and cast instead. The window itself is tried first, and any
// visible match among its descendants replaces it.
template <typename Target> Target *visibleTarget(QWidget *window)
{
    if (!window)
        return nullptr;
    Target *found = nullptr;
    if (auto *own = dynamic_cast<Target *>(window); own && window->isVisible())
        found = own;
    const auto children = window->findChildren<QWidget *>();
    for (QWidget *child : children) {
        if (auto *target = dynamic_cast<Target *>(child); target && child->isVisible())
            found = target;
    }
    return found;
}

} // namespace

PlayMenuTarget *visiblePlayMenuTarget(QWidget *window)
{
    return visibleTarget<PlayMenuTarget>(window);
}

SettingsMenuTarget *visibleSettingsMenuTarget(QWidget *window)
{
    return visibleTarget<SettingsMenuTarget>(window);
}

MenuSystem &MenuSystem::main()
{
    static MenuSystem system;
    return system;
}

} // namespace shell
