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
class SideScroller : public QScrollArea
{
    Q_OBJECT
public:
    explicit SideScroller(QWidget *parent = nullptr);

protected:
    void wheelEvent(QWheelEvent *event) override;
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
