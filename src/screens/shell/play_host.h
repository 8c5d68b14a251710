#pragma once

#include "game/game_session.h"
#include "game/saved_game.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace game {
class SudokuPreferences;
class SudokuStore;
} // namespace game

namespace shell {

class SudokuRouter;

// What a play host needs from the rest of the program.
struct PlayHostContext
{
    // The saved game under an id; absent when the store holds none.
    std::function<std::optional<game::SavedGame>(const QString &id)> lookup;
    // Saves a game the session hands over (the store stamps and writes it).
    game::GameSession::Persist persist;
    // The router of the screen the host shows on; the play stack fills it in.
    SudokuRouter *router = nullptr;
    // The play screen for a session on that router (used only with one); the host owns both.
    std::function<QWidget *(game::GameSession &session, SudokuRouter &router)> makeView;
    // Shared play preferences; outlive every host.
    const game::SudokuPreferences *prefs = nullptr;

    // Games looked up in and saved to store, played with prefs (both outlive every host); no
    // play screen yet.
    static PlayHostContext over(game::SudokuStore &store, const game::SudokuPreferences &prefs);
};

// The page of one play route: looks the saved game up once, makes one session for it and shows
// the play screen over that session. A route whose id names no game gives an empty page.
class PlayHost : public QWidget
{
    Q_OBJECT
public:
    PlayHost(const QString &id, const PlayHostContext &context, QWidget *parent = nullptr);
    ~PlayHost() override;

    QString id() const { return m_id; }
    // The session of this host; null for an empty page.
    game::GameSession *session() const { return m_session.get(); }
    QWidget *playView() const { return m_view; }

protected:
    // The menu bar follows the play screen coming on and going off screen.
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QString m_id;
    std::unique_ptr<game::GameSession> m_session;
    QWidget *m_view = nullptr;
};

// The play screen's stand-in until the real one is wired: the puzzle's name on a plain page.
QWidget *placeholderPlayView(game::GameSession &session);

} // namespace shell
