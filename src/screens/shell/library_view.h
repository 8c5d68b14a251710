#pragma once

#include "screens/shell/tavo_game.h"

#include <QWidget>

class QStackedWidget;

namespace shell {

// The list of hosted games under the title "Tavo"; choosing one covers the library with that
// game's root screen.
class LibraryView : public QWidget
{
    Q_OBJECT
public:
    explicit LibraryView(GameList games, QWidget *parent = nullptr);

    int rowCount() const { return int(m_games.size()); }
    // Covers the library with the root screen of the game with that id; an id that names no
    // game gives an empty cover.
    void open(const QString &id);
    // The id of the covering game; empty while the list shows.
    QString openId() const { return m_openId; }
    QWidget *cover() const { return m_cover; }

private:
    QWidget *makeRow(const TavoGame &game);

    GameList m_games;
    QStackedWidget *m_stack;
    QWidget *m_cover = nullptr;
    QString m_openId;
};

} // namespace shell
