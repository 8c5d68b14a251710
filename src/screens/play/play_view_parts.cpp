/*
 * Paints the running clock, the title block that holds it, and the banner for a full but wrong
 * grid. The clock drives itself: tick() takes the session's elapsed time, stores the text that
 * paintEvent() draws and arms a single-shot timer for the next second. Pausing or hiding breaks
 * that chain, and the session's signal or a show event starts it again. The title block has no
 * such chain and shows what its last refresh() read.
 */
#include "screens/play/play_view_parts.h"

#include "screens/play/play_layout.h"

#include "game/game_session.h"
#include "game/sudoku_preferences.h"
#include "ui/kit/themed_label.h"
#include "ui/symbols.h"
#include "ui/tabular_text.h"
#include "ui/theme_scope.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace screens::play {

ClockLabel::ClockLabel(const game::GameSession &session, double size, Now now, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
    , m_size(size)
    , m_now(std::move(now))
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &ClockLabel::tick);
    // tick() leaves the timer stopped while the session's clock is paused, so this signal is what
    // gets it going again on resume.
    connect(&session, &game::GameSession::clockRunningChanged, this, &ClockLabel::tick);
    // Fills m_text and the accessible name before the first paint. The label is not visible yet,
    // so no timer starts here.
    tick();
}

QString ClockLabel::text() const
{
    // Worked out afresh from the time now, so it can be ahead of m_text, which stays on screen
    // until the next tick.
    return clockText(m_session.elapsed(m_now()));
}

bool ClockLabel::isTicking() const
{
    return m_timer->isActive();
}

void ClockLabel::tick()
{
    const double elapsed = m_session.elapsed(m_now());
    const QString text = clockText(elapsed);
    if (text != m_text) {
        // Digits keep their slots, so only the characters after the unchanged start are drawn
        // again (a little wider for the glyphs' edges).
        const QFont font = ui::themeOf(this).clockFont(m_size, QFont::Medium);
        qsizetype same = 0;
        while (same < std::min(text.size(), m_text.size()) && text[same] == m_text[same])
            ++same;
        // From "01:59" to "02:00" only the leading "0" is the same, so drawing starts after one
        // digit.
        const double from = ui::TabularText::width(font, QStringView(text).left(same));
        // The wider of the two texts, so that a shorter new one also wipes the end of the old one.
        const double to = std::max(
            ui::TabularText::width(font, text), ui::TabularText::width(font, m_text));
        m_text = text;
        setAccessibleName(spokenClock(elapsed));
        update(QRectF(from - 2, 0, to - from + 4, height()).toAlignedRect());
    }
    if (!m_session.isClockRunning() || !isVisible()) {
        m_timer->stop();
        return;
    }
    // Just past the turn of the next whole second, so the text has changed when it fires.
    const double left = std::ceil(elapsed + 1e-6) - elapsed;
    // At 12.3 s elapsed 0.7 s are left, which gives 702 ms. At exactly 12 s the 1e-6 lifts the
    // ceiling to 13, for 1002 ms; without it nothing would be left and the timer would fire after
    // 2 ms with the text unchanged.
    m_timer->start(int(std::ceil(left * 1000)) + 2);
}

void ClockLabel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Qt marks the widget visible before it sends the show event, so isVisible() holds in tick()
    // and the timer can start.
    tick();
}

void ClockLabel::hideEvent(QHideEvent *event)
{
    m_timer->stop();
    QWidget::hideEvent(event);
}

QSize ClockLabel::sizeHint() const
{
    const QFont font = ui::themeOf(this).clockFont(m_size, QFont::Medium);
    const QFontMetricsF metrics(font);
    // Room for "00:00:00" so the label never grows mid-game.
    return { int(std::ceil(ui::TabularText::width(font, u"00:00:00"))),
        int(std::ceil(metrics.ascent() + metrics.descent())) };
}

void ClockLabel::paintEvent(QPaintEvent *)
{
    const ui::Theme &theme = ui::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(theme.clockFont(m_size, QFont::Medium));
    painter.setPen(theme.palette.ink);
    ui::TabularText::draw(painter, QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

TitleBlock::TitleBlock(const game::GameSession &session, const game::SudokuPreferences &prefs,
    ClockLabel::Now now, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
    , m_prefs(prefs)
    , m_header(new ui::ThemedLabel({}, ui::TextStyle::ui(13, QFont::Medium, &ui::Palette::inkSoft)))
    , m_clock(new ClockLabel(session, 40, std::move(now)))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(new ui::ThemedLabel(difficultyTitle(session.game().difficulty),
        ui::TextStyle::ui(24, QFont::DemiBold, &ui::Palette::ink)));
    layout->addWidget(m_header);
    // This is item 2 of the layout, which refresh() looks up by that index: 0 is the title, 1 the
    // header, 3 the clock. Anything inserted earlier must change the index there.
    layout->addSpacing(10);
    layout->addWidget(m_clock);
    refresh();
}

QString TitleBlock::headerText() const
{
    return m_header->text();
}

void TitleBlock::refresh()
{
    m_header->setText(
        headerLine(m_session.game().kind, m_session.game().mistakes, m_prefs.checkMistakes()));
    m_clock->setVisible(m_prefs.showTimer());
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    // The spacing above the clock goes with it.
    if (auto *spacer = layout->itemAt(2)->spacerItem())
        spacer->changeSize(0, m_prefs.showTimer() ? 10 : 0);
    // changeSize() does not tell the layout, which would keep its cached sizes without this call.
    layout->invalidate();
    updateGeometry();
}

NotQuiteBanner::NotQuiteBanner(QWidget *parent)
    : QWidget(parent)
{
    setAccessibleName(text());
}

QString NotQuiteBanner::text()
{
    return QStringLiteral("Not quite — one or more digits are wrong");
}

QSize NotQuiteBanner::sizeHint() const
{
    const ui::Theme &theme = ui::themeOf(this);
    const QFontMetricsF metrics(theme.uiFont(14, QFont::DemiBold));
    const double icon = 14 * theme.textScale;
    // 8 between icon and text and 16 at each end, the same offsets that paintEvent() uses; the
    // height leaves 10 above and below the text.
    return { int(std::ceil(metrics.horizontalAdvance(text()) + icon + 8 + 32)),
        int(std::ceil(metrics.height() + 20)) };
}

void NotQuiteBanner::paintEvent(QPaintEvent *)
{
    const ui::Theme &theme = ui::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme.palette.surfaceHigh);
    const double radius = theme.isPixel() ? 2 : area.height() / 2;
    painter.drawRoundedRect(area, radius, radius);
    const double icon = 14 * theme.textScale;
    ui::Symbols::paint(painter, QRectF(16, 0, icon, area.height()), u"exclamationmark.circle",
        theme.palette.ink, icon);
    painter.setFont(theme.uiFont(14, QFont::DemiBold));
    painter.setPen(theme.palette.ink);
    painter.drawText(
        area.adjusted(16 + icon + 8, 0, -16, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
}

} // namespace screens::play
