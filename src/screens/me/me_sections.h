#pragma once

#include "core/sticker.h"
#include "game/accomplishments.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QScrollArea>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;

namespace core {
class ProfileStore;
}

namespace game {
class SudokuStore;
}

namespace ui {
class PressButton;
class Sheet;
} // namespace ui

namespace me {

class AccomplishmentRow;
class SelectionSheet;

// The owned stickers newest first by the date each was granted; a sticker without a (valid)
// date counts as the oldest, and equal dates keep the given order.
QList<core::Sticker> newestFirst(
    const QList<core::Sticker> &owned, const QMap<QString, QDateTime> &dates);

// The accomplishments section: the heading counts the tiers reached of all, and a card lists
// every accomplishment with the player's progress. A row selects its accomplishment and shows
// its sheet. Follows the store's records.
class AccomplishmentsSection : public QWidget
{
    Q_OBJECT
public:
    // store outlives the section.
    explicit AccomplishmentsSection(game::SudokuStore &store, QWidget *parent = nullptr);

    // "7 of 30".
    QString countText() const;
    QList<AccomplishmentRow *> rows() const { return m_rows; }
    // The hairlines between rows.
    int ruleCount() const { return m_rules; }

    // The accomplishment whose sheet is shown; setting one presents its sheet, clearing closes it.
    const std::optional<game::Accomplishment> &selectedAccomplishment() const { return m_selected; }
    void setSelectedAccomplishment(const std::optional<game::Accomplishment> &accomplishment);
    ui::Sheet *sheet() const;

Q_SIGNALS:
    void selectedAccomplishmentChanged();

private:
    void refresh();

    game::SudokuStore &m_store;
    QLabel *m_count;
    QList<AccomplishmentRow *> m_rows;
    int m_rules = 0;
    std::optional<game::Accomplishment> m_selected;
    SelectionSheet *m_sheet;
};

// A horizontal strip that scrolls sideways with a sideways wheel or with Shift held, and leaves
// plain wheel turns to the page around it. No scroll bars are drawn.
//
// Its content is a row of equal tiles: the strip shows whole tiles and, where more lie beyond
// its trailing edge, half of the next one, never a sliver. It scrolls a whole tile at a time and
// comes to rest only where a tile begins, or at its end.
class SideScroller : public QScrollArea
{
    Q_OBJECT
public:
    // tile and spacing: the width of a tile and the room between two; padding: the room before
    // the first and after the last. All in points.
    SideScroller(int tile, int spacing, int padding, QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    // Narrows the viewport to whole tiles and half of the next.
    void fitViewport();
    // The resting place nearest value in direction (+1 on, −1 back, 0 either).
    int restingPlace(int value, int direction) const;
    void settle(int value);

    int m_tile;
    int m_spacing;
    int m_padding;
    int m_wheel = 0; // wheel turn not yet spent on a step, in eighths of a degree
    int m_rest = 0; // the last resting place
};

// The stickers section: the heading with the count of owned stickers as a link to the sticker
// book, and the owned stickers in a strip, newest first, each with a dot while unseen. A sticker
// reports itself through stickerSelected. Follows the profile store.
class StickersSection : public QWidget
{
    Q_OBJECT
public:
    // profile outlives the section; openBook runs when the link is followed.
    StickersSection(
        core::ProfileStore &profile, std::function<void()> openBook, QWidget *parent = nullptr);

    // "3 of 32": owned ids (known or not) of the catalogue.
    QString countText() const;
    ui::PressButton *bookLink() const { return m_link; }
    // The stickers of the strip, in order.
    QList<core::Sticker> stripStickers() const;
    // The strip's buttons, in order; each holds its sticker's view and maybe a dot.
    QList<ui::PressButton *> tiles() const { return m_tiles; }
    static bool hasDot(const ui::PressButton *tile);

Q_SIGNALS:
    void stickerSelected(const core::Sticker &sticker);

protected:
    bool event(QEvent *event) override;

private:
    void refreshLink();
    void rebuildStrip();

    core::ProfileStore &m_profile;
    std::function<void()> m_openBook;
    ui::PressButton *m_link;
    QHBoxLayout *m_strip;
    QList<ui::PressButton *> m_tiles;
};

} // namespace me
