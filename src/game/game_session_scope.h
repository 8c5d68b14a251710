#pragma once

#include "game/game_session.h"

// Inside the session's sources only: how an operation finds out which signals to emit.
namespace game {

// The observed values before an operation, compared with those after it to emit the signals of
// what really changed, once each.
struct GameSession::Observed
{
    SavedGame game;
    InputMode mode;
    Pulse pulse;
    Shake shake;
    std::vector<int> cellEntry;
    std::vector<int> cellPulse;
    std::vector<int> cellShake;
    int notQuite;
    std::optional<Hint> hint;
    bool paused;
    bool solved;
    bool clockRunning;
    bool canUndo;
    bool canRedo;
};

class GameSession::ChangeScope
{
public:
    explicit ChangeScope(GameSession &session)
        : m_session(session)
    {
        if (m_session.m_changeDepth++ == 0)
            m_before = m_session.observe();
    }
    ~ChangeScope()
    {
        if (--m_session.m_changeDepth == 0)
            m_session.announce(*m_before);
    }
    ChangeScope(const ChangeScope &) = delete;
    ChangeScope &operator=(const ChangeScope &) = delete;

private:
    GameSession &m_session;
    std::optional<Observed> m_before;
};

} // namespace game
