/*
 * Draws one difficulty as a pressable row. It keeps no copy of progress or records: the store's
 * two change signals merely ask for a repaint, and paintRow then reads the current values through
 * subtitle, best and isInProgress. The layout works inwards from both edges, with dots on the left
 * and the chevron and best time on the right, and the title and subtitle get the width left
 * between them.
 */
#include "screens/today/practice_row.h"

#include "game/sudoku_store.h"
#include "screens/today/difficulty_dots.h"
#include "screens/today/today_texts.h"
#include "ui/symbols.h"
#include "ui/tabular_text.h"
#include "ui/theme_scope.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace today {

namespace {

constexpr double paddingX = 16;
constexpr double paddingY = 14;
constexpr double spacing = 14;
constexpr double lineSpacing = 3;
constexpr double chevronSize = 13;

struct RowFonts
{
    QFont title, subtitle, best, bestLabel;
};

// sizeHint and paintRow both take their fonts from here, so the measured and the drawn heights
// agree. The values are matched to the fields of RowFonts by position, so their order matters.
RowFonts fonts(const ui::Theme &theme)
{
    return { theme.uiFont(17, QFont::DemiBold), theme.uiFont(13, QFont::Medium),
        theme.clockFont(17, QFont::DemiBold), theme.uiFont(11, QFont::Medium) };
}

} // namespace

PracticeRow::PracticeRow(engine::Difficulty difficulty, game::SudokuStore &store, QWidget *parent)
    : ui::PressButton(ui::PressStyle::press(0.98, core::Haptics::Event::press), parent)
    , m_difficulty(difficulty)
    , m_store(store)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Passing the size along means the raw value needs no terminating null.
    const QString raw = QString::fromUtf8(difficulty.rawValue().data(),
        qsizetype(difficulty.rawValue().size()));
    setObjectName(QStringLiteral("practice.") + raw);
    setAccessibleName(difficultyTitle(difficulty));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setPainter([this](QPainter &painter, const QRectF &rect, const ui::Theme &theme) {
        paintRow(painter, rect, theme);
    });
    // QWidget::update is overloaded, and qOverload<>() picks the form without arguments. A repaint
    // is enough here, since sizeHint depends on the fonts and not on the store's contents. Having
    // the row as receiver ends the connection when it is destroyed.
    connect(&store, &game::SudokuStore::gamesChanged, this, qOverload<>(&QWidget::update));
    connect(&store, &game::SudokuStore::recordsChanged, this, qOverload<>(&QWidget::update));
}

QString PracticeRow::subtitle() const
{
    return practiceSubtitle(m_difficulty, m_store.practiceInProgress(m_difficulty));
}

QString PracticeRow::best() const
{
    return bestText(m_store.best(m_difficulty, false));
}

bool PracticeRow::isInProgress() const
{
    return m_store.practiceInProgress(m_difficulty).has_value();
}

QSize PracticeRow::sizeHint() const
{
    const RowFonts f = fonts(ui::themeOf(this));
    const double left = QFontMetricsF(f.title).height() + lineSpacing
        + QFontMetricsF(f.subtitle).height();
    const double right = QFontMetricsF(f.best).height() + lineSpacing
        + QFontMetricsF(f.bestLabel).height();
    // The taller column sets the height: columns of 40 and 36 give 40 + 28 = 68. The width of 320
    // is just a preference, because the horizontal policy is Expanding.
    return QSize(320, int(std::ceil(std::max(left, right) + 2 * paddingY)));
}

void PracticeRow::paintRow(QPainter &painter, const QRectF &rect, const ui::Theme &theme) const
{
    const ui::Palette &palette = theme.palette;
    const RowFonts f = fonts(theme);
    const QRectF content = rect.adjusted(paddingX, paddingY, -paddingX, -paddingY);
    const double middle = content.center().y();

    paintDifficultyDots(painter, QPointF(content.left(), middle - 10), m_difficulty, theme);

    const QRectF chevron(content.right() - chevronSize, middle - chevronSize / 2, chevronSize,
        chevronSize);
    ui::Symbols::paint(painter, chevron, u"chevron.right", palette.inkFaint, chevronSize);

    // Trailing column: the best time over "Best".
    const QString bestTime = best();
    const double bestHeight = QFontMetricsF(f.best).height();
    const double labelHeight = QFontMetricsF(f.bestLabel).height();
    // The wider of the time and its label sets the column, and both are right-aligned in it, so
    // they share a right edge and neither is cut.
    const double rightColumn = std::max(ui::TabularText::width(f.best, bestTime),
        QFontMetricsF(f.bestLabel).horizontalAdvance(QStringLiteral("Best")));
    const double right = chevron.left() - spacing;
    // The two lines are centred as a block: heights of 20 and 14 with the gap of 3 make 37, so the
    // block starts 18.5 above the middle.
    const double rightTop = middle - (bestHeight + lineSpacing + labelHeight) / 2;
    painter.setFont(f.best);
    painter.setPen(palette.ink);
    ui::TabularText::draw(painter, QRectF(right - rightColumn, rightTop, rightColumn, bestHeight),
        Qt::AlignRight | Qt::AlignVCenter, bestTime);
    painter.setFont(f.bestLabel);
    painter.setPen(palette.inkFaint);
    painter.drawText(QRectF(right - rightColumn, rightTop + bestHeight + lineSpacing, rightColumn,
                         labelHeight),
        Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Best"));

    // Leading column: the title over the summary or the game under way.
    const double left = content.left() + 24 + spacing;
    // In a row 320 wide the content runs from 16 to 304, the chevron starts at 291 and the right
    // column ends at 277. With that column 50 wide and the left edge at 54, this leaves 277 - 50 -
    // 14 - 54 = 159. The lower bound of 0 prevents a negative width in a very narrow row.
    const double columnWidth = std::max(0.0, right - rightColumn - spacing - left);
    const double titleHeight = QFontMetricsF(f.title).height();
    const double subtitleHeight = QFontMetricsF(f.subtitle).height();
    const double top = middle - (titleHeight + lineSpacing + subtitleHeight) / 2;
    painter.setFont(f.title);
    painter.setPen(palette.ink);
    painter.drawText(QRectF(left, top, columnWidth, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
        difficultyTitle(m_difficulty));
    painter.setFont(f.subtitle);
    painter.setPen(isInProgress() ? palette.accent : palette.inkSoft);
    // A long subtitle ends in an ellipsis instead of running into the best time.
    const QString line = QFontMetricsF(f.subtitle).elidedText(subtitle(), Qt::ElideRight, columnWidth);
    painter.drawText(QRectF(left, top + titleHeight + lineSpacing, columnWidth, subtitleHeight),
        Qt::AlignLeft | Qt::AlignVCenter, line);
}

} // namespace today
