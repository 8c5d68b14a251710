/*
 * Builds two sections: accomplishments with the tiers reached, and owned stickers in a sideways
 * strip. Both read their store again when it signals a change, but AccomplishmentsSection keeps
 * its rows and gives them new values, while StickersSection deletes its tiles and makes new ones.
 * SideScroller holds the strip and corrects its scroll position so that it rests at a tile's start
 * or at an end. A tapped accomplishment opens its detail sheet from here; a tapped sticker or the
 * link to the book is passed on to the owner.
 */
#include "screens/me/me_sections.h"

#include "core/profile_store.h"
#include "game/sudoku_store.h"
#include "screens/me/accomplishment_detail_sheet.h"
#include "screens/me/accomplishment_progress.h"
#include "screens/me/accomplishment_row.h"
#include "screens/me/list_rule.h"
#include "screens/me/me_texts.h"
#include "screens/me/selection_sheet.h"
#include "screens/me/themed_part.h"
#include "screens/me/unseen_dot.h"
#include "ui/controls.h"
#include "ui/kit/press_button.h"
#include "ui/kit/themed_label.h"
#include "ui/sticker_view.h"
#include "ui/symbols.h"
#include "ui/theme_scope.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace me {

namespace {

constexpr double stickerSize = 58;
constexpr int stripPadding = 4; // before the strip's first sticker and after its last

QFont linkFont(const ui::Theme &theme)
{
    return theme.uiFont(13, QFont::DemiBold);
}

// The heading row: the section's label, and whatever trails it at the other edge.
QHBoxLayout *headingRow(const QString &title, QWidget *trailing)
{
    auto *row = new QHBoxLayout;
    // The stretch gives the label all the spare width, which pushes the trailing widget to the far
    // edge.
    row->addWidget(new ui::SectionLabel(title), 1);
    row->addWidget(trailing);
    return row;
}

} // namespace

// A sticker with no entry in dates, or an invalid one, gets the lowest stamp and so goes last. The
// sort is stable, so stickers with equal stamps keep their order in owned.
QList<core::Sticker> newestFirst(
    const QList<core::Sticker> &owned, const QMap<QString, QDateTime> &dates)
{
    const auto stamp = [&dates](const core::Sticker &sticker) {
        const QDateTime date = dates.value(sticker.id);
        return date.isValid() ? date.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
    };
    QList<core::Sticker> sorted = owned;
    std::stable_sort(sorted.begin(), sorted.end(),
        [&stamp](const core::Sticker &a, const core::Sticker &b) { return stamp(a) > stamp(b); });
    return sorted;
}

// The store is kept by reference and read on each refresh, so it must outlive the section. The
// rows are made once and stay; only their values change.
AccomplishmentsSection::AccomplishmentsSection(game::SudokuStore &store, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_sheet(new SelectionSheet(this))
{
    setObjectName(QStringLiteral("me.accomplishments"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_count = new ui::ThemedLabel(
        QString(), ui::TextStyle::clock(13, QFont::Medium, &ui::Palette::inkSoft));
    column->addLayout(headingRow(QStringLiteral("Accomplishments"), m_count));

    auto *card = new ui::Card(14);
    card->contentLayout()->setSpacing(4);
    const QList<game::Accomplishment> &all = game::Accomplishments::all();
    for (const game::Accomplishment &accomplishment : all) {
        // The values come with the first refresh, below.
        auto *row = new AccomplishmentRow(accomplishment, std::nullopt,
            [this, accomplishment] { setSelectedAccomplishment(accomplishment); });
        card->contentLayout()->addWidget(row);
        m_rows.append(row);
        // Rules go between rows, so the last row gets none.
        if (accomplishment.id != all.last().id) {
            card->contentLayout()->addWidget(new ListRule(58));
            ++m_rules;
        }
    }
    column->addWidget(card);

    connect(&store, &game::SudokuStore::recordsChanged, this, &AccomplishmentsSection::refresh);
    // Forgetting the selection here lets the same row open its sheet again; otherwise
    // setSelectedAccomplishment would find it already selected and return.
    connect(m_sheet, &SelectionSheet::dismissed, this, [this] {
        m_selected.reset();
        Q_EMIT selectedAccomplishmentChanged();
    });
    refresh();
}

QString AccomplishmentsSection::countText() const
{
    return countOfText(reachedTiers(m_store.summary()), totalTiers());
}

// Takes one summary for all rows, so the rows and the count above them describe the same moment.
// The count is the sum of the tiers the rows' values reach.
void AccomplishmentsSection::refresh()
{
    const game::SolveSummary summary = m_store.summary();
    int reached = 0;
    for (AccomplishmentRow *row : std::as_const(m_rows)) {
        const std::optional<int> value
            = game::Accomplishments::value(row->accomplishment(), summary);
        row->setValue(value);
        reached += row->accomplishment().tier(value);
    }
    m_count->setText(countOfText(reached, totalTiers()));
}

void AccomplishmentsSection::setSelectedAccomplishment(
    const std::optional<game::Accomplishment> &accomplishment)
{
    if (accomplishment == m_selected) // the same id, or none
        return;
    // Stored before the sheet is shown or closed, so that code run from there already sees the new
    // selection.
    m_selected = accomplishment;
    if (accomplishment) {
        m_sheet->show([this, &accomplishment] {
            return presentAccomplishmentDetail(this, m_store, *accomplishment);
        });
    } else {
        m_sheet->close();
    }
    Q_EMIT selectedAccomplishmentChanged();
}

ui::Sheet *AccomplishmentsSection::sheet() const
{
    return m_sheet->sheet();
}

SideScroller::SideScroller(int tile, int spacing, int padding, QWidget *parent)
    : QScrollArea(parent)
    , m_tile(tile)
    , m_spacing(spacing)
    , m_padding(padding)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // The hidden bars still hold the range and value; the horizontal one is the scroll position
    // that settle and wheelEvent work on.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    // Whatever moves the strip (keys bringing a tile into view, a new range) ends on a tile.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &SideScroller::settle);
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this,
        [this] { settle(horizontalScrollBar()->value()); });
}

// QScrollArea filters the events of the widget it holds, which is how the strip's layout requests
// get here. They matter because added or removed tiles change the content's width without resizing
// the scroller, so resizeEvent would not run.
bool SideScroller::eventFilter(QObject *watched, QEvent *event)
{
    const bool handled = QScrollArea::eventFilter(watched, event);
    // A new row of tiles has its width by now: a widget's layout sees the event before filters.
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        fitViewport();
    return handled;
}

void SideScroller::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    fitViewport();
}

// Narrows the viewport so that its right edge cuts a tile in half, a sign that more follows. With
// tile 58, spacing 16, padding 4 and width 340, the pitch is 74 and (340 - 4 - 29) / 74 gives 4
// whole tiles, so the margin is 340 - (4 + 296 + 29) = 11. Content that fits, or a width without
// room for one whole tile and a half, gets no margin.
void SideScroller::fitViewport()
{
    const int content = widget() ? widget()->minimumSizeHint().width() : 0;
    const int pitch = m_tile + m_spacing;
    const int whole = (width() - m_padding - m_tile / 2) / pitch;
    int margin = 0;
    if (content > width() && whole > 0)
        margin = width() - (m_padding + whole * pitch + m_tile / 2);
    // Setting margins lays the viewport out again, so it is done only when the margin differs. The
    // margin comes from the scroller's own width, which it does not alter, so the result is
    // stable.
    if (viewportMargins().right() != margin)
        setViewportMargins(0, 0, margin, 0);
}

// Resting places are the multiples of the pitch and the end of the range, even when the end is no
// multiple. With pitch 74 and end 250, a value of 100 goes to 74 for direction -1, to 148 for 1,
// and for 0 to the nearer one, 74. From 230 the next place forward is 250, not 296.
int SideScroller::restingPlace(int value, int direction) const
{
    const int end = horizontalScrollBar()->maximum();
    const int pitch = m_tile + m_spacing;
    // Also brings back a value left outside the range after the range shrank.
    if (value <= 0 || value >= end)
        return std::clamp(value, 0, end);
    const int before = value / pitch * pitch;
    if (before == value)
        return value;
    const int after = std::min(before + pitch, end);
    if (direction == 0)
        return value - before <= after - value ? before : after;
    return direction < 0 ? before : after;
}

void SideScroller::settle(int value)
{
    // The direction is taken from the last resting place, so a small move forward goes on to the
    // next tile rather than falling back. When only the range changed, the value equals m_rest and
    // the nearer place wins.
    const int rest = restingPlace(value, value > m_rest ? 1 : value < m_rest ? -1 : 0);
    m_rest = rest;
    // setValue emits valueChanged and so calls settle again, but a resting place maps to itself,
    // so the second call changes nothing.
    if (rest != value)
        horizontalScrollBar()->setValue(rest);
}

void SideScroller::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    const bool sideways = std::abs(delta.x()) > std::abs(delta.y());
    const bool shifted = event->modifiers() & Qt::ShiftModifier;
    if (!sideways && !shifted) {
        event->ignore(); // the page scrolls
        return;
    }
    // A notch (or a touchpad's worth of one) steps a tile on or back.
    m_wheel += sideways ? delta.x() : delta.y();
    QScrollBar *bar = horizontalScrollBar();
    // What is short of 120, one notch, stays in m_wheel for the next event: three deltas of 50
    // make one step and leave 30. A large delta takes several steps.
    for (; std::abs(m_wheel) >= 120; m_wheel -= m_wheel > 0 ? 120 : -120) {
        // The value is moved by one first because a resting place would return itself: from 74
        // with pitch 74, 73 goes back to 0 and 75 goes on to 148. A positive delta moves towards
        // the start.
        const int value = bar->value();
        bar->setValue(m_wheel > 0 ? restingPlace(value - 1, -1) : restingPlace(value + 1, 1));
    }
    event->accept();
}

StickersSection::StickersSection(
    core::ProfileStore &profile, std::function<void()> openBook, QWidget *parent)
    : QWidget(parent)
    , m_profile(profile)
    , m_openBook(std::move(openBook))
    , m_link(new ui::PressButton(ui::PressStyle::press(0.95)))
{
    setObjectName(QStringLiteral("me.stickers"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    m_link->setObjectName(QStringLiteral("me.stickers.book"));
    // Painted from the right edge inwards: 11 points of chevron, a gap of 4, then the text. The
    // count is read at each paint, so update() is enough to show a new one, while refreshLink sees
    // to the room it needs.
    m_link->setPainter([this](QPainter &painter, const QRectF &rect, const ui::Theme &theme) {
        const QFont font = linkFont(theme);
        const QString text = countText();
        const double textWidth = QFontMetricsF(font).horizontalAdvance(text);
        painter.setFont(font);
        painter.setPen(theme.palette.accent);
        painter.drawText(
            QRectF(rect.right() - textWidth - 4 - 11, rect.top(), textWidth, rect.height()),
            Qt::AlignLeft | Qt::AlignVCenter, text);
        ui::Symbols::paint(painter, QRectF(rect.right() - 11, rect.center().y() - 5.5, 11, 11),
            u"chevron.right", theme.palette.accent, 11);
    });
    connect(m_link, &QAbstractButton::clicked, this, [this] {
        if (m_openBook)
            m_openBook();
    });
    column->addLayout(headingRow(QStringLiteral("Stickers"), m_link));

    auto *strip = new QWidget;
    strip->setAttribute(Qt::WA_TranslucentBackground);
    m_strip = new QHBoxLayout(strip);
    m_strip->setContentsMargins(stripPadding, 10, stripPadding, 10);
    m_strip->setSpacing(16);
    auto *scroller = new SideScroller(int(stickerSize), m_strip->spacing(), stripPadding);
    scroller->setWidget(strip);
    // Comes after setWidget, which turns the widget's background filling on.
    strip->setAutoFillBackground(false);
    // The tile's height plus the strip's margins of 10 above and below.
    scroller->setFixedHeight(int(stickerSize) + 20);
    column->addWidget(scroller);

    connect(&profile, &core::ProfileStore::stickersChanged, this, &StickersSection::rebuildStrip);
    connect(&profile, &core::ProfileStore::unseenChanged, this, &StickersSection::rebuildStrip);
    rebuildStrip();
}

QString StickersSection::countText() const
{
    return countOfText(m_profile.stickers().size(), core::StickerCatalog::all().size());
}

QList<core::Sticker> StickersSection::stripStickers() const
{
    return newestFirst(m_profile.unlockedStickers(), m_profile.stickers());
}

bool StickersSection::hasDot(const ui::PressButton *tile)
{
    return UnseenDot::isOn(tile);
}

// The width follows the count's text, so it is measured again when the stickers or the font
// change. It is the text, the gap of 4, the chevron's 11 and 4 to spare.
void StickersSection::refreshLink()
{
    const QFont font = linkFont(ui::themeOf(this));
    m_link->setAccessibleName(QStringLiteral("Stickers, ") + countText());
    m_link->setPreferredSize(
        QSize(int(std::ceil(QFontMetricsF(font).horizontalAdvance(countText()) + 4 + 11 + 4)),
            int(std::ceil(QFontMetricsF(font).height() + 8))));
    m_link->update();
}

bool StickersSection::event(QEvent *event)
{
    if (changesMeasure(event))
        refreshLink();
    return QWidget::event(event);
}

// Runs for changes to the owned and to the unseen stickers, since the dots are made along with the
// tiles. The link is refreshed first because its count comes from the same store.
void StickersSection::rebuildStrip()
{
    refreshLink();
    qDeleteAll(m_tiles);
    m_tiles.clear();
    // A deleted tile takes its own layout item with it, but the stretch remains. Left in place, it
    // would stand before the new tiles and push them to the right.
    while (QLayoutItem *item = m_strip->takeAt(0))
        delete item;
    for (const core::Sticker &sticker : stripStickers()) {
        auto *tile = new ui::PressButton(ui::PressStyle::press(0.94));
        tile->setObjectName(QStringLiteral("sticker.") + sticker.id);
        tile->setPreferredSize(QSize(int(stickerSize), int(stickerSize)));
        tile->setFixedSize(int(stickerSize), int(stickerSize));
        auto *view = new ui::StickerView(sticker, stickerSize, false, true, tile);
        // The view covers the whole tile, so without this it would take the presses meant for the
        // button.
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
        view->setGeometry(0, 0, int(stickerSize), int(stickerSize));
        tile->setAccessibleName(view->accessibleName());
        if (m_profile.unseen().contains(sticker.id)) {
            auto *dot = new UnseenDot(tile);
            dot->move(int(stickerSize - UnseenDot::size), 0);
            dot->raise();
            // The dot is only visible, so the description tells assistive technology the same.
            tile->setAccessibleDescription(QStringLiteral("New"));
        }
        connect(tile, &QAbstractButton::clicked, this, [this, sticker] {
            core::Haptics::shared().play(core::Haptics::Event::tick);
            Q_EMIT stickerSelected(sticker);
        });
        m_strip->addWidget(tile);
        m_tiles.append(tile);
    }
    // Takes up the spare width, so that a few tiles stay together at the start of the strip.
    m_strip->addStretch(1);
}

} // namespace me
