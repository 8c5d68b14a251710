#pragma once

#include "game/trophies.h"
#include "ui/kit/press_button.h"

#include <QDateTime>
#include <QList>
#include <QWidget>

#include <optional>

class QLabel;

namespace game {
class SudokuStore;
}

namespace ui {
class Sheet;
}

namespace me {

class SelectionSheet;

// "First grid, earned" or "First grid, locked".
QString trophyAccessibleName(const game::Trophy &trophy, bool earned);

// One trophy of the grid: its medal over its name (two lines reserved, so every tile is as tall),
// on a rounded surface. Pressing it runs the tile's action.
class TrophyTile : public ui::PressButton
{
    Q_OBJECT
public:
    // earned: when the trophy was earned; absent while locked.
    TrophyTile(
        const game::Trophy &trophy, std::optional<QDateTime> earned, QWidget *parent = nullptr);

    const game::Trophy &trophy() const { return m_trophy; }
    bool isEarned() const { return m_earned.has_value(); }
    void setEarned(std::optional<QDateTime> earned);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;

private:
    void paintTile(QPainter &painter, const QRectF &rect, const ui::Theme &theme) const;

    game::Trophy m_trophy;
    std::optional<QDateTime> m_earned;
};

// The trophies section: the heading with the count of earned trophies, and every trophy of the
// game as a tile in three columns. A tile selects its trophy and shows its detail sheet; the
// section follows the store's trophies.
class TrophyGrid : public QWidget
{
    Q_OBJECT
public:
    // store outlives the section.
    explicit TrophyGrid(game::SudokuStore &store, QWidget *parent = nullptr);

    // "7 of 24": the entries of the store's earned map (known trophies or not) of all trophies.
    QString countText() const;
    QList<TrophyTile *> tiles() const { return m_tiles; }

    // The trophy whose sheet is shown; setting one presents its sheet, clearing closes it.
    const std::optional<game::Trophy> &selectedTrophy() const { return m_selected; }
    void setSelectedTrophy(const std::optional<game::Trophy> &trophy);
    ui::Sheet *sheet() const;

Q_SIGNALS:
    void selectedTrophyChanged();

private:
    void refresh();

    game::SudokuStore &m_store;
    QLabel *m_count;
    QList<TrophyTile *> m_tiles;
    std::optional<game::Trophy> m_selected;
    SelectionSheet *m_sheet;
};

} // namespace me
