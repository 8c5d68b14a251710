/*
 * Lays out the trophies as pressable tiles and ties each to a detail sheet. Data comes in through
 * refresh, which runs once at construction and again at every trophiesChanged, and copies dates
 * from the store into the tiles. A press goes the other way: the tile's click reaches
 * setSelectedTrophy, which records the selection, opens the sheet and emits the change. When the
 * sheet is dismissed, the selection is cleared again.
 */
#include "screens/me/trophy_grid.h"

#include "game/sudoku_store.h"
#include "screens/me/me_texts.h"
#include "screens/me/medallion.h"
#include "screens/me/selection_sheet.h"
#include "screens/me/themed_part.h"
#include "screens/me/trophy_detail.h"
#include "screens/me/two_line_caption.h"
#include "ui/controls.h"
#include "ui/kit/sheet.h"
#include "ui/kit/themed_label.h"
#include "ui/theme_scope.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace me {

namespace {

constexpr double medal = 52;
constexpr double paddingY = 14;
constexpr double paddingX = 6;
constexpr double spacing = 10;

QFont nameFont(const ui::Theme &theme)
{
    return theme.uiFont(12, QFont::DemiBold);
}

// Two name lines are counted whatever the name's length, which keeps rows even. With a line
// spacing of 14.4 the sum is 28 + 52 + 10 + 28.8 = 118.8, rounded up to 119 so that the cast to
// int in the size hints can't cut the text.
double tileHeight(const ui::Theme &theme)
{
    return std::ceil(
        2 * paddingY + medal + spacing + 2 * QFontMetricsF(nameFont(theme)).lineSpacing());
}

} // namespace

QString trophyAccessibleName(const game::Trophy &trophy, bool earned)
{
    return trophy.name + QStringLiteral(", ")
        + (earned ? QStringLiteral("earned") : QStringLiteral("locked"));
}

TrophyTile::TrophyTile(const game::Trophy &trophy, std::optional<QDateTime> earned, QWidget *parent)
    : ui::PressButton(ui::PressStyle::press(0.95), parent)
    , m_trophy(trophy)
    , m_earned(std::move(earned))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QStringLiteral("trophy.") + trophy.id);
    setAccessibleName(trophyAccessibleName(m_trophy, isEarned()));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The base button calls this to draw; the theme arrives as an argument, so paintTile needn't
    // look it up.
    setPainter([this](QPainter &painter, const QRectF &rect, const ui::Theme &theme) {
        paintTile(painter, rect, theme);
    });
}

void TrophyTile::setEarned(std::optional<QDateTime> earned)
{
    // refresh calls this for each tile at every store change, so an equal date returns early and
    // spares the repaint.
    if (earned == m_earned)
        return;
    m_earned = std::move(earned);
    // The spoken name includes the earned state and must be renewed together with the date.
    setAccessibleName(trophyAccessibleName(m_trophy, isEarned()));
    update();
}

QSize TrophyTile::sizeHint() const
{
    return QSize(110, int(tileHeight(ui::themeOf(this))));
}

QSize TrophyTile::minimumSizeHint() const
{
    // The narrowest tile is the medal plus its side padding, 52 + 2 * 6 = 64; the height is the
    // same as in sizeHint because it depends on the theme alone.
    return QSize(int(medal + 2 * paddingX), int(tileHeight(ui::themeOf(this))));
}

bool TrophyTile::event(QEvent *event)
{
    // Both size hints depend on the theme's font, so the layout has to be told to ask for them
    // again. The event still goes on to the button, which handles it as usual.
    if (changesMeasure(event))
        updateGeometry();
    return ui::PressButton::event(event);
}

void TrophyTile::paintTile(QPainter &painter, const QRectF &rect, const ui::Theme &theme) const
{
    const ui::Palette &palette = theme.palette;
    const double radius = theme.isPixel() ? 3 : 18;
    const double border = theme.isPixel() ? 2 : 0.5;
    // A pen is centred on its path, so the outline is moved in by half its width to stay within
    // the tile. In the pixel style a border of 2 moves it by 1 and turns the radius of 3 into 2.
    const QRectF inner = rect.adjusted(border / 2, border / 2, -border / 2, -border / 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette.surface);
    painter.drawRoundedRect(rect, radius, radius);
    painter.setPen(QPen(palette.hairline, border));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(inner, radius - border / 2, radius - border / 2);

    const QRectF square(rect.center().x() - medal / 2, rect.top() + paddingY, medal, medal);
    paintMedallion(painter, square, MedallionLook::of(theme, m_trophy.symbol, isEarned()));

    const QFont font = nameFont(theme);
    painter.setPen(isEarned() ? palette.ink : palette.inkFaint);
    // The caption starts 14 + 52 + 10 = 76 below the tile's top and gets the two lines that
    // tileHeight reserved; a short name leaves the second one blank.
    paintTwoLineCaption(painter,
        QRectF(rect.left() + paddingX, square.bottom() + spacing, rect.width() - 2 * paddingX,
            2 * QFontMetricsF(font).lineSpacing()),
        m_trophy.name, font);
}

TrophyGrid::TrophyGrid(game::SudokuStore &store, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_sheet(new SelectionSheet(this))
{
    setObjectName(QStringLiteral("me.trophies"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *heading = new QHBoxLayout;
    heading->addWidget(new ui::SectionLabel(QStringLiteral("Trophies")), 1);
    m_count = new ui::ThemedLabel(
        QString(), ui::TextStyle::clock(13, QFont::Medium, &ui::Palette::inkSoft));
    heading->addWidget(m_count);
    column->addLayout(heading);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);
    const QList<game::Trophy> &all = game::Trophies::all();
    for (int i = 0; i < all.size(); ++i) {
        // Tiles start out locked; the refresh call below gives them their real state.
        auto *tile = new TrophyTile(all[i], std::nullopt);
        // The lambda keeps its own copy of the trophy, so it doesn't depend on the list or on the
        // loop variable.
        connect(tile, &QAbstractButton::clicked, this, [this, trophy = all[i]] {
            core::Haptics::shared().play(core::Haptics::Event::tick);
            setSelectedTrophy(trophy);
        });
        // Fills row by row: the trophy at index 7 lands in row 2, column 1, both counted from 0.
        grid->addWidget(tile, i / 3, i % 3);
        m_tiles.append(tile);
    }
    // Equal stretch gives the three columns the same share of the width.
    for (int c = 0; c < 3; ++c)
        grid->setColumnStretch(c, 1);
    column->addLayout(grid);

    connect(&store, &game::SudokuStore::trophiesChanged, this, &TrophyGrid::refresh);
    refresh();
    // Resetting the selection here lets the same trophy be opened again: otherwise
    // setSelectedTrophy would find it equal to m_selected and return without showing anything.
    connect(m_sheet, &SelectionSheet::dismissed, this, [this] {
        m_selected.reset();
        Q_EMIT selectedTrophyChanged();
    });
}

QString TrophyGrid::countText() const
{
    return countOfText(m_store.trophies().size(), game::Trophies::all().size());
}

void TrophyGrid::refresh()
{
    m_count->setText(countText());
    const QMap<QString, QDateTime> &earned = m_store.trophies();
    for (TrophyTile *tile : std::as_const(m_tiles)) {
        // Looks up each tile's id instead of walking the map, so a trophy that has left the map
        // goes back to locked, and ids without a tile are passed over.
        const auto found = earned.constFind(tile->trophy().id);
        tile->setEarned(found == earned.cend() ? std::nullopt : std::optional(*found));
    }
}

void TrophyGrid::setSelectedTrophy(const std::optional<game::Trophy> &trophy)
{
    // Selecting the current trophy again neither presents a second sheet nor emits the signal.
    if (trophy == m_selected)
        return;
    m_selected = trophy;
    if (trophy)
        m_sheet->show([this, &trophy] { return presentTrophyDetail(this, m_store, *trophy); });
    else
        m_sheet->close();
    Q_EMIT selectedTrophyChanged();
}

ui::Sheet *TrophyGrid::sheet() const
{
    return m_sheet->sheet();
}

} // namespace me
