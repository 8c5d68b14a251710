/*
 * Draws the daily streak as a header line over a strip of days, both painted by hand.
 * StreakCard::refresh copies the numbers and days out of the store, and the two parts hold a
 * reference to the card and read those copies when they paint. The store's signals for records and
 * for the day lead to refresh, so a solved daily and a new day are both picked up. The sizes of
 * the parts depend on fonts alone, which is why new values need a repaint but no new layout.
 */
#include "screens/me/streak_card.h"

#include "game/sudoku_store.h"
#include "screens/me/themed_part.h"
#include "screens/today/streak_badge.h"
#include "ui/kit/themed_label.h"
#include "ui/symbols.h"
#include "ui/tabular_text.h"
#include "ui/theme_scope.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace me {

namespace {

constexpr int stripLength = 14;
constexpr double flameSize = 30;
constexpr double headerSpacing = 10;
constexpr double tileHeight = 26;
constexpr double stripSpacing = 5;

struct HeaderFonts
{
    QFont count, label, longest, longestLabel;
};

// Used for both measuring and painting, so the header's height always fits the fonts it is drawn
// in.
HeaderFonts headerFonts(const ui::Theme &theme)
{
    return { theme.clockFont(48, QFont::DemiBold), theme.uiFont(17, QFont::Medium),
        theme.clockFont(20, QFont::DemiBold), theme.uiFont(12, QFont::Medium) };
}

// The flame, the current streak and "day streak" on one baseline; the longest streak over
// "Longest" at the trailing edge, its first line on that baseline too.
class StreakHeader : public ThemedPart
{
public:
    StreakHeader(StreakCard &card)
        : m_card(card)
    {
        setObjectName(QStringLiteral("streak.header"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        const HeaderFonts f = headerFonts(ui::themeOf(this));
        const QFontMetricsF count(f.count), longest(f.longest), label(f.longestLabel);
        // Below the shared baseline: the count's descent, or the longest's descent and its label.
        const double below = std::max(count.descent(), longest.descent() + 2 + label.height());
        // With a count ascent of 45 and descent of 12, a longest descent of 5 and a label height
        // of 15, below is max(12, 5 + 2 + 15) = 22 and the header is 67 high. The gap of 2 must
        // match the one in paintEvent.
        return QSize(300, int(std::ceil(count.ascent() + below)));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ui::Theme &theme = ui::themeOf(this);
        const ui::Palette &palette = theme.palette;
        const HeaderFonts f = headerFonts(theme);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The count's ascent puts the tallest text against the top edge; everything else in the
        // header is placed from this one line.
        const double baseline = QFontMetricsF(f.count).ascent();
        const int current = m_card.currentStreak();

        // The flame's glyph sits on the baseline like a letter.
        const QFont flameFont = ui::Symbols::font(flameSize);
        const QString flame = QString(QChar(*ui::Symbols::codepoint(u"flame.fill")));
        painter.setFont(flameFont);
        painter.setPen(palette.*today::StreakBadge::flameRole(current));
        painter.drawText(QPointF(0, baseline), flame);
        // x is the running left edge: each piece adds its own width and the spacing, so the row
        // closes up or widens with the number of digits.
        double x = QFontMetricsF(flameFont).horizontalAdvance(flame) + headerSpacing;

        const QString count = QString::number(current);
        painter.setFont(f.count);
        painter.setPen(palette.ink);
        ui::TabularText::draw(painter, QPointF(x, baseline), count);
        x += ui::TabularText::width(f.count, count) + headerSpacing;

        painter.setFont(f.label);
        painter.setPen(palette.inkSoft);
        painter.drawText(QPointF(x, baseline), QStringLiteral("day streak"));

        const QString longest = QString::number(m_card.longestStreak());
        const double longestWidth = ui::TabularText::width(f.longest, longest);
        painter.setFont(f.longest);
        painter.setPen(palette.ink);
        // Each trailing text starts at the right edge less its own width, so the number and its
        // label both end flush there, however wide each is.
        ui::TabularText::draw(painter, QPointF(width() - longestWidth, baseline), longest);
        const QFontMetricsF label(f.longestLabel);
        const QString longestLabel = QStringLiteral("Longest");
        painter.setFont(f.longestLabel);
        painter.setPen(palette.inkSoft);
        painter.drawText(QPointF(width() - label.horizontalAdvance(longestLabel),
                             baseline + QFontMetricsF(f.longest).descent() + 2 + label.ascent()),
            longestLabel);
    }

private:
    StreakCard &m_card;
};

// Fourteen equal columns: a tile for each day over its weekday letter.
class StreakStrip : public ThemedPart
{
public:
    StreakStrip(StreakCard &card)
        : m_card(card)
    {
        setObjectName(QStringLiteral("streak.strip"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        const QFontMetricsF letter(letterFont(ui::themeOf(this)));
        // Asks for 16 points a column, gap included, or 224 in all; the strip then expands to the
        // width the card gives it.
        return QSize(14 * 16, int(std::ceil(tileHeight + stripSpacing + letter.height())));
    }

protected:
    static QFont letterFont(const ui::Theme &theme) { return theme.uiFont(10, QFont::Medium); }

    void paintEvent(QPaintEvent *) override
    {
        const ui::Theme &theme = ui::themeOf(this);
        const ui::Palette &palette = theme.palette;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QFont font = letterFont(theme);
        painter.setFont(font);
        const double radius = theme.isPixel() ? 0 : 4;
        // Thirteen gaps lie between fourteen columns. At a width of 345 that is (345 - 65) / 14 =
        // 20 a column, so tiles start every 25 and the last runs from 325 to 345.
        const double column = (width() - stripSpacing * (stripLength - 1)) / stripLength;
        QColor empty = palette.hairline;
        // Scales the hairline's own opacity instead of setting one, so a theme with a fainter
        // hairline gets fainter tiles.
        empty.setAlphaF(empty.alphaF() * 0.7f);
        const QList<StripDay> &days = m_card.strip();
        for (int i = 0; i < days.size(); ++i) {
            const StripDay &day = days[i];
            const QRectF tile(i * (column + stripSpacing), 0, column, tileHeight);
            // Needed on every round: the letter of the day before leaves a pen set, which would
            // outline this tile.
            painter.setPen(Qt::NoPen);
            painter.setBrush(day.solved ? palette.accent : empty);
            painter.drawRoundedRect(tile, radius, radius);
            if (day.outlined()) {
                painter.setPen(QPen(palette.accent, 1.5));
                painter.setBrush(Qt::NoBrush);
                // A stroke is centred on its path, so moving in by half its 1.5 width keeps it
                // inside the tile. The radius shrinks by the same amount, 4 to 3.25, and stays at
                // 0 in the pixel style.
                painter.drawRoundedRect(tile.adjusted(0.75, 0.75, -0.75, -0.75),
                    std::max(0.0, radius - 0.75), std::max(0.0, radius - 0.75));
            }
            painter.setPen(day.isToday ? palette.ink : palette.inkFaint);
            painter.drawText(QRectF(tile.left(), tileHeight + stripSpacing, column,
                                 QFontMetricsF(font).height()),
                Qt::AlignHCenter | Qt::AlignTop, weekdayLetter(day.day));
        }
    }

private:
    StreakCard &m_card;
};

} // namespace

QList<StripDay> streakStrip(
    const core::Day &today, const QSet<core::Day> &streakDays, const core::Calendar &calendar)
{
    QList<StripDay> days;
    // k counts the days back from today, from 13 down to 0, so today is the last entry. Stepping
    // through the calendar keeps month and year ends right.
    for (int k = stripLength - 1; k >= 0; --k) {
        const core::Day day = today.adding(-k, calendar);
        days.append({ day, streakDays.contains(day), day == today });
    }
    return days;
}

QString weekdayLetter(const core::Day &day, const core::Calendar &calendar)
{
    const QDate date = day.date(calendar).date();
    // QDate numbers the days from 1 for Monday to 7 for Sunday, just as QLocale expects. The
    // letter follows the calendar's locale.
    return calendar.locale.standaloneDayName(date.dayOfWeek(), QLocale::NarrowFormat);
}

StreakCard::StreakCard(game::SudokuStore &store, QWidget *parent)
    : ui::Card(18, parent)
    , m_store(store)
{
    setObjectName(QStringLiteral("me.streak"));
    contentLayout()->setSpacing(18);
    m_headerPart = new StreakHeader(*this);
    m_stripPart = new StreakStrip(*this);
    auto *note = new ui::ThemedLabel(
        QStringLiteral("Solve any daily on its own day to keep the flame lit."),
        ui::TextStyle::ui(12, QFont::Medium, &ui::Palette::inkSoft));
    note->setWordWrap(true);
    contentLayout()->addWidget(m_headerPart);
    contentLayout()->addWidget(m_stripPart);
    contentLayout()->addWidget(note);
    // Comes after both parts are made, because refresh repaints them through their pointers.
    refresh();
    connect(&store, &game::SudokuStore::recordsChanged, this, &StreakCard::refresh);
    connect(&store, &game::SudokuStore::dayRevisionChanged, this, &StreakCard::refresh);
}

void StreakCard::refresh()
{
    m_current = m_store.currentStreak();
    m_longest = m_store.longestStreak();
    // Day and streak days are read together, so the strip's last tile belongs to the same day as
    // its filled ones.
    m_strip = streakStrip(m_store.currentDay(), m_store.streakDays());
    m_headerPart->update();
    m_stripPart->update();
}

} // namespace me
