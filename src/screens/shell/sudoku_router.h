#pragma once

#include "game/saved_game.h"

#include <QHashFunctions>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <functional>

namespace shell {

// A play screen on a navigation stack: names a saved game by its id.
struct PlayRoute
{
    QString id;
    bool operator==(const PlayRoute &) const = default;
};

inline size_t qHash(const PlayRoute &route, size_t seed = 0)
{
    return ::qHash(route.id, seed);
}

// The navigation model of a screen that opens play screens: the routes above the screen, bottom
// first, and one loading flag so that a slow loader runs at most once at a time. Only a real
// change notifies, except replaceLast(), which always does. Main thread only.
class SudokuRouter : public QObject
{
    Q_OBJECT
public:
    // Prepares a game (generating its puzzle may take a while).
    using Loader = std::function<QCoro::Task<game::SavedGame>()>;

    using QObject::QObject;

    const QList<PlayRoute> &path() const { return m_path; }
    void setPath(const QList<PlayRoute> &path);
    bool isLoading() const { return m_loading; }

    // Runs load and pushes its game; dropped while another load runs. A loader that throws
    // pushes nothing; one that throws game::PuzzleUnavailable reports its sentence.
    void open(Loader load);
    // Tells whatever shows this router's screens that a game asked for could not be made.
    void reportFailure(const QString &message) { Q_EMIT failed(message); }
    // Shows the game with that id: cuts the path back to its first route with that id, or
    // appends one.
    void push(const QString &id);
    void push(const game::SavedGame &game) { push(game.id); }
    // Swaps the top route (or makes the only one); always notifies.
    void replaceLast(const PlayRoute &route);
    // Leaves the top route, back to the one below or the screen itself.
    void removeLast();

Q_SIGNALS:
    void pathChanged();
    void isLoadingChanged(bool loading);
    // A sentence for the player on a game that could not be made.
    void failed(const QString &message);

private:
    QCoro::Task<> run(Loader loader);
    void setLoading(bool loading);

    QList<PlayRoute> m_path;
    bool m_loading = false;
};

} // namespace shell

Q_DECLARE_METATYPE(shell::PlayRoute)
