#pragma once

#include "screens/shell/play_menu.h"

#include <QKeySequence>
#include <QList>
#include <QString>

#include <optional>

namespace app {

enum class MenuCommand {
    settings,
    quit,
    pause,
    notesMode,
    autoNotes,
    hint,
    restart,
    undo,
    redo,
    newPuzzle,
    support,
};

// One entry of the menu bar; a separator has no command.
struct MenuItem
{
    QString menu; // "Tavo", "Game" or "Help"
    std::optional<MenuCommand> command;
    QString title;
    QKeySequence shortcut;
    bool enabled = true;
    bool checkable = false;
    bool checked = false;

    bool isSeparator() const { return !command.has_value(); }
    bool operator==(const MenuItem &) const = default;
};

// The menu bar, menus in order and items in order, for the play screen on show (absent: none),
// whether the root view offers its settings and whether a sheet, question or dialog covers the
// window (then the play commands and Settings are off; titles and check marks stay).
QList<MenuItem> menuModel(
    const std::optional<shell::PlayMenuState> &play, bool hasSettingsTarget, bool covered);

} // namespace app
