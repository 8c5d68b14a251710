/*
 * Turns the state of the play screen into a flat list of menu entries. Nothing is kept between
 * calls: the same three inputs give the same list, whose order is the order on the bar. Three
 * small helpers fill in the entries, and two flags worked out at the top decide which play
 * commands are on.
 */
#include "app/menu_model.h"

namespace app {

namespace {

MenuItem item(const char *menu, MenuCommand command, const QString &title,
    const QKeySequence &shortcut, bool enabled)
{
    return { QString::fromLatin1(menu), command, title, shortcut, enabled, false, false };
}

MenuItem toggle(const char *menu, MenuCommand command, const QString &title,
    const QKeySequence &shortcut, bool enabled, bool checked)
{
    return { QString::fromLatin1(menu), command, title, shortcut, enabled, true, checked };
}

// The missing command is what makes isSeparator() true.
MenuItem separator(const char *menu)
{
    return { QString::fromLatin1(menu), std::nullopt, QString(), QKeySequence(), true, false,
        false };
}

} // namespace

QList<MenuItem> menuModel(
    const std::optional<shell::PlayMenuState> &play, bool hasSettingsTarget, bool covered)
{
    // What covers the window takes the keys; the game behind it takes no command.
    const bool has = play.has_value() && !covered;
    // With no play screen a default state stands in, so titles and check marks still have
    // something to read, while the flags keep the play commands off.
    const shell::PlayMenuState state = play.value_or(shell::PlayMenuState {});
    // Two levels of availability. On a paused, unsolved game has is true and live false: Resume,
    // Notes Mode and Restart stay on, while Auto Notes, Hint, Undo and Redo go off. Once solved,
    // Pause and Restart go off too, but New Puzzle stays on for a practice game.
    const bool live = has && !state.isPaused && !state.isSolved;
    return {
        item("Tavo", MenuCommand::settings, QStringLiteral("Settings…"),
            QKeySequence(Qt::CTRL | Qt::Key_Comma), !covered && (has || hasSettingsTarget)),
        separator("Tavo"),
        item("Tavo", MenuCommand::quit, QStringLiteral("Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q),
            true),

        item("Game", MenuCommand::pause,
            state.isPaused ? QStringLiteral("Resume") : QStringLiteral("Pause"),
            QKeySequence(Qt::Key_Space), has && !state.isSolved),
        separator("Game"),
        toggle("Game", MenuCommand::notesMode, QStringLiteral("Notes Mode"),
            QKeySequence(Qt::Key_N), has, state.notesMode),
        toggle("Game", MenuCommand::autoNotes, QStringLiteral("Auto Notes"), QKeySequence(), live,
            state.autoNotes),
        item("Game", MenuCommand::hint, QStringLiteral("Hint"), QKeySequence(Qt::Key_H), live),
        separator("Game"),
        item("Game", MenuCommand::restart, QStringLiteral("Restart…"), QKeySequence(),
            has && !state.isSolved),
        // The undo group sits just before the Game menu's last item.
        separator("Game"),
        item("Game", MenuCommand::undo, QStringLiteral("Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z),
            live && state.canUndo),
        item("Game", MenuCommand::redo, QStringLiteral("Redo"),
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), live && state.canRedo),
        separator("Game"),
        item("Game", MenuCommand::newPuzzle, QStringLiteral("New Puzzle"),
            QKeySequence(Qt::CTRL | Qt::Key_N), has && state.isPractice),

        item("Help", MenuCommand::support, QStringLiteral("Tavo Support"), QKeySequence(), true),
    };
}

} // namespace app
