/*
 * Shows the games as a scrolling list of painted rows, the first page of a stack, and lays the
 * chosen game's root view over it as a further page. A click carries the game's id to open(),
 * which finds the game again in m_games and swaps the cover. The rows paint from references into
 * m_games, so that list must stay unchanged while they exist.
 */
#include "screens/shell/library_view.h"

#include "ui/controls.h"
#include "ui/kit/press_button.h"
#include "ui/symbols.h"
#include "ui/theme_scope.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace shell {

namespace {

// The 52 high icon tile with 14 above and below it, 80 in all; paintRow uses the same numbers.
constexpr double rowHeight = 52 + 2 * 14;

// One row: icon tile, name over summary, on a card.
void paintRow(QPainter &painter, const QRectF &rect, const ui::Theme &theme, const TavoGame &game)
{
    const ui::Palette &p = theme.palette;
    const double radius = theme.isPixel() ? 4 : theme.cornerRadius + 8;
    painter.setPen(QPen(p.hairline, 1));
    painter.setBrush(p.surface);
    // A pen of width 1 straddles its path, so the half-unit inset keeps the whole outline inside
    // the row.
    painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);

    const QRectF tile(rect.left() + 14, rect.top() + 14, 52, 52);
    painter.setPen(Qt::NoPen);
    painter.setBrush(p.background);
    painter.drawRoundedRect(tile, 14, 14);
    ui::Symbols::paint(painter, tile, game.symbol(), p.accent, 26);

    const double left = tile.right() + 16;
    const QRectF texts(left, rect.top() + 14, rect.right() - 14 - left, 52);
    const QFont name = theme.uiFont(18, QFont::DemiBold);
    const QFont summary = theme.uiFont(13, QFont::Medium);
    const double nameHeight = QFontMetricsF(name).height();
    const double summaryHeight = QFontMetricsF(summary).height();
    // Centres name, gap and summary as one block: line heights of 22 and 16 make 22 + 3 + 16 = 41,
    // so the name starts 20.5 above the middle.
    const double top = texts.center().y() - (nameHeight + 3 + summaryHeight) / 2;
    painter.setFont(name);
    painter.setPen(p.ink);
    painter.drawText(QRectF(texts.left(), top, texts.width(), nameHeight),
        Qt::AlignLeft | Qt::AlignVCenter, game.name());
    painter.setFont(summary);
    painter.setPen(p.inkSoft);
    painter.drawText(QRectF(texts.left(), top + nameHeight + 3, texts.width(), summaryHeight),
        Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetricsF(summary).elidedText(game.summary(), Qt::ElideRight, texts.width()));
}

} // namespace

LibraryView::LibraryView(GameList games, QWidget *parent)
    : QWidget(parent)
    , m_games(std::move(games))
    , m_stack(new QStackedWidget(this))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_stack);

    auto *background = new ui::ThemedBackground;
    auto *backgroundLayout = new QVBoxLayout(background);
    backgroundLayout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Leaves the viewport unfilled, as the list widget is below, so that the themed background
    // shows through both.
    scroll->viewport()->setAutoFillBackground(false);
    auto *list = new QWidget;
    list->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);
    column->addWidget(new ui::ThemedTitle(QStringLiteral("Tavo"), 40));
    // Reads the member, because the parameter was moved from in the initialiser list.
    for (const auto &game : m_games)
        column->addWidget(makeRow(*game));
    // Takes up the spare height, so a short list stays at the top.
    column->addStretch();
    scroll->setWidget(list);
    backgroundLayout->addWidget(scroll);
    m_stack->addWidget(background);
}

QWidget *LibraryView::makeRow(const TavoGame &game)
{
    auto *row = new ui::PressButton(ui::PressStyle::press(0.98, core::Haptics::Event::press));
    row->setAccessibleName(game.name());
    row->setPreferredSize(QSize(320, int(rowHeight)));
    row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Captures the game by reference, not by copy; the object belongs to m_games and has to
    // outlive every paint of the row.
    row->setPainter([&game](QPainter &painter, const QRectF &rect, const ui::Theme &theme) {
        paintRow(painter, rect, theme, game);
    });
    const QString id = game.id();
    connect(row, &QAbstractButton::clicked, this, [this, id] { open(id); });
    return row;
}

void LibraryView::open(const QString &id)
{
    if (m_cover) {
        m_stack->removeWidget(m_cover);
        // removeWidget() only takes the page out of the stack and does not delete it. Deletion
        // waits for the event loop, so a call that began in the old cover can still return through
        // it.
        m_cover->deleteLater();
    }
    m_openId = id;
    m_cover = nullptr;
    // The first game with the id wins if two share it.
    for (const auto &game : m_games) {
        if (game->id() == id) {
            m_cover = game->makeRootView();
            break;
        }
    }
    // An unknown id still gets a blank page, so the stack always has a widget to show; m_openId
    // keeps the id that was asked for.
    if (!m_cover)
        m_cover = new QWidget;
    m_stack->addWidget(m_cover);
    m_stack->setCurrentWidget(m_cover);
}

} // namespace shell
