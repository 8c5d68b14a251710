#pragma once

#include "screens/shell/sudoku_root_view.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

namespace shell {

// A game the application hosts.
class TavoGame
{
public:
    virtual ~TavoGame() = default;

    // Stable identity of the game.
    virtual QString id() const = 0;
    virtual QString name() const = 0;
    // One line under the name.
    virtual QString summary() const = 0;
    // The named symbol of its icon.
    virtual QString symbol() const = 0;
    // A new root screen; the caller owns it.
    virtual QWidget *makeRootView() const = 0;
};

using GameList = QList<std::shared_ptr<const TavoGame>>;

// Sudoku: its root screen is the four-tab root view.
class SudokuModule : public TavoGame
{
public:
    explicit SudokuModule(RootContext context);

    QString id() const override { return QStringLiteral("sudoku"); }
    QString name() const override { return QStringLiteral("Sudoku"); }
    QString summary() const override
    {
        return QStringLiteral("Daily grids and unlimited practice, graded by real technique.");
    }
    QString symbol() const override { return QStringLiteral("square.grid.3x3"); }
    QWidget *makeRootView() const override;

private:
    RootContext m_context;
};

// What the window shows: the one game's root screen directly, or the library of games when
// there are none or several.
class TavoRoot : public QWidget
{
    Q_OBJECT
public:
    explicit TavoRoot(const GameList &games, QWidget *parent = nullptr);

    // The game's root screen when exactly one game is registered; else null.
    QWidget *gameRoot() const { return m_gameRoot; }

private:
    QWidget *m_gameRoot = nullptr;
};

} // namespace shell
