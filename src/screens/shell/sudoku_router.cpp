/*
 * Keeps the list of open play routes and loads one game at a time. open() raises the loading flag
 * and starts run(), a coroutine that lowers it on each way out while the router lives, then pushes
 * the game's id or reports the failure. Listeners follow the path through pathChanged().
 */
#include "screens/shell/sudoku_router.h"

#include "game/puzzle_factory.h"

#include <QPointer>

namespace shell {

void SudokuRouter::setPath(const QList<PlayRoute> &path)
{
    if (path == m_path)
        return;
    m_path = path;
    Q_EMIT pathChanged();
}

void SudokuRouter::open(Loader load)
{
    if (m_loading)
        return;
    setLoading(true);
    run(std::move(load));
}

QCoro::Task<> SudokuRouter::run(Loader loader)
{
    // The router may be destroyed while the loader is awaited; this pointer is then null and no
    // member is touched afterwards.
    QPointer self(this);
    try {
        const game::SavedGame game = co_await loader();
        if (!self)
            co_return;
        // Lowered before the push, so a listener of pathChanged() can already open another game.
        setLoading(false);
        push(game.id);
    } catch (const game::PuzzleUnavailable &) {
        if (self) {
            setLoading(false);
            reportFailure(game::PuzzleUnavailable::friendlyMessage());
        }
    } catch (...) {
        // Loaders are not meant to fail; one that does must not leave the screen loading.
        if (self)
            setLoading(false);
    }
}

void SudokuRouter::push(const QString &id)
{
    // With the path a, b, c, pushing b leaves a, b; pushing c leaves the path equal, so setPath()
    // does not notify.
    for (qsizetype i = 0; i < m_path.size(); ++i) {
        if (m_path[i].id == id) {
            setPath(m_path.mid(0, i + 1));
            return;
        }
    }
    m_path.append(PlayRoute { id });
    Q_EMIT pathChanged();
}

void SudokuRouter::removeLast()
{
    if (m_path.isEmpty())
        return;
    QList<PlayRoute> path = m_path;
    path.removeLast();
    setPath(path);
}

void SudokuRouter::replaceLast(const PlayRoute &route)
{
    if (m_path.isEmpty())
        m_path.append(route);
    else
        m_path.last() = route;
    Q_EMIT pathChanged();
}

void SudokuRouter::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    Q_EMIT isLoadingChanged(loading);
}

} // namespace shell
