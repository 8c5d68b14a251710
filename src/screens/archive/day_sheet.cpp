/*
 * Shows the dailies of one day as a column of rows and reports which one was picked. The sheet
 * fills its rows from the store in refresh(), once when built and again whenever the store signals
 * a change, so an open sheet stays current. A row turns its status into an enabled flag, a cursor,
 * an accessible name and a painted mark. A click goes out through the play callback; the sheet
 * neither opens a game nor closes itself.
 */
#include "screens/archive/day_sheet.h"

#include "screens/archive/archive_rules.h"
#include "screens/today/difficulty_dots.h"
#include "screens/today/progress_ring.h"
#include "screens/today/today_texts.h"
#include "ui/kit/themed_label.h"
#include "ui/symbols.h"
#include "ui/tabular_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>

namespace archive {

namespace {

using engine::Difficulty;

constexpr double rowPadding = 16;
constexpr double rowSpacing = 14;
constexpr double markSpacing = 8;
constexpr double ringSize = 18;
constexpr double checkSize = 16;
constexpr double checkSpacing = 5;

// Turns a difficulty's level into an index for m_rows, level 1 giving 0. Levels must start at 1: a
// level of 0 would wrap to a huge index.
std::size_t slot(Difficulty difficulty)
{
    return std::size_t(today::difficultyLevel(difficulty) - 1);
}

// Draws the mark right-aligned against right, centred on the row's middle line.
void paintMark(QPainter &painter, double right, double middle, const game::PuzzleStatus &status,
    const ui::Theme &theme)
{
    const QString text = rowMarkText(status);
    using State = game::PuzzleStatus::State;
    const bool fresh = status.state == State::fresh;
    const QFont font
        = fresh ? theme.uiFont(15, QFont::DemiBold) : theme.clockFont(15, QFont::DemiBold);
    const QFontMetricsF metrics(font);
    // The width is measured the way the text is drawn below: plain advance for drawText(), tabular
    // width for TabularText. Mixing the two would give a rectangle that does not fit the text and
    // shift the mark off the right edge.
    const double textWidth
        = fresh ? metrics.horizontalAdvance(text) : ui::TabularText::width(font, text);
    const double textHeight = metrics.ascent() + metrics.descent();
    painter.setFont(font);
    switch (status.state) {
    case State::playing: {
        // Here the ring takes the right edge and the text stands left of it. With right at 264 and
        // text 40 wide, the ring spans 246 to 264 and the text 198 to 238.
        const QRectF ring(right - ringSize, middle - ringSize / 2, ringSize, ringSize);
        // The inset of 1.25 is half the 2.5 passed as the line width, which keeps the stroke
        // within the 18 point square.
        today::paintProgressRing(painter, ring.adjusted(1.25, 1.25, -1.25, -1.25), status.progress,
            2.5, theme.palette.accent);
        painter.setPen(theme.palette.inkSoft);
        ui::TabularText::draw(painter,
            QRectF(ring.left() - markSpacing - textWidth, middle - textHeight / 2, textWidth,
                textHeight),
            Qt::AlignCenter, text);
        break;
    }
    case State::solved: {
        painter.setPen(theme.palette.accent);
        // The other way round from a game in play: the text takes the right edge and the check
        // stands left of it. With right at 264 and text 40 wide, the text spans 224 to 264 and the
        // check 203 to 219.
        const QRectF textRect(right - textWidth, middle - textHeight / 2, textWidth, textHeight);
        ui::TabularText::draw(painter, textRect, Qt::AlignCenter, text);
        const QRectF check(textRect.left() - checkSpacing - checkSize, middle - checkSize / 2,
            checkSize, checkSize);
        ui::Symbols::paint(
            painter, check, u"checkmark.circle.fill", theme.palette.accent, checkSize);
        break;
    }
    case State::fresh:
        painter.setPen(theme.palette.accent);
        painter.drawText(QRectF(right - textWidth, middle - textHeight / 2, textWidth, textHeight),
            Qt::AlignCenter, text);
        break;
    }
}

} // namespace

DaySheetRow::DaySheetRow(Difficulty difficulty, QWidget *parent)
    : ui::PressButton(ui::PressStyle::press(0.97, core::Haptics::Event::press), parent)
    , m_difficulty(difficulty)
{
    setFixedHeight(56);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setPreferredSize(QSize(280, 56));
    setPainter([this](QPainter &painter, const QRectF &rect, const ui::Theme &theme) {
        paintRow(painter, rect, theme);
    });
    // Gives the row its name, cursor and enabled state before the sheet has read the store.
    setStatus(game::PuzzleStatus::fresh());
}

void DaySheetRow::setStatus(const game::PuzzleStatus &status)
{
    m_status = status;
    const bool solved = status.state == game::PuzzleStatus::State::solved;
    // A solved row is disabled, so it emits no clicked and the play callback is not called for it.
    setEnabled(!solved);
    setCursor(solved ? Qt::ArrowCursor : Qt::PointingHandCursor);
    setAccessibleName(today::difficultyTitle(m_difficulty) + QStringLiteral(", ")
        + (solved ? QStringLiteral("solved in ") + rowMarkText(status) : rowMarkText(status)));
    update();
}

void DaySheetRow::paintRow(QPainter &painter, const QRectF &rect, const ui::Theme &theme) const
{
    const double radius = theme.isPixel() ? 2 : 14;
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme.palette.surface);
    painter.drawRoundedRect(rect, radius, radius);

    const double middle = rect.center().y();
    today::paintDifficultyDots(
        painter, QPointF(rect.left() + rowPadding, middle - 10), m_difficulty, theme);
    const QFont title = theme.uiFont(17, QFont::DemiBold);
    painter.setFont(title);
    painter.setPen(theme.palette.ink);
    // The dots get 24 points, so the title starts 16 + 24 + 14 = 54 from the row's left edge. In a
    // 280 point row it may run to 194, while the mark is laid out leftwards from 264.
    const double titleLeft = rect.left() + rowPadding + 24 + rowSpacing;
    painter.drawText(QRectF(titleLeft, rect.top(), rect.width() / 2, rect.height()),
        Qt::AlignLeft | Qt::AlignVCenter, today::difficultyTitle(m_difficulty));
    paintMark(painter, rect.right() - rowPadding, middle, m_status, theme);
}

// The store is kept by reference and must outlive the sheet. An empty play callback is allowed:
// clicks then do nothing.
DaySheet::DaySheet(const core::Day &day, game::SudokuStore &store, Play play, QWidget *parent)
    : QWidget(parent)
    , m_day(day)
    , m_store(store)
    , m_play(std::move(play))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    auto *header = new QVBoxLayout;
    header->setSpacing(4);
    header->addWidget(new ui::ThemedLabel(day.longTitle(), ui::TextStyle::ui(22, QFont::DemiBold)));
    m_subtitle = new ui::ThemedLabel(
        QString(), ui::TextStyle::ui(13, QFont::Medium, &ui::Palette::inkSoft));
    header->addWidget(m_subtitle);
    layout->addLayout(header);
    auto *rows = new QVBoxLayout;
    rows->setSpacing(8);
    for (Difficulty difficulty : Difficulty::allCases()) {
        auto *row = new DaySheetRow(difficulty);
        // The row's difficulty is captured by value, as the loop variable is gone by the time of a
        // click. Dismissing the sheet is left to the callback.
        connect(row, &QAbstractButton::clicked, this, [this, difficulty] {
            if (m_play)
                m_play(difficulty);
        });
        // Every slot must be filled before the refresh() at the end, which uses the row pointers
        // unchecked.
        m_rows[slot(difficulty)] = row;
        rows->addWidget(row);
    }
    layout->addLayout(rows);
    layout->addStretch();

    connect(&m_store, &game::SudokuStore::gamesChanged, this, &DaySheet::refresh);
    connect(&m_store, &game::SudokuStore::recordsChanged, this, &DaySheet::refresh);
    // The subtitle depends on the current day as well as on the sheet's own, so a change of day
    // needs a refresh too.
    connect(&m_store, &game::SudokuStore::dayRevisionChanged, this, &DaySheet::refresh);
    refresh();
}

QString DaySheet::subtitle() const
{
    return m_subtitle->text();
}

DaySheetRow *DaySheet::row(Difficulty difficulty) const
{
    return m_rows[slot(difficulty)];
}

// Reads everything again whichever signal came, as the signals are not asked what changed. A daily
// that gets solved while the sheet is up has its row disabled here.
void DaySheet::refresh()
{
    m_subtitle->setText(daySheetSubtitle(m_day, m_store.currentDay()));
    for (Difficulty difficulty : Difficulty::allCases())
        row(difficulty)->setStatus(m_store.status(game::PuzzleKind::daily(m_day), difficulty));
}

} // namespace archive
