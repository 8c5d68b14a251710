/*
 * Builds the sticker page from a counts card, a filter, a grid and an empty state, and keeps them
 * in step with the profile store. A change of stickers refreshes the counts at once, and any store
 * change reaches the grid through followProfile(), which rebuilds it while the page is visible or
 * else marks it stale for showEvent(). A rebuild discards all cells and makes new ones from the
 * current filter, so no cell is ever updated in place. Hiding or destroying the page marks the
 * stickers seen, with guards that keep the resulting signals from rebuilding a page on its way
 * out.
 */
#include "screens/me/sticker_book_view.h"

#include "core/haptics.h"
#include "core/profile_store.h"
#include "screens/me/progress_bar.h"
#include "screens/me/selection_sheet.h"
#include "screens/me/sticker_detail_sheet.h"
#include "screens/me/themed_part.h"
#include "screens/me/two_line_caption.h"
#include "screens/me/unseen_dot.h"
#include "screens/today/themed_scroll_page.h"
#include "ui/controls.h"
#include "ui/kit/scroll_indicator.h"
#include "ui/kit/segmented_control.h"
#include "ui/kit/themed_label.h"
#include "ui/sticker_view.h"
#include "ui/symbols.h"
#include "ui/theme_scope.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace me {

namespace {

using ui::TextStyle;

constexpr int artSize = 64;
constexpr int artTop = 2; // room for the dot, which sits 2 points above the art
constexpr int captionGap = 6;

QFont captionFont(const ui::Theme &theme)
{
    return theme.uiFont(11, QFont::Medium);
}

// Two lines are measured whatever the caption's length. The result is rounded up so the second
// line is not cut: a line spacing of 13.2 gives 26.4, hence 27.
double captionHeight(const ui::Theme &theme)
{
    return std::ceil(QFontMetricsF(captionFont(theme)).lineSpacing() * 2);
}

// The sparkles over the empty grid's line.
class EmptyMark : public QWidget
{
public:
    EmptyMark()
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setFixedSize(34, 34);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        ui::Symbols::paint(
            painter, QRectF(rect()), u"sparkles", ui::themeOf(this).palette.inkFaint, 26);
    }
};

} // namespace

QString collectedText(qint64 owned, qint64 total)
{
    return QString::number(owned) + QStringLiteral(" of ") + QString::number(total)
        + QStringLiteral(" collected");
}

QString holoText(qint64 owned, qint64 total)
{
    return QString::number(owned) + QStringLiteral("/") + QString::number(total)
        + QStringLiteral(" holo");
}

double collectedFraction(qint64 owned, qint64 total)
{
    // Both counts are converted before dividing, since a whole-number division would give 0 for 8
    // of 32 instead of 0.25.
    return total < 1 ? 0.0 : double(owned) / double(total);
}

QString emptyGridText(StickerFilter filter)
{
    return filter == StickerFilter::locked ? QStringLiteral("You’ve collected every sticker!")
                                           : QStringLiteral("None here yet.");
}

StickerCell::StickerCell(const core::Sticker &sticker, bool owned, bool unseen, QWidget *parent)
    : ui::PressButton(ui::PressStyle::press(0.94), parent)
    , m_sticker(sticker)
    , m_owned(owned)
{
    setObjectName(QStringLiteral("sticker.") + sticker.id);
    auto *art = new ui::StickerView(sticker, artSize, !owned, true, this);
    // Lets presses on the art fall through to the button, which would otherwise miss clicks over
    // most of its upper part.
    art->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_art = art;
    setAccessibleName(art->accessibleName());
    if (unseen) {
        // Not kept in a member: the cell owns the dot as its child, and resizeEvent() looks it up
        // by type, finding none on a cell that is not new.
        new UnseenDot(this);
        setAccessibleDescription(QStringLiteral("New"));
    }
    setPainter([this](QPainter &painter, const QRectF &rect, const ui::Theme &theme) {
        paintCaption(painter, rect, theme);
    });
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// The height stacks the parts from the top: with a caption 27 high it is 2 + 64 + 6 + 27 = 99. The
// caption's height is already a whole number, so the conversion to int drops nothing.
QSize StickerCell::sizeHint() const
{
    return QSize(
        artSize + 12, int(artTop + artSize + captionGap + captionHeight(ui::themeOf(this))));
}

QSize StickerCell::minimumSizeHint() const
{
    return QSize(artSize, sizeHint().height());
}

bool StickerCell::event(QEvent *event)
{
    // The height depends on the theme's font, so the layout must ask for the size hint again when
    // the measure changes.
    if (changesMeasure(event))
        updateGeometry();
    return ui::PressButton::event(event);
}

void StickerCell::resizeEvent(QResizeEvent *event)
{
    ui::PressButton::resizeEvent(event);
    // Centres the art in whatever width the column gives: a cell 80 wide puts it at 8.
    const int left = (width() - artSize) / 2;
    m_art->setGeometry(left, artTop, artSize, artSize);
    if (auto *dot = findChild<UnseenDot *>()) {
        // The dot's right edge lands 2 points past the art's right edge, and its top at 0 is 2
        // above the art, inside the room artTop keeps. Placing it outside the cell would clip it.
        dot->move(left + artSize - UnseenDot::size + 2, 0);
        dot->raise();
    }
}

void StickerCell::paintCaption(QPainter &painter, const QRectF &rect, const ui::Theme &theme) const
{
    painter.setPen(m_owned ? theme.palette.ink : theme.palette.inkFaint);
    // The text area starts 72 points down (2 + 64 + 6), the same sum as in sizeHint(); the two
    // must change together or the caption leaves the cell.
    paintTwoLineCaption(painter,
        QRectF(rect.left(), rect.top() + artTop + artSize + captionGap, rect.width(),
            captionHeight(theme)),
        caption(), captionFont(theme));
}

StickerBookView::StickerBookView(
    core::ProfileStore &profile, online::Account &account, QWidget *parent)
    : QWidget(parent)
    , m_profile(profile)
    , m_account(account)
    , m_sheet(new SelectionSheet(this))
{
    setObjectName(QStringLiteral("stickerBook"));
    auto *title = new ui::ThemedTitle(QStringLiteral("Stickers"), 28);
    QWidget *collection = buildCollectionCard();

    QStringList labels;
    for (const StickerFilter filter : allStickerFilters())
        labels.append(rawValue(filter));
    // The labels follow the order of allStickerFilters(), so a segment's index is also the
    // filter's index there. setFilter() relies on the same order in the other direction.
    m_filterControl = new ui::SegmentedControl(labels);
    m_filterControl->setObjectName(QStringLiteral("stickerBook.filter"));
    m_filterControl->setAccessibleName(QStringLiteral("Filter"));
    connect(m_filterControl, &ui::SegmentedControl::currentIndexChanged, this,
        [this](int index) { setFilter(allStickerFilters().value(index)); });

    m_gridHost = new QWidget;
    m_gridHost->setAttribute(Qt::WA_TranslucentBackground);
    m_grid = new QGridLayout(m_gridHost);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(12);
    m_grid->setVerticalSpacing(18);
    // The four columns share the width equally even when a filter leaves fewer than four cells, so
    // cells keep their width and place from one filter to another.
    for (int c = 0; c < 4; ++c)
        m_grid->setColumnStretch(c, 1);

    today::ColumnPage page;
    page.spacing = 18;
    page.margins = QMargins(20, 20, 20, 20);
    page.stretch = 1;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The grid and the empty state are both in the column for good; rebuildGrid() shows one and
    // hides the other.
    QWidget *scrolling = today::themedColumnPage(
        { title, collection, m_filterControl, m_gridHost, buildEmptyState() }, page);
    new ui::ScrollIndicator(scrolling->findChild<QScrollArea *>());
    layout->addWidget(scrolling);

    // The counts are refreshed even on a hidden page, as that only sets texts and the bar; the
    // costlier grid may wait.
    connect(&profile, &core::ProfileStore::stickersChanged, this, [this] {
        refreshCounts();
        followProfile();
    });
    connect(&profile, &core::ProfileStore::unseenChanged, this, &StickerBookView::followProfile);
    connect(m_sheet, &SelectionSheet::dismissed, this, [this] {
        m_selected.reset();
        Q_EMIT selectedChanged();
    });
    // The first fill calls rebuildGrid() directly, because followProfile() would merely mark the
    // grid stale on a page that is not visible yet.
    refreshCounts();
    rebuildGrid();
}

StickerBookView::~StickerBookView()
{
    // Popped off the stack while hidden, or closed with the window: the visit still ends here.
    disconnect(&m_profile, nullptr, this, nullptr);
    // The store is disconnected before this call, so a signal raised by it cannot start a rebuild
    // in a page being destroyed.
    m_profile.markSeen();
}

QWidget *StickerBookView::buildCollectionCard()
{
    auto *card = new ui::Card(16);
    card->contentLayout()->setSpacing(10);
    auto *row = new QHBoxLayout;
    m_collected = new ui::ThemedLabel(QString(), TextStyle::ui(16, QFont::DemiBold));
    m_holo = new ui::ThemedLabel(
        QString(), TextStyle::clock(13, QFont::Medium, &ui::Palette::inkSoft));
    row->addWidget(m_collected, 0, Qt::AlignBaseline);
    row->addStretch(1);
    row->addWidget(m_holo, 0, Qt::AlignBaseline);
    card->contentLayout()->addLayout(row);
    m_bar = new ProgressBar(0, 6);
    card->contentLayout()->addWidget(m_bar);
    return card;
}

QWidget *StickerBookView::buildEmptyState()
{
    m_emptyState = new QWidget;
    m_emptyState->setAttribute(Qt::WA_TranslucentBackground);
    m_emptyState->setMinimumHeight(160);
    auto *stack = new QVBoxLayout(m_emptyState);
    stack->setSpacing(8);
    stack->addStretch(1);
    stack->addWidget(new EmptyMark, 0, Qt::AlignHCenter);
    m_empty
        = new ui::ThemedLabel(QString(), TextStyle::ui(14, QFont::Medium, &ui::Palette::inkSoft));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    stack->addWidget(m_empty);
    stack->addStretch(1);
    return m_emptyState;
}

void StickerBookView::setFilter(StickerFilter filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    // m_filter already holds the new value here, so if the control reports the change back,
    // setFilter() returns at its first check and neither the haptic nor the rebuild happens twice.
    m_filterControl->setCurrentIndex(int(allStickerFilters().indexOf(filter)));
    core::Haptics::shared().play(core::Haptics::Event::tick);
    rebuildGrid();
}

QList<core::Sticker> StickerBookView::visibleStickers() const
{
    // The qualified name is needed: inside the class, the member of the same name hides the free
    // function that does the filtering.
    return me::visibleStickers(
        m_filter, [this](const QString &id) { return m_profile.hasSticker(id); });
}

void StickerBookView::setSelected(const std::optional<core::Sticker> &sticker)
{
    if (sticker == m_selected)
        return;
    m_selected = sticker;
    if (sticker) {
        // Capturing the parameter by reference is fine because show() calls the function before it
        // returns and does not keep it. A sheet already open is closed there without dismissed(),
        // so the selection just stored is not reset.
        m_sheet->show([this, &sticker] {
            return presentStickerDetail(this, *sticker, m_profile, m_account, true);
        });
    } else {
        m_sheet->close();
    }
    Q_EMIT selectedChanged();
}

ui::Sheet *StickerBookView::sheet() const
{
    return m_sheet->sheet();
}

QString StickerBookView::collectedLine() const
{
    return m_collected->text();
}

QString StickerBookView::holoLine() const
{
    return m_holo->text();
}

double StickerBookView::fraction() const
{
    return m_bar->fraction();
}

QString StickerBookView::emptyLine() const
{
    // isHidden() tells whether the empty state itself was hidden, so the answer holds even while
    // the whole page is off screen, when isVisible() would be false either way.
    return m_emptyState->isHidden() ? QString() : m_empty->text();
}

void StickerBookView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Leaving the page (back, or another tab) ends the visit; a minimised window does not. A
    // window that closes leaves it to the destructor: the pages around it may be going too.
    if (!event->spontaneous() && window()->isVisible()) {
        // If markSeen() signals a change before it returns, this flag makes followProfile() mark
        // the grid stale instead of rebuilding it in the middle of the hide.
        m_leaving = true;
        m_profile.markSeen();
        m_leaving = false;
    }
}

void StickerBookView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_stale)
        rebuildGrid();
}

void StickerBookView::followProfile()
{
    // The window may be closing around a page being left: its cells are rebuilt on its return.
    if (m_leaving || !isVisible())
        m_stale = true;
    else
        rebuildGrid();
}

// The holo pair is counted over the catalogue, so its owned part cannot pass its total. The
// overall count is the size of the store's own collection, which is not checked against the
// catalogue; a share above 1 draws as a full bar.
void StickerBookView::refreshCounts()
{
    const QList<core::Sticker> &all = core::StickerCatalog::all();
    qint64 holoOwned = 0;
    qint64 holoTotal = 0;
    for (const core::Sticker &sticker : all) {
        if (sticker.rarity != core::Sticker::Rarity::holo)
            continue;
        ++holoTotal;
        holoOwned += m_profile.hasSticker(sticker.id) ? 1 : 0;
    }
    const qint64 owned = m_profile.stickers().size();
    m_collected->setText(collectedText(owned, all.size()));
    m_holo->setText(holoText(holoOwned, holoTotal));
    m_bar->setFraction(collectedFraction(owned, all.size()));
}

void StickerBookView::rebuildGrid()
{
    m_stale = false;
    // Deleting a cell also takes it out of the grid layout, so the new cells can start again from
    // row 0. The list is cleared right after, as it would otherwise hold dangling pointers.
    qDeleteAll(m_cells);
    m_cells.clear();
    const QList<core::Sticker> visible = visibleStickers();
    int index = 0;
    for (const core::Sticker &sticker : visible) {
        auto *cell = new StickerCell(
            sticker, m_profile.hasSticker(sticker.id), m_profile.unseen().contains(sticker.id));
        // The sticker is captured by value, since the list it comes from ends with this function
        // while the cell lives on.
        connect(cell, &QAbstractButton::clicked, this, [this, sticker] {
            core::Haptics::shared().play(core::Haptics::Event::tick);
            setSelected(sticker);
        });
        // Cells fill row by row, four to a row: index 5 goes to row 1, column 1.
        m_grid->addWidget(cell, index / 4, index % 4, Qt::AlignTop);
        m_cells.append(cell);
        ++index;
    }
    m_empty->setText(emptyGridText(m_filter));
    m_gridHost->setVisible(!visible.isEmpty());
    m_emptyState->setVisible(visible.isEmpty());
}

} // namespace me
