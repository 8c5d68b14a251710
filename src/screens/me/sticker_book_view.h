#pragma once

#include "core/sticker.h"
#include "screens/me/sticker_filter.h"
#include "ui/kit/press_button.h"

#include <QList>
#include <QWidget>

#include <optional>

class QGridLayout;

namespace core {
class ProfileStore;
}
namespace online {
class Account;
}
namespace ui {
class SegmentedControl;
class Sheet;
class ThemedLabel;
} // namespace ui

namespace me {

class ProgressBar;
class SelectionSheet;

// "3 of 32 collected".
QString collectedText(qint64 owned, qint64 total);
// "0/5 holo".
QString holoText(qint64 owned, qint64 total);
// The share of the catalogue owned: owned ÷ total, 0 when the total is below 1 (may exceed 1).
double collectedFraction(qint64 owned, qint64 total);
// The empty grid's line: every sticker collected (under "Locked"), else "None here yet.".
QString emptyGridText(StickerFilter filter);

// One sticker of the book's grid: its art (locked until owned) over its name or "?", two lines
// always reserved so every cell lines up, with the unseen dot while the sticker is new.
class StickerCell : public ui::PressButton
{
    Q_OBJECT
public:
    StickerCell(const core::Sticker &sticker, bool owned, bool unseen, QWidget *parent = nullptr);

    const core::Sticker &sticker() const { return m_sticker; }
    bool isOwned() const { return m_owned; }
    QString caption() const { return m_owned ? m_sticker.name : QStringLiteral("?"); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void paintCaption(QPainter &painter, const QRectF &rect, const ui::Theme &theme) const;

    core::Sticker m_sticker;
    bool m_owned;
    QWidget *m_art;
};

// The sticker book: how many stickers are collected, a filter over the catalogue, and a grid of
// every sticker the filter keeps, in catalogue order. A cell opens the sticker's detail sheet
// (with the equip actions). Leaving the page marks every sticker seen. Follows the profile store.
class StickerBookView : public QWidget
{
    Q_OBJECT
public:
    // profile and account outlive the page.
    StickerBookView(
        core::ProfileStore &profile, online::Account &account, QWidget *parent = nullptr);
    ~StickerBookView() override;

    StickerFilter filter() const { return m_filter; }
    void setFilter(StickerFilter filter);
    QList<core::Sticker> visibleStickers() const;

    // The sticker whose detail sheet is shown; setting one presents it, clearing closes it.
    const std::optional<core::Sticker> &selected() const { return m_selected; }
    void setSelected(const std::optional<core::Sticker> &sticker);
    ui::Sheet *sheet() const;

    QString collectedLine() const;
    QString holoLine() const;
    double fraction() const;
    QList<StickerCell *> cells() const { return m_cells; }
    // The empty state's text while no sticker passes the filter; empty otherwise.
    QString emptyLine() const;
    ui::SegmentedControl *filterControl() const { return m_filterControl; }
    ProgressBar *progressBar() const { return m_bar; }

Q_SIGNALS:
    void selectedChanged();

protected:
    void hideEvent(QHideEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildCollectionCard();
    QWidget *buildEmptyState();
    void refreshCounts();
    void rebuildGrid();
    void followProfile();

    core::ProfileStore &m_profile;
    online::Account &m_account;
    StickerFilter m_filter = StickerFilter::all;
    std::optional<core::Sticker> m_selected;
    SelectionSheet *m_sheet;
    ui::ThemedLabel *m_collected = nullptr;
    ui::ThemedLabel *m_holo = nullptr;
    ProgressBar *m_bar = nullptr;
    ui::SegmentedControl *m_filterControl = nullptr;
    QWidget *m_gridHost = nullptr;
    QWidget *m_emptyState = nullptr;
    QGridLayout *m_grid = nullptr;
    ui::ThemedLabel *m_empty = nullptr;
    QList<StickerCell *> m_cells;
    bool m_leaving = false;
    bool m_stale = false;
};

} // namespace me
