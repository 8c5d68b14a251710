/*
 * Builds the card shown over the board after a solve and plays its entrance. The constructor lays
 * out all the pieces and puts them in their waiting state: card pushed down, most pieces
 * transparent. Showing the view starts reveal(), a coroutine that takes timed steps from
 * revealSchedule and hands each to apply(), which moves the stage on, counts the streak or
 * releases the stickers. Run counters let a newer reveal or fade silence an older one, and the
 * scroll target is shared so that successive scrolls build on each other. Done and Next leave
 * through the callbacks given at construction.
 */
#include "screens/play/solved_view.h"

#include "screens/play/blur.h"
#include "screens/play/opacity.h"
#include "screens/play/solved_parts.h"
#include "screens/play/solved_text.h"
#include "screens/today/streak_badge.h"

#include "core/clock.h"
#include "engine/grader.h"
#include "ui/controls.h"
#include "ui/kit/press_button.h"
#include "ui/kit/symbol_view.h"
#include "ui/kit/themed_label.h"
#include "ui/sticker_view.h"
#include "ui/symbols.h"
#include "ui/theme_scope.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace screens::play {

namespace {

// Where the time, the best line and the rank line grow from as they come in.
constexpr double timeStartScale = 0.94;
constexpr double bestStartScale = 0.92;
constexpr double rankStartScale = 0.95;
// How far below its place a trophy row waits, in points, before it rises in.
constexpr double trophyDrop = 10;
// How long the last row brought into view stays there before a scrolling card returns to its top.
constexpr double restPause = 1.2;

// The colours come as members of the palette, not as values, so every paint looks them up in the
// theme it is handed and a change of theme needs no new button.
ui::PressButton *capsuleButton(
    const QString &text, QColor ui::Palette::*fill, QColor ui::Palette::*ink, QWidget *parent)
{
    auto *button = new ui::PressButton(ui::PressStyle::press(), parent);
    button->setText(text);
    button->setAccessibleName(text);
    button->setMinimumHeight(52);
    button->setPreferredSize(QSize(120, 52));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setPainter(
        [button, fill, ink](QPainter &painter, const QRectF &rect, const ui::Theme &theme) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(theme.palette.*fill);
            // Half the height makes the ends half circles: a button 52 high gets a radius of 26.
            // The pixel theme keeps nearly square corners.
            const double radius = theme.isPixel() ? 4 : rect.height() / 2;
            painter.drawRoundedRect(rect, radius, radius);
            painter.setFont(theme.uiFont(17, QFont::DemiBold));
            painter.setPen(theme.palette.*ink);
            painter.drawText(rect, Qt::AlignCenter, button->text());
        });
    return button;
}

// The card's content keeps every piece at its natural height; what does not fit scrolls.
class ScrolledContent : public QWidget
{
public:
    // A resizable scroll area shrinks its widget no further than this hint, so the full height
    // here is what turns missing room into scroll range. The zero width lets the content narrow
    // with the card. A layout must be installed before the hint is asked for.
    QSize minimumSizeHint() const override { return { 0, layout()->totalSizeHint().height() }; }
};

// A drawing that goes with the card's scrolling content: it follows the scroll position and
// takes its place anew whenever the watched widget moves or changes size.
class ScrollerOverlay : public QWidget
{
public:
    ScrollerOverlay(QScrollArea *scroller, QWidget *parent, QWidget *watched)
        : QWidget(parent)
        , m_scroller(scroller)
    {
        // The overlays lie over or beside the scrolling content, so clicks and wheel turns have to
        // pass through them.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        watched->installEventFilter(this);
        connect(scroller->verticalScrollBar(), &QScrollBar::valueChanged, this,
            qOverload<>(&QWidget::update));
        // The range can change while the value stays put, as when the card gets shorter at scroll
        // position 0; what lies beyond an edge then changes too.
        connect(scroller->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            qOverload<>(&QWidget::update));
    }

protected:
    // Runs only from the event filter, not from the constructor, where the derived part does not
    // exist yet. An overlay therefore gets its first geometry from the watched widget's first move
    // or resize.
    virtual void place() = 0;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move)
            place();
        // The filter only looks on: the event still goes to the watched widget.
        return QWidget::eventFilter(watched, event);
    }

    QScrollArea *scroller() const { return m_scroller; }
    const QScrollBar *bar() const { return m_scroller->verticalScrollBar(); }

private:
    QScrollArea *m_scroller;
};

// Over the edges of the card's scrolling content: the card's surface fading in where more content
// lies beyond the edge, so text leaves softly instead of being cut.
class EdgeFade : public ScrollerOverlay
{
public:
    explicit EdgeFade(QScrollArea *scroller)
        : ScrollerOverlay(scroller, scroller, scroller->viewport())
    {
    }

protected:
    void place() override
    {
        // The fade is a child of the scroller, like the viewport, so the viewport's geometry can
        // be used as it is. Raising it keeps it above that sibling.
        setGeometry(scroller()->viewport()->geometry());
        raise();
    }

    void paintEvent(QPaintEvent *) override
    {
        const QColor surface = ui::themeOf(this).palette.surface;
        // Keeps the surface's own red, green and blue at zero alpha, so only the opacity changes
        // along the gradient.
        QColor clear = surface;
        clear.setAlpha(0);
        QPainter painter(this);
        // At most a quarter of the height each, so the two fades together never cover more than
        // half of a low card: at a height of 60 each is 15 deep, from 88 up each is 22.
        const double depth = std::min(22.0, height() / 4.0);
        if (bar()->value() > bar()->minimum()) {
            QLinearGradient top(0, 0, 0, depth);
            top.setColorAt(0, surface);
            top.setColorAt(1, clear);
            painter.fillRect(QRectF(0, 0, width(), depth), top);
        }
        if (bar()->value() < bar()->maximum()) {
            QLinearGradient bottom(0, height() - depth, 0, height());
            bottom.setColorAt(0, clear);
            bottom.setColorAt(1, surface);
            painter.fillRect(QRectF(0, height() - depth, width(), depth), bottom);
        }
    }
};

// A chevron in the gap between the card's scrolling content and its footer while more content
// lies below: the fade alone does not tell a player that the card scrolls. Drawn in the gap, it
// never covers the content.
class MoreBelow : public ScrollerOverlay
{
public:
    // scroller lies in a layout of its parent, gap points above the next piece.
    MoreBelow(QScrollArea *scroller, int gap)
        : ScrollerOverlay(scroller, scroller->parentWidget(), scroller)
        , m_gap(gap)
    {
    }

protected:
    void place() override
    {
        const QRect area = scroller()->geometry();
        // QRect::bottom() is the last row inside the rectangle, hence the + 1: a scroller at 28
        // with height 300 has its bottom at 327, and the strip starts at 328.
        setGeometry(area.left(), area.bottom() + 1, area.width(), m_gap);
    }

    void paintEvent(QPaintEvent *) override
    {
        if (bar()->value() >= bar()->maximum())
            return;
        // The chevron is 4.5 high, so its tip goes 2.25 below the middle to centre it: in a gap of
        // 22 the arms start at 8.75 and meet at 13.25.
        const QPointF tip(width() / 2.0, height() / 2.0 + 2.25);
        QPainterPath chevron;
        chevron.moveTo(tip + QPointF(-7, -4.5));
        chevron.lineTo(tip);
        chevron.lineTo(tip + QPointF(7, -4.5));
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(
            ui::themeOf(this).palette.inkSoft, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(chevron);
    }

private:
    int m_gap;
};

} // namespace

// The parameters are moved from, so store.best() reads m_game, not game. Members are initialised
// in the order the class declares them, so m_game has to stay declared before m_best.
SolvedView::SolvedView(game::FinishResult result, game::SavedGame game,
    const game::SudokuStore &store, std::optional<online::ScoreResult> rank,
    std::function<void()> onNext, std::function<void()> onDone, QWidget *parent, Wait wait)
    : QWidget(parent)
    , m_result(std::move(result))
    , m_game(std::move(game))
    , m_rank(std::move(rank))
    , m_best(store.best(m_game.difficulty, false))
    , m_onNext(std::move(onNext))
    , m_onDone(std::move(onDone))
    , m_wait(std::move(wait))
{
    const auto day = m_game.kind.day();
    // Has to be settled before build(), since buildButtons() makes the Next button only when this
    // holds. The scope is spelled out to reach the free function. Practice has no day and passes
    // an empty set, which that function does not look at.
    m_nextAvailable = screens::play::nextAvailable(
        m_game.kind, day ? store.dailiesSolved(*day) : std::set<engine::Difficulty> {});
    setFocusPolicy(Qt::StrongFocus);
    // Mouse events that nothing here accepts would otherwise travel on to the parent widget.
    setAttribute(Qt::WA_NoMousePropagation);
    build();
}

SolvedView::~SolvedView() = default;

QWidget *SolvedView::card() const
{
    return m_holder->body();
}

// In this view's coordinates: mapTo climbs through the parents in between, so the body's place
// inside its holder is counted in.
QRect SolvedView::cardGeometry() const
{
    QWidget *body = m_holder->body();
    return QRect(body->mapTo(this, QPoint(0, 0)), body->size());
}

void SolvedView::build()
{
    auto *body = new CardBody;
    auto *card = new QVBoxLayout(body);
    card->setContentsMargins(24, 28, 24, 20);
    card->setSpacing(22);

    // Everything but the actions scrolls when the card meets the top of the view; the actions
    // stay in view below it.
    auto *content = new ScrolledContent;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(22);

    auto *header = new QVBoxLayout;
    header->setSpacing(6);
    auto *subtitle = new ui::ThemedLabel(
        solvedSubtitle(m_game), ui::TextStyle::ui(13, QFont::Medium, &ui::Palette::inkSoft));
    subtitle->setAlignment(Qt::AlignCenter);
    header->addWidget(subtitle);
    header->addWidget(new ui::ThemedTitle(QStringLiteral("Solved"), 34), 0, Qt::AlignHCenter);
    column->addLayout(header);

    column->addWidget(buildTimeBlock());
    m_stats = new StatsRow(m_result.record.mistakes, m_result.record.hints);
    column->addWidget(m_stats);
    if (m_result.record.kind.isDaily())
        column->addWidget(buildStreakRow());
    if (!m_result.stickers.isEmpty())
        column->addWidget(buildStickers());
    if (!m_result.earned.isEmpty())
        column->addLayout(buildTrophies());

    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bars are hidden but still keep value and range, which the overlays read and scrollTo()
    // drives.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(content);
    // The card's own surface shows through (setting the widget turned its filling on).
    content->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    card->addWidget(m_scroll, 1);
    new EdgeFade(m_scroll);
    // Must follow the scroller's addWidget: only then is the card body the scroller's parent,
    // which the chevron takes as its own parent. The layout's spacing is the gap it draws in.
    new MoreBelow(m_scroll, card->spacing());
    card->addWidget(buildButtons());

    // Needs m_buttons, which buildButtons() has set just above, as the footer whose height the
    // card keeps free.
    m_holder = new SolvedCard(body, content, m_buttons);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_holder);

    // From here on the pieces get the state they wait in. It has to agree with what setStage()
    // gives a piece whose stage has not come, or the piece would jump when the first stage is
    // applied.
    m_holder->setOffset(500);
    m_time->setScale(timeStartScale);
    m_bestLine->setScale(bestStartScale);
    // The streak row exists for dailies only, so the list can hold a null pointer.
    for (QWidget *gated :
        std::initializer_list<QWidget *> { m_time, m_buttons, m_bestLine, m_stats, m_streakRow })
        if (gated)
            setOpacity(gated, 0);
    for (QWidget *widget : std::as_const(m_stickerTiles))
        setOpacity(widget, 0);
    for (QWidget *widget : std::as_const(m_trophyRows)) {
        setOpacity(widget, 0);
        setDrawnOffset(widget, trophyDrop);
    }
    // The rank line belongs to no stage: it is there from the start when a rank came along,
    // otherwise setRank() brings it in later.
    m_rankLine->setVisible(showsRankLine());
}

QWidget *SolvedView::buildTimeBlock()
{
    auto *block = new QWidget;
    auto *layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_time = new ClockLine(core::Clock::format(m_result.record.seconds), 64);
    layout->addWidget(m_time, 0, Qt::AlignHCenter);

    const BestLine best = bestLine(m_result, m_best);
    m_bestLine = best.kind == BestLine::Kind::newBest
        ? new IconLine(
            QStringLiteral("star.fill"), best.text, &ui::Palette::accentInk, &ui::Palette::accent)
        : new IconLine({}, best.text, &ui::Palette::inkSoft);
    // The line is made even when there is nothing to say and merely hidden, so build() and
    // setStage() can scale and fade it without a null check.
    m_bestLine->setVisible(best.kind != BestLine::Kind::none);
    layout->addWidget(m_bestLine, 0, Qt::AlignHCenter);

    // Made with empty text when there is no rank yet, so that setRank() has a line to fill.
    m_rankLine = new IconLine(
        QStringLiteral("list.number"), rankLine(m_rank).value_or(QString()), &ui::Palette::accent);
    layout->addWidget(m_rankLine, 0, Qt::AlignHCenter);
    return block;
}

// Sets m_flame and m_streakNumber, which setShownStreak() updates later; on practice cards this is
// not called and there is no number to update.
QWidget *SolvedView::buildStreakRow()
{
    m_streakRow = new QWidget;
    auto *row = new QHBoxLayout(m_streakRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_flame = new ui::SymbolView(
        QStringLiteral("flame.fill"), 20, today::StreakBadge::flameRole(m_shownStreak));
    m_streakNumber = new ui::ThemedLabel(QString::number(m_shownStreak),
        ui::TextStyle::clock(20, QFont::DemiBold, &ui::Palette::ink));
    row->addStretch();
    row->addWidget(m_flame);
    row->addWidget(m_streakNumber);
    row->addWidget(new ui::ThemedLabel(
        QStringLiteral("day streak"), ui::TextStyle::ui(15, QFont::Medium, &ui::Palette::inkSoft)));
    row->addStretch();
    return m_streakRow;
}

QWidget *SolvedView::buildStickers()
{
    auto *section = new QWidget;
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(new SpacedHeading(stickersHeading(int(m_result.stickers.size()))));
    auto *row = new QHBoxLayout;
    row->setSpacing(14);
    row->addStretch();
    // The heading above counts all the new stickers, while tiles are made for the first
    // maxStickerTiles only. With fewer stickers mid() returns just those.
    const auto shown = m_result.stickers.mid(0, maxStickerTiles);
    for (const core::Sticker &sticker : shown) {
        auto *tile = new QWidget;
        tile->setMaximumWidth(90);
        auto *tileLayout = new QVBoxLayout(tile);
        tileLayout->setContentsMargins(0, 0, 0, 0);
        tileLayout->setSpacing(6);
        tileLayout->addWidget(new ui::StickerView(sticker, 62), 0, Qt::AlignHCenter);
        auto *name = new ui::ThemedLabel(
            sticker.name, ui::TextStyle::ui(11, QFont::Medium, &ui::Palette::ink));
        name->setAlignment(Qt::AlignCenter);
        tileLayout->addWidget(name);
        row->addWidget(tile);
        m_stickerTiles.append(tile);
    }
    row->addStretch();
    // Joining the section's layout makes the section the parent of the tiles; releaseStickers()
    // relies on that when it scrolls to the first tile's parent.
    layout->addLayout(row);
    return section;
}

QLayout *SolvedView::buildTrophies()
{
    // The rows sit straight on the card, so a row drawn lower as it waits keeps all of it on
    // the card rather than being cut off at the foot of a section of its own.
    auto *layout = new QVBoxLayout;
    layout->setSpacing(8);
    for (const game::Trophy &trophy : m_result.earned.mid(0, maxTrophyRows)) {
        auto *row = new QWidget;
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(12);
        rowLayout->addWidget(new SymbolBadge(trophy.symbol, 34, 16));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(1);
        texts->addWidget(new ui::ThemedLabel(
            trophy.name, ui::TextStyle::ui(15, QFont::DemiBold, &ui::Palette::ink)));
        texts->addWidget(new ui::ThemedLabel(
            trophy.detail, ui::TextStyle::ui(12, QFont::Medium, &ui::Palette::inkSoft)));
        rowLayout->addLayout(texts, 1);
        layout->addWidget(row);
        // The position in this list sets the time of entrance: setStage() opens row i at stage 5 +
        // i.
        m_trophyRows.append(row);
    }
    return layout;
}

QWidget *SolvedView::buildButtons()
{
    m_buttons = new QWidget;
    auto *column = new QVBoxLayout(m_buttons);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    m_share = new ui::PressButton(ui::PressStyle::press(), m_buttons);
    m_share->setAccessibleName(QStringLiteral("Share"));
    m_share->setFixedSize(52, 52);
    m_share->setPainter([](QPainter &painter, const QRectF &rect, const ui::Theme &theme) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme.palette.surfaceHigh);
        painter.drawEllipse(rect);
        ui::Symbols::paint(painter, rect, u"square.and.arrow.up", theme.palette.ink, 17);
    });
    connect(m_share, &QAbstractButton::clicked, this, &SolvedView::share);
    row->addWidget(m_share);
    m_done = capsuleButton(
        QStringLiteral("Done"), &ui::Palette::surfaceHigh, &ui::Palette::ink, m_buttons);
    // Calling an empty std::function throws, so the callback is tested first; Next does the same.
    connect(m_done, &QAbstractButton::clicked, this, [this] {
        if (m_onDone)
            m_onDone();
    });
    row->addWidget(m_done, 1);
    // Without a next puzzle m_next is not made, and keyPressEvent() takes that as the sign to give
    // Return to Done.
    if (m_nextAvailable) {
        m_next = capsuleButton(
            nextTitle(m_game.kind), &ui::Palette::accent, &ui::Palette::accentInk, m_buttons);
        connect(m_next, &QAbstractButton::clicked, this, [this] {
            if (m_onNext)
                m_onNext();
        });
        row->addWidget(m_next, 1);
    }
    column->addLayout(row);
    m_copied = new ui::ThemedLabel(QStringLiteral("Summary copied to the clipboard"),
        ui::TextStyle::ui(12, QFont::Medium, &ui::Palette::inkSoft));
    m_copied->setAlignment(Qt::AlignCenter);
    // A hidden widget takes no room in the layout, so the footer grows by this line only once
    // something was copied.
    m_copied->hide();
    column->addWidget(m_copied);
    return m_buttons;
}

QString SolvedView::shareText() const
{
    // The scope is needed because this member hides the free function of the same name.
    return screens::play::shareText(m_result, m_game);
}

bool SolvedView::showsRankLine() const
{
    return rankLine(m_rank).has_value();
}

void SolvedView::share()
{
    QGuiApplication::clipboard()->setText(shareText());
    m_copied->show();
    QPointer<ui::ThemedLabel> copied(m_copied);
    // The label is the timer's context, so the call is dropped if the view and its label go within
    // the 2.6 seconds.
    QTimer::singleShot(2600, m_copied, [copied] {
        if (copied)
            copied->hide();
    });
}

void SolvedView::setRank(const std::optional<online::ScoreResult> &rank)
{
    m_rank = rank;
    const auto line = rankLine(rank);
    // Set before the early return below, so a rank that changes while the line is showing gets its
    // new numbers without playing the entrance again.
    m_rankLine->setText(line.value_or(QString()));
    const bool show = line.has_value();
    if (show == m_rankLine->isVisible())
        return;
    m_rankLine->setVisible(show);
    if (show) {
        // The first call sets the starting value at once, the second animates from there; the
        // scale below works the same way.
        setOpacity(m_rankLine, 0);
        setOpacity(m_rankLine, 1, ui::Ease::easeOut(0.25));
        m_rankLine->setScale(rankStartScale);
        m_rankLine->setScale(1, ui::Ease::easeOut(0.25));
    }
}

void SolvedView::setBackdrop(const QImage &image)
{
    // A stand-in for a thin blur material: blurred at a quarter of the size, drawn smoothly
    // scaled back up.
    m_backdrop = image.isNull()
        ? QImage()
        : blurred(
            image.scaled(image.size() / 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), 6);
    update();
}

void SolvedView::fadeIn(const ui::Curve &curve)
{
    // Each fade takes a new number, and a step of an older fade that finds another number in
    // m_fade does nothing. Two fades thus never both write the opacity. The guard covers a view
    // destroyed while the animation still calls back.
    const int run = ++m_fade;
    m_backdropOpacity = 0;
    update();
    QPointer<SolvedView> self(this);
    ui::animate(this, curve, [self, run](double t) {
        if (!self || self->m_fade != run)
            return;
        // A spring curve can run past 1 before it settles, while an opacity must stay within 0 and
        // 1.
        self->m_backdropOpacity = std::clamp(t, 0.0, 1.0);
        self->update();
    });
}

void SolvedView::paintEvent(QPaintEvent *)
{
    const ui::Theme &theme = ui::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Applies to picture and wash alike: halfway through a fade the plain wash of 0.8 covers at
    // 0.4.
    painter.setOpacity(m_backdropOpacity);
    if (!m_backdrop.isNull()) {
        painter.drawImage(rect(), m_backdrop);
        QColor wash = theme.palette.background;
        wash.setAlphaF(0.35);
        painter.fillRect(rect(), wash);
    } else {
        // Without a blurred picture the board shows through sharply, so the wash has to be much
        // denser.
        QColor wash = theme.palette.background;
        wash.setAlphaF(0.8);
        painter.fillRect(rect(), wash);
    }
}

void SolvedView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimised window returns;
    // they must not play the entrance again.
    if (event->spontaneous())
        return;
    setFocus(Qt::OtherFocusReason);
    reveal();
}

void SolvedView::keyPressEvent(QKeyEvent *event)
{
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool isEscape = event->key() == Qt::Key_Escape;
    // With a Next button, Return goes on and Escape is Done. Without one, Return is Done and
    // Escape is left to the base class like any other key. click() sends the key the same way as
    // the mouse.
    if (m_next && isReturn) {
        m_next->click();
    } else if ((m_next && isEscape) || (!m_next && isReturn)) {
        m_done->click();
    } else {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void SolvedView::mousePressEvent(QMouseEvent *event)
{
    // The backdrop swallows clicks so the board beneath stays still.
    event->accept();
}

QCoro::Task<> SolvedView::reveal()
{
    QPointer self(this);
    // Showing the view again starts another reveal while an earlier one may still be waiting; the
    // earlier one finds a newer number after its wait and ends.
    const int run = ++m_run;
    m_revealed = false;
    m_hardest = engine::Grader::grade(m_game.givens, engine::Technique::swordfish).hardest;
    static_cast<StatsRow *>(m_stats)->setHardest(hardestText(m_hardest));
    // The opening number, set before the first wait; the countStreak step later replaces it with
    // the streak of the result.
    setShownStreak(initialShownStreak(m_result.streak, m_result.streakGrew));
    const auto steps = revealSchedule(int(m_result.stickers.size()), int(m_result.earned.size()),
        m_result.streakGrew, ui::reduceMotionOf(this));
    const Wait wait = m_wait; // the view may go while this runs
    for (const RevealStep &step : steps) {
        if (step.wait > 0)
            co_await wait(step.wait);
        // Checked after every wait and before any member is touched. The pointer comes first,
        // since m_run lives in the view that may be gone. The same pair follows the pause below.
        if (!self || self->m_run != run)
            co_return;
        self->apply(step);
    }
    // Rows that came in below the fold were walked to as they appeared; after a look at the
    // last of them the card comes to rest on its top, the chevron at its foot showing the rest.
    if (m_scroll->verticalScrollBar()->maximum() > 0) {
        co_await wait(restPause);
        if (!self || self->m_run != run)
            co_return;
        self->scrollTo(0, ui::Ease::easeInOut(0.6));
    }
    // Set before the signal, so a slot that asks already finds the reveal finished. On a scrolling
    // card the return to the top has only begun at this point.
    self->m_revealed = true;
    Q_EMIT self->revealed();
}

void SolvedView::apply(const RevealStep &step)
{
    switch (step.kind) {
    case RevealStep::Kind::stage: {
        static const ui::Curve curves[] = { ui::Spring { 0.5, 0.82 }, ui::Spring { 0.4, 0.86 },
            ui::Spring { 0.36, 0.86 }, ui::Ease::easeOut(0.3) };
        // Stages 1 to 4 map to entries 0 to 3. The clamp keeps the index inside the table for
        // other stages too; from 5 on, the trophy rows use their own spring instead.
        const int index = std::clamp(step.stage - 1, 0, 3);
        setStage(
            step.stage, step.stage >= 5 ? ui::Curve(ui::Spring { 0.36, 0.86 }) : curves[index]);
        break;
    }
    case RevealStep::Kind::countStreak:
        setShownStreak(m_result.streak);
        break;
    case RevealStep::Kind::releaseStickers:
        releaseStickers();
        break;
    // Nothing to change here: such a step counts only for its wait, which reveal() has already
    // done.
    case RevealStep::Kind::pace:
        break;
    }
}

// Sets every gated piece from the stage number alone, so stages may be skipped or repeated. At
// stage 6, for example, trophy rows 0 and 1 are in place while row 2 stays transparent and
// lowered. The card itself only slides in, from stage 1 on, and is not sent back by a lower stage.
void SolvedView::setStage(int stage, const ui::Curve &curve)
{
    m_stage = stage;
    if (stage >= 1)
        m_holder->slideTo(0, curve);
    auto gate = [&](QWidget *widget, int opensAt) {
        if (widget)
            setOpacity(widget, stage >= opensAt ? 1 : 0, curve);
    };
    m_time->setScale(stage >= 2 ? 1 : timeStartScale, curve);
    m_bestLine->setScale(stage >= 3 ? 1 : bestStartScale, curve);
    gate(m_time, 2);
    gate(m_buttons, 2);
    gate(m_bestLine, 3);
    gate(m_stats, 3);
    gate(m_streakRow, 4);
    for (int i = 0; i < m_trophyRows.size(); ++i) {
        gate(m_trophyRows[i], 5 + i);
        setDrawnOffset(m_trophyRows[i], stage >= 5 + i ? 0 : trophyDrop, curve);
        // Only the row that this very stage opens is scrolled to; rows opened earlier had their
        // turn.
        if (stage == 5 + i)
            bringIntoView(m_trophyRows[i], curve);
    }
    Q_EMIT stageChanged(stage);
}

void SolvedView::setShownStreak(int streak)
{
    // Compared before the new value is stored, so the flame bounces only when the number really
    // changes.
    const bool changed = streak != m_shownStreak;
    m_shownStreak = streak;
    if (!m_streakNumber)
        return;
    m_streakNumber->setText(QString::number(streak));
    m_flame->setRole(today::StreakBadge::flameRole(streak));
    if (changed)
        m_flame->bounce();
}

void SolvedView::bringIntoView(QWidget *piece, const ui::Curve &curve)
{
    // On a short card the reveal walks down its content, so nothing earned stays out of sight.
    const QScrollBar *bar = m_scroll->verticalScrollBar();
    const QWidget *content = m_scroll->widget();
    const int top = piece->mapTo(content, QPoint(0, 0)).y();
    const int bottom = top + piece->height();
    // While a scroll is running the bar is somewhere on its way, so the next step is worked out
    // from where that scroll will end.
    int to = m_scrolling ? m_scrollTarget : bar->value();
    // Moves just far enough to show the piece's foot: with a viewport of 300 and a piece from 340
    // to 390, to goes from 0 to 90.
    if (bottom > to + m_scroll->viewport()->height())
        to = bottom - m_scroll->viewport()->height();
    // The top wins over the foot for a piece taller than the viewport: from 100 to 450 in a
    // viewport of 300, the foot asks for 150 but the card stops at 100. This also scrolls back up
    // to a piece above the visible part.
    scrollTo(std::clamp(std::min(to, top), 0, bar->maximum()), curve);
}

void SolvedView::scrollTo(int value, const ui::Curve &curve)
{
    QScrollBar *bar = m_scroll->verticalScrollBar();
    const int from = bar->value();
    m_scrollTarget = value;
    // A newer scroll takes over from one still running, so the card ends where it was last sent.
    if (m_scrolling)
        m_scrolling->stop();
    // Comes after the stop above, so a call for the present position still ends a scroll that was
    // leading away from it.
    if (value == from)
        return;
    QPointer<QScrollBar> guard(bar);
    // Each step is counted from the fixed start, so rounding does not add up: from 90 to 0, t =
    // 0.5 gives 45. A spring may pass the target for a moment; the bar itself keeps the value
    // within its range.
    m_scrolling = ui::animate(this, curve, [guard, from, value](double t) {
        if (guard)
            guard->setValue(from + int(std::lround((value - from) * t)));
    });
}

void SolvedView::releaseStickers()
{
    m_stickersShown = true;
    // The parent is the whole sticker section, so the heading and all the tiles, which share one
    // row, come into view with a single scroll.
    if (!m_stickerTiles.isEmpty())
        bringIntoView(m_stickerTiles.first()->parentWidget(), ui::Ease::easeOut(0.3));
    for (int i = 0; i < m_stickerTiles.size(); ++i) {
        QPointer<QWidget> tile(m_stickerTiles[i]);
        // The tiles start 120 ms apart, the first with no delay and the third after 240 ms. Each
        // timer belongs to its tile and is dropped with it.
        QTimer::singleShot(120 * i, tile, [tile] {
            if (tile)
                enterTile(tile, ui::Spring { 0.42, 0.78 });
        });
    }
}

} // namespace screens::play
