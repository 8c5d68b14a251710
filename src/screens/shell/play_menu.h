#pragma once

#include "game/play_action.h"

#include <QObject>

class QWidget;

namespace game {
class GameSession;
}

namespace shell {

// What the menu bar shows of the puzzle on screen: a snapshot of its session.
struct PlayMenuState
{
    bool isPaused = false;
    bool isSolved = false;
    bool notesMode = false; // pencil input
    bool autoNotes = false;
    bool canUndo = false;
    bool canRedo = false;
    bool isPractice = false;

    static PlayMenuState of(const game::GameSession &session);
    bool operator==(const PlayMenuState &) const = default;
};

// What a play screen on show offers the menu bar. The play view implements it; the menu bar
// finds the visible one in its window. Two targets are the same when they play the same
// session in the same state.
class PlayMenuTarget
{
public:
    virtual ~PlayMenuTarget() = default;

    // The identity of the session played.
    virtual const game::GameSession *menuSession() const = 0;
    virtual PlayMenuState menuState() const = 0;
    virtual void perform(const game::PlayAction &action) = 0;
    virtual void setAutoNotes(bool on) = 0;
    // Asks before restarting.
    virtual void restart() = 0;
    virtual void newPuzzle() = 0;
    virtual void showSettings() = 0;
};

// What the root view offers the menu bar: its settings sheet.
class SettingsMenuTarget
{
public:
    virtual ~SettingsMenuTarget() = default;
    virtual void showSettings() = 0;
};

// The visible targets inside window (itself included); null when none is on show. When several
// play screens are visible, the last one found in child order counts.
PlayMenuTarget *visiblePlayMenuTarget(QWidget *window);
SettingsMenuTarget *visibleSettingsMenuTarget(QWidget *window);

// The process-wide request to bring the menu bar up to date: a play screen calls it whenever its
// menu state changes or it comes on or goes off screen. Main thread only.
class MenuSystem : public QObject
{
    Q_OBJECT
public:
    static MenuSystem &main();
    void setNeedsRevalidate() { Q_EMIT revalidateRequested(); }

Q_SIGNALS:
    void revalidateRequested();
};

} // namespace shell
