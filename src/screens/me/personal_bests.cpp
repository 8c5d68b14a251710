/*
 * Shows the best, average and number of solves for each difficulty, as a row of cards where the
 * width allows and as stacked rows otherwise. Both layouts are built at once and each part reads
 * its own BestFigures from the store, again whenever the records change. New figures can change a
 * part's size hint; WidthFits notices the resulting layout request, chooses between the two
 * layouts again and reports a new height to the layout around it. The size hints and the paint
 * methods repeat the same sums and must change together.
 */
#include "screens/me/personal_bests.h"

#include "core/clock.h"
#include "game/sudoku_store.h"
#include "screens/me/themed_part.h"
#include "screens/today/difficulty_dots.h"
#include "screens/today/today_texts.h"
#include "ui/controls.h"
#include "ui/kit/themed_label.h"
#include "ui/tabular_text.h"
#include "ui/theme_scope.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace me {

namespace {

using engine::Difficulty;

// The title's text starts 24 + 6 = 30 points in. Painting and measuring both use these values, so
// that the measured width matches what is drawn.
constexpr double dotsWidth = 24, dotsHeight = 20, titleSpacing = 6;

// The text of a figure of either layout, taken from the store when its records change.
class BestsPart : public ThemedPart
{
public:
    BestsPart(game::SudokuStore &store, Difficulty difficulty, const QString &kind)
        : m_store(store)
        , m_difficulty(difficulty)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // The raw value is converted with its explicit length, so it need not end in a null
        // character. The kind keeps a card and a row of the same difficulty apart by object name.
        const auto raw = difficulty.rawValue();
        setObjectName(QStringLiteral("best.") + kind + u'.'
            + QString::fromUtf8(raw.data(), qsizetype(raw.size())));
        // Runs before the signal is connected, so the first size hint is already measured with
        // real figures.
        refresh();
        connect(&store, &game::SudokuStore::recordsChanged, this, &BestsPart::refresh);
    }

protected:
    const BestFigures &figures() const { return m_figures; }
    Difficulty difficulty() const { return m_difficulty; }

    // The dots and the title, on a line whose top is top; returns the line's height.
    double paintTitle(QPainter &painter, double top, const ui::Theme &theme) const
    {
        const QFont font = theme.uiFont(14, QFont::DemiBold);
        // The line is as tall as the taller of dots and text, and the dots are centred in it.
        // titleHeight() must give the same result, because the size hints rely on it.
        const double height = std::max(dotsHeight, QFontMetricsF(font).height());
        today::paintDifficultyDots(
            painter, QPointF(0, top + (height - dotsHeight) / 2), m_difficulty, theme);
        painter.setFont(font);
        painter.setPen(theme.palette.ink);
        // The title gets what the dots leave of the width and is shortened with an ellipsis when
        // that is too little.
        const QRectF title(
            dotsWidth + titleSpacing, top, width() - dotsWidth - titleSpacing, height);
        painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            QFontMetricsF(font).elidedText(
                today::difficultyTitle(m_difficulty), Qt::ElideRight, title.width()));
        return height;
    }

    static double titleHeight(const ui::Theme &theme)
    {
        return std::max(dotsHeight, QFontMetricsF(theme.uiFont(14, QFont::DemiBold)).height());
    }
    static double titleWidth(const ui::Theme &theme, Difficulty difficulty)
    {
        return dotsWidth + titleSpacing
            + QFontMetricsF(theme.uiFont(14, QFont::DemiBold))
                  .horizontalAdvance(today::difficultyTitle(difficulty));
    }

private:
    // Copies the figures so that painting and measuring do not query the store. The accessible
    // name carries them too, since they are painted and not held by child labels.
    void refresh()
    {
        m_figures = BestFigures::of(m_store, m_difficulty);
        const BestFigures &f = m_figures;
        setAccessibleName(today::difficultyTitle(m_difficulty) + QStringLiteral(", best ") + f.best
            + QStringLiteral(", ") + bestRowSummary(f));
        // Longer figures can widen the hint, which may tip the section from cards to rows.
        updateGeometry();
        update();
    }

    game::SudokuStore &m_store;
    Difficulty m_difficulty;
    BestFigures m_figures;
};

// A card's content: the title line, the best in large digits, then the average and the solves.
class CardContent : public BestsPart
{
public:
    CardContent(game::SudokuStore &store, Difficulty difficulty)
        : BestsPart(store, difficulty, QStringLiteral("card"))
    { }

    // The width is the widest of the title, the best at full size and the figure lines, with at
    // least 8 points between name and value. The shrinking done in paintEvent is not counted, so
    // cards are chosen by their unshrunk width.
    QSize sizeHint() const override
    {
        const ui::Theme &theme = ui::themeOf(this);
        const BestFigures &f = figures();
        const QFont best = theme.clockFont(26, QFont::DemiBold);
        const QFont label = theme.uiFont(12, QFont::Medium);
        const QFont value = theme.clockFont(12, QFont::Medium);
        double figuresWidth = 0;
        for (const auto &[name, text] : rows(f))
            figuresWidth = std::max(figuresWidth,
                QFontMetricsF(label).horizontalAdvance(name) + 8
                    + ui::TabularText::width(value, text));
        const double w = std::max({ titleWidth(theme, difficulty()),
            ui::TabularText::width(best, f.best), figuresWidth });
        // Follows paintEvent from top to bottom: title, 10, best, 10, then two lines with 3 points
        // between them.
        const double h = titleHeight(theme) + 10 + QFontMetricsF(best).height() + 10
            + 2 * lineHeight(theme) + 3;
        return QSize(int(std::ceil(w)), int(std::ceil(h)));
    }
    // A card may be squeezed to 60 points wide but keeps its full height.
    QSize minimumSizeHint() const override { return QSize(60, sizeHint().height()); }

protected:
    static QList<std::pair<QString, QString>> rows(const BestFigures &f)
    {
        return { { QStringLiteral("Average"), f.average }, { QStringLiteral("Solved"), f.solved } };
    }
    static double lineHeight(const ui::Theme &theme)
    {
        return std::max(QFontMetricsF(theme.uiFont(12, QFont::Medium)).height(),
            QFontMetricsF(theme.clockFont(12, QFont::Medium)).height());
    }

    void paintEvent(QPaintEvent *) override
    {
        const ui::Theme &theme = ui::themeOf(this);
        const ui::Palette &palette = theme.palette;
        const BestFigures &f = figures();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        double y = paintTitle(painter, 0, theme) + 10;

        // The best shrinks down to 0.6 of its size to fit the card.
        QFont best = theme.clockFont(26, QFont::DemiBold);
        const double natural = ui::TabularText::width(best, f.best);
        // With 100 points of width, a best 125 wide is scaled by 0.8; one 200 wide would need 0.5
        // and stops at 0.6. The test for natural > 0 keeps the division valid.
        if (natural > width() && natural > 0)
            best.setPointSizeF(best.pointSizeF() * std::max(0.6, width() / natural));
        // Measured with the unshrunk font, so the lines below stay at the same height on every
        // card whether or not its best was shrunk.
        const double bestHeight = QFontMetricsF(theme.clockFont(26, QFont::DemiBold)).height();
        painter.setFont(best);
        painter.setPen(palette.ink);
        ui::TabularText::draw(
            painter, QRectF(0, y, width(), bestHeight), Qt::AlignLeft | Qt::AlignVCenter, f.best);
        y += bestHeight + 10;

        const double line = lineHeight(theme);
        for (const auto &[name, text] : rows(f)) {
            painter.setFont(theme.uiFont(12, QFont::Medium));
            painter.setPen(palette.inkSoft);
            painter.drawText(QRectF(0, y, width(), line), Qt::AlignLeft | Qt::AlignVCenter, name);
            painter.setFont(theme.clockFont(12, QFont::Medium));
            painter.setPen(palette.ink);
            ui::TabularText::draw(
                painter, QRectF(0, y, width(), line), Qt::AlignRight | Qt::AlignVCenter, text);
            y += line + 3;
        }
    }
};

// A row's content: the title line over the summary, the best at the trailing edge.
class RowContent : public BestsPart
{
public:
    RowContent(game::SudokuStore &store, Difficulty difficulty)
        : BestsPart(store, difficulty, QStringLiteral("row"))
    { }

    QSize sizeHint() const override
    {
        // The height is that of the taller side: title and summary on the left, or the large best
        // on the right. The width is a fixed 240, independent of the figures.
        const ui::Theme &theme = ui::themeOf(this);
        const double left
            = titleHeight(theme) + 4 + QFontMetricsF(theme.uiFont(12, QFont::Medium)).height();
        const double right = QFontMetricsF(theme.clockFont(24, QFont::DemiBold)).height();
        return QSize(240, int(std::ceil(std::max(left, right))));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ui::Theme &theme = ui::themeOf(this);
        const ui::Palette &palette = theme.palette;
        const BestFigures &f = figures();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);

        // The best comes first because its width decides how much room the summary has.
        const QFont best = theme.clockFont(24, QFont::DemiBold);
        const double bestWidth = ui::TabularText::width(best, f.best);
        painter.setFont(best);
        painter.setPen(palette.ink);
        ui::TabularText::draw(painter, QRectF(width() - bestWidth, 0, bestWidth, height()),
            Qt::AlignRight | Qt::AlignVCenter, f.best);

        const QFont summary = theme.uiFont(12, QFont::Medium);
        const double summaryHeight = QFontMetricsF(summary).height();
        const double columnHeight = titleHeight(theme) + 4 + summaryHeight;
        // Centres the title and summary as one block, so they line up with the vertically centred
        // best.
        const double top = (height() - columnHeight) / 2;
        // A vertical position: paintTitle returns only the line's height, so the block's top and
        // the gap of 4 are added to reach the summary.
        const double left = paintTitle(painter, top, theme) + top + 4;
        painter.setFont(summary);
        painter.setPen(palette.inkSoft);
        // Leaves 8 points before the best and never goes below zero, even when the best alone
        // fills the row.
        const double room = std::max(0.0, width() - bestWidth - 8);
        painter.drawText(QRectF(0, left, room, summaryHeight), Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetricsF(summary).elidedText(bestRowSummary(f), Qt::ElideRight, room));
    }
};

ui::Card *cardAround(QWidget *content)
{
    auto *card = new ui::Card(14);
    card->contentLayout()->addWidget(content);
    return card;
}

} // namespace

BestFigures BestFigures::of(const game::SudokuStore &store, Difficulty difficulty)
{
    const auto average = store.average(difficulty);
    // Without an average a dash stands in its place, so the figures are always texts that can be
    // drawn and measured directly.
    return { today::bestText(store.best(difficulty, false)),
        average ? core::Clock::format(*average) : QStringLiteral("—"),
        QString::number(store.solvedCount(difficulty)) };
}

// Serves both the row's second line and the accessible name of either layout; with no average and
// no solves it reads "Average — · Solved 0".
QString bestRowSummary(const BestFigures &figures)
{
    return QStringLiteral("Average ") + figures.average + QStringLiteral(" · Solved ")
        + figures.solved;
}

WidthFits::WidthFits(QWidget *parent)
    : ui::Fits(Qt::Horizontal, parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Cards and rows differ in height, so the surrounding layout has to ask for the height at a
    // given width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void WidthFits::addCandidate(QWidget *candidate)
{
    // The list mirrors the order given to the base class. Add the preferred, wider candidate
    // first, since the choice takes the first that fits.
    m_candidates.append(candidate);
    candidate->installEventFilter(this);
    ui::Fits::addCandidate(candidate);
}

// Measures the current hints on each call instead of caching them, so new figures count at once.
// The height is left unlimited, so only the width decides.
int WidthFits::choiceFor(int width) const
{
    QList<QSize> sizes;
    for (const QWidget *candidate : m_candidates)
        sizes.append(candidate->sizeHint());
    return ui::firstFitting(sizes, QSize(width, QWIDGETSIZE_MAX), Qt::Horizontal);
}

int WidthFits::heightForWidth(int width) const
{
    const int choice = choiceFor(width);
    // A negative choice means there is no candidate to measure.
    if (choice < 0)
        return 0;
    const QWidget *candidate = m_candidates[choice];
    return candidate->hasHeightForWidth() ? candidate->heightForWidth(width)
                                          : candidate->sizeHint().height();
}

bool WidthFits::eventFilter(QObject *watched, QEvent *event)
{
    // A candidate's layout measures anew (new figures, another look): once it has, choose again
    // and have the section around ask for the new height.
    if (event->type() == QEvent::LayoutRequest && !m_remeasuring) {
        // One change can cause several layout requests; the flag folds them into one queued call.
        // Queuing matters because a filter runs before the candidate has handled the event, when
        // its hint may still be old.
        m_remeasuring = true;
        QMetaObject::invokeMethod(this, &WidthFits::remeasure, Qt::QueuedConnection);
    }
    return ui::Fits::eventFilter(watched, event);
}

void WidthFits::remeasure()
{
    // Cleared first, so that a request arising during this pass queues another one instead of
    // being lost.
    m_remeasuring = false;
    // The size has not changed, so Qt would send no resize event by itself; this one makes the
    // base class run its choice again.
    QResizeEvent same(size(), size());
    QCoreApplication::sendEvent(this, &same);
    updateGeometry();
}

PersonalBests::PersonalBests(game::SudokuStore &store, QWidget *parent)
    : QWidget(parent)
    , m_fits(new WidthFits)
{
    setObjectName(QStringLiteral("me.bests"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new ui::SectionLabel(QStringLiteral("Personal bests")));

    auto *cards = new QWidget;
    auto *cardRow = new QHBoxLayout(cards);
    cardRow->setContentsMargins(0, 0, 0, 0);
    cardRow->setSpacing(10);
    auto *rows = new QWidget;
    auto *rowColumn = new QVBoxLayout(rows);
    rowColumn->setContentsMargins(0, 0, 0, 0);
    rowColumn->setSpacing(10);
    // Each difficulty gets a part in both layouts, and all of them follow the store, so the hidden
    // layout is up to date when it is chosen. Equal stretch shares the width among the cards.
    for (Difficulty difficulty : Difficulty::allCases()) {
        cardRow->addWidget(cardAround(new CardContent(store, difficulty)), 1);
        rowColumn->addWidget(cardAround(new RowContent(store, difficulty)));
    }
    // Cards go in before rows, which makes them the choice whenever they fit.
    m_fits->addCandidate(cards);
    m_fits->addCandidate(rows);
    column->addWidget(m_fits);

    auto *note = new ui::ThemedLabel(QStringLiteral("Solves with hints don’t set a best."),
        ui::TextStyle::ui(12, QFont::Medium, &ui::Palette::inkSoft));
    note->setContentsMargins(4, 0, 0, 0);
    column->addWidget(note);
}

} // namespace me
