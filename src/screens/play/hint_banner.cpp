/*
 * Builds the hint card and keeps it in step with the session's hint. Clicks only call the session;
 * its signals come back through setHint() or refresh(), which rewrites the labels, the dots and
 * the primary button from m_hint. New button text means a new fixed size, so refresh() goes on to
 * sizePrimary() and from there to arrangeFor(), which decides whether the buttons fit beside the
 * sentence. The direction of the body layout is shared state: measuring a height and resizing both
 * set it first.
 */
#include "screens/play/hint_banner.h"

#include "screens/play/board_geometry.h"
#include "screens/play/hint_text.h"

#include "game/game_session.h"
#include "ui/kit/press_button.h"
#include "ui/kit/symbol_view.h"
#include "ui/kit/themed_label.h"
#include "ui/symbols.h"
#include "ui/tabular_text.h"
#include "ui/theme_scope.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <cmath>
#include <variant>

namespace screens::play {

namespace {

bool isMistake(const game::Hint &hint)
{
    return std::holds_alternative<game::Hint::Mistake>(hint.kind);
}

ui::PressButton *circleButton(QWidget *parent, double side, double pressScale,
    const QString &symbol, double symbolSize, QColor ui::Palette::*role, const QString &name)
{
    auto *button = new ui::PressButton(ui::PressStyle::press(pressScale), parent);
    button->setPreferredSize(QSize(int(side), int(side)));
    button->setFixedSize(int(side), int(side));
    button->setAccessibleName(name);
    // The painter runs long after this function returns, so it captures by value. The role is a
    // pointer to a palette member, looked up at each paint, so the symbol takes its colour from
    // the theme passed in.
    button->setPainter(
        [symbol, symbolSize, role](QPainter &painter, const QRectF &rect, const ui::Theme &theme) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(theme.palette.surfaceHigh);
            painter.drawEllipse(rect);
            ui::Symbols::paint(painter, rect, symbol, theme.palette.*role, symbolSize);
        });
    return button;
}

} // namespace

HintBanner::HintBanner(const game::Hint &hint, game::GameSession &session, QWidget *parent)
    : QWidget(parent)
    , m_hint(hint)
    , m_session(session) // owned by the play screen; outlives the banner
    , m_icon(new ui::SymbolView(QStringLiteral("lightbulb.fill"), 13, &ui::Palette::accent))
    , m_title(new ui::ThemedLabel({}, ui::TextStyle::ui(14, QFont::DemiBold)))
    , m_progress(new HintProgress)
    , m_sentence(
          new ui::ThemedLabel({}, ui::TextStyle::ui(14, QFont::Normal, &ui::Palette::inkSoft)))
    , m_summary(new ui::ThemedLabel({}, ui::TextStyle::ui(12, QFont::Medium, &ui::Palette::error)))
    , m_close(circleButton(this, 24, 0.95, QStringLiteral("xmark"), 10, &ui::Palette::inkSoft,
          QStringLiteral("Close hint")))
    , m_back(circleButton(this, 34, 0.92, QStringLiteral("chevron.left"), 13, &ui::Palette::ink,
          QStringLiteral("Previous hint step")))
    , m_primary(new ui::PressButton(ui::PressStyle::press(0.94), this))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    // Keys belong to the play screen: a click on the banner must not leave them with a button
    // (or with nothing, once the banner goes).
    for (ui::PressButton *button : { m_close, m_back, m_primary })
        button->setFocusPolicy(Qt::NoFocus);
    m_sentence->setWordWrap(true);
    m_summary->setWordWrap(true);
    // Reads the hint and the text at paint time, so a switch between a mistake and another hint
    // needs a repaint but no new painter.
    m_primary->setPainter([this](QPainter &painter, const QRectF &rect, const ui::Theme &theme) {
        const bool mistake = isMistake(m_hint);
        painter.setPen(Qt::NoPen);
        painter.setBrush(mistake ? theme.palette.error : theme.palette.accent);
        painter.drawRoundedRect(rect, rect.height() / 2, rect.height() / 2);
        painter.setFont(theme.uiFont(14, QFont::DemiBold));
        painter.setPen(mistake ? theme.palette.errorInk : theme.palette.accentInk);
        painter.drawText(rect, Qt::AlignCenter, m_primary->text());
    });

    auto *header = new QHBoxLayout;
    header->setSpacing(7);
    header->addWidget(m_icon, 0, Qt::AlignVCenter);
    header->addWidget(m_title, 0, Qt::AlignVCenter);
    header->addWidget(m_progress, 0, Qt::AlignVCenter);
    header->addStretch(1);
    header->addSpacing(4);
    header->addWidget(m_close, 0, Qt::AlignVCenter);

    // The text sits at the bottom beside the buttons. A stretch above it rather than an aligned
    // layout: an aligned layout gets its size hint's height, and wrapped text needs more.
    auto *text = new QVBoxLayout;
    text->setSpacing(3);
    text->addStretch(1);
    text->addWidget(m_sentence);
    text->addWidget(m_summary);
    m_buttons = new QHBoxLayout;
    m_buttons->setSpacing(6);
    m_buttons->addWidget(m_back, 0, Qt::AlignVCenter);
    m_buttons->addWidget(m_primary, 0, Qt::AlignVCenter);
    m_body = new QBoxLayout(QBoxLayout::LeftToRight);
    m_body->setSpacing(10);
    m_body->addLayout(text, 1);
    m_body->addSpacing(4);
    m_body->addLayout(m_buttons);
    // Matches the initial left-to-right direction. arrangeFor() returns early while the direction
    // stays the same, so it would not set this alignment itself.
    m_body->setAlignment(m_buttons, Qt::AlignBottom);

    // The icon, labels and progress were created without a parent; adding their rows to this
    // widget's layout makes them its children, which it then owns.
    auto *card = new QVBoxLayout(this);
    card->setContentsMargins(margins, 11, margins, 11);
    card->setSpacing(8);
    card->addLayout(header);
    card->addLayout(m_body);

    // The handlers leave m_hint alone: the next hint arrives through hintChanged below.
    connect(m_close, &QAbstractButton::clicked, this, [this] { m_session.dismissHint(); });
    connect(m_back, &QAbstractButton::clicked, this, [this] { m_session.retreatHint(); });
    connect(m_primary, &QAbstractButton::clicked, this, [this] { m_session.advanceHint(); });
    // "Apply & next" depends on the notes on show.
    connect(&m_session, &game::GameSession::cellsChanged, this, [this] { refresh(); });
    connect(&m_session, &game::GameSession::gameChanged, this, [this] { refresh(); });
    // When the session's hint is gone the card keeps drawing the last one, since m_hint can't be
    // empty.
    connect(&m_session, &game::GameSession::hintChanged, this, [this] {
        if (m_session.hint())
            setHint(*m_session.hint());
    });
    // Has to come last. It reaches arrangeFor(), which uses m_body and m_buttons, and it unhides
    // widgets, which would open as windows of their own if they had no parent yet.
    refresh();
}

double HintBanner::cornerRadius(core::BoardStyle style)
{
    return style == core::BoardStyle::pixel ? 3 : 18;
}

// An equal hint is ignored, so a label that changes with the notes alone relies on the
// cellsChanged and gameChanged connections.
void HintBanner::setHint(const game::Hint &hint)
{
    if (hint == m_hint)
        return;
    m_hint = hint;
    refresh();
}

QString HintBanner::title() const
{
    return m_title->text();
}

QString HintBanner::sentence() const
{
    return m_sentence->text();
}

// Asks isHidden() rather than isVisible(): the answer follows what refresh() set, even while the
// banner itself isn't on screen.
QString HintBanner::summary() const
{
    return m_summary->isHidden() ? QString() : m_summary->text();
}

QString HintBanner::primaryText() const
{
    return m_primary->text();
}

bool HintBanner::showsBackButton() const
{
    return !m_back->isHidden();
}

void HintBanner::refresh()
{
    const bool mistake = isMistake(m_hint);
    m_icon->setName(
        mistake ? QStringLiteral("exclamationmark.circle.fill") : QStringLiteral("lightbulb.fill"));
    m_icon->setRole(mistake ? &ui::Palette::error : &ui::Palette::accent);
    m_title->setText(hintTitle(m_hint));
    const auto counter = progressCounter(m_hint);
    const auto *steps = std::get_if<game::Hint::Steps>(&m_hint.kind);
    // A hint without steps has no current index; 0 stands in.
    m_progress->setProgress(
        progressDots(m_hint), steps ? steps->index : 0, counter.value_or(QString()));
    m_progress->setHidden(!counter);
    m_sentence->setText(hintSentence(m_hint));
    const auto summary = hintSummary(m_hint);
    m_summary->setText(summary.value_or(QString()));
    m_summary->setHidden(!summary);
    m_back->setHidden(!m_hint.canGoBack());
    const engine::Step *step = m_hint.step();
    // The session is asked about notes only for a step that places no digit; with no step at all
    // the test stops before the dereference.
    const bool affects = step && !step->placement && m_session.hintAffectsNotes(*step);
    const QString label = primaryLabel(m_hint, affects);
    m_primary->setText(label);
    m_primary->setAccessibleName(label);
    // After setText(), because the size is measured from the button's text.
    sizePrimary();
    // The card's own border depends on the kind of hint, so the banner repaints as well as its
    // children.
    update();
}

void HintBanner::sizePrimary()
{
    const QFontMetricsF metrics(ui::themeOf(this).uiFont(14, QFont::DemiBold));
    // Leaves 14 points at each side of the text and 8 above and below, rounded up so a fraction
    // isn't clipped: a text 60.2 wide gives 88.2, so 89.
    const QSize size(int(std::ceil(metrics.horizontalAdvance(m_primary->text()) + 28)),
        int(std::ceil(metrics.height() + 16)));
    m_primary->setPreferredSize(size);
    m_primary->setFixedSize(size);
    m_primary->update();
    // A wider or narrower button changes the room left for the sentence without any resize of the
    // banner.
    if (width() > 0)
        arrangeFor(width());
}

void HintBanner::paintEvent(QPaintEvent *)
{
    const ui::Theme &theme = ui::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = cornerRadius(theme.style);
    const QRectF card(rect());
    painter.fillPath(continuousRect(card, radius), theme.palette.surface);
    QColor border = theme.palette.hairline;
    double width = 0.5;
    if (isMistake(m_hint)) {
        border = theme.palette.error;
        border.setAlphaF(0.35f);
        width = 1;
    }
    painter.setPen(QPen(border, width));
    painter.setBrush(Qt::NoBrush);
    // The radius shrinks by half the pen's width to follow the inset outline: 18 with a 1-point
    // border gives 17.5. The floor of 0 keeps it from going negative.
    painter.drawPath(continuousRect(strokeInside(card, width), std::max(0.0, radius - width / 2)));
}

// Const because heightForWidth() calls it; it changes the layout m_body points to, not the member.
void HintBanner::arrangeFor(int width) const
{
    int buttons = m_primary->width();
    if (!m_back->isHidden())
        buttons += m_back->width() + m_buttons->spacing();
    // What the sentence would get beside the buttons, after the margins, the body's spacing and
    // its extra 4. At width 420 with a primary button of 100 that is 420 - 28 - 100 - 10 - 4 =
    // 278, so they stay beside it; a back button takes 34 + 6 more, leaving 238, under 240, and
    // they move below.
    const int text = width - 2 * margins - buttons - m_body->spacing() - 4;
    // Squeezed beside the buttons the sentence breaks every few words: in a narrow column the
    // buttons go under it, at the trailing end, and the sentence reads as a paragraph.
    const bool under = text < narrowestText;
    const auto direction = under ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    // Setting the alignment invalidates the layout, so repeated measuring at widths with the same
    // arrangement stops here.
    if (m_body->direction() == direction)
        return;
    m_body->setDirection(direction);
    m_body->setAlignment(m_buttons, under ? Qt::AlignRight : Qt::AlignBottom);
}

bool HintBanner::isButtonRowUnderText() const
{
    return m_body->direction() == QBoxLayout::TopToBottom;
}

// Arranges first because the stacked form has a different height from the row. This leaves the
// layout arranged for the width asked about, which may not be the real one; resizeEvent() arranges
// it again for the actual width.
int HintBanner::heightForWidth(int width) const
{
    arrangeFor(width);
    return QWidget::heightForWidth(width);
}

void HintBanner::resizeEvent(QResizeEvent *event)
{
    arrangeFor(event->size().width());
    QWidget::resizeEvent(event);
}

bool HintBanner::event(QEvent *event)
{
    // The button's fixed size comes from the theme's font, so it is measured again when the theme
    // changes, and on show in case the theme in force differs from the one at construction.
    if (event->type() == ui::ThemeScope::themeChangeEvent() || event->type() == QEvent::Show)
        sizePrimary();
    return QWidget::event(event);
}

HintProgress::HintProgress(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void HintProgress::setProgress(int dots, int current, const QString &counter)
{
    m_dots = dots;
    m_current = current;
    m_counter = counter;
    // The size policy is fixed, so the widget is as large as sizeHint(), which depends on the dots
    // and the counter; the layout has to ask again.
    updateGeometry();
    update();
}

// Must use the same font and the same 10 points a dot as paintEvent(), or the counter is cut off.
// Three dots and a counter 20.4 wide give 50.4, rounded up to 51; the gap after the last dot
// separates it from the counter.
QSize HintProgress::sizeHint() const
{
    const QFont font = ui::themeOf(this).clockFont(11, QFont::Medium);
    const double counter = ui::TabularText::width(font, m_counter);
    // Every dot takes a 6-point slot so the row keeps its width as the current dot moves.
    const double width = m_dots * (6 + 4) + counter;
    return { int(std::ceil(width)), int(std::ceil(std::max(6.0, QFontMetricsF(font).height()))) };
}

void HintProgress::paintEvent(QPaintEvent *)
{
    const ui::Theme &theme = ui::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double middle = height() / 2.0;
    double x = 0;
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < m_dots; ++i) {
        const bool current = i == m_current;
        const double side = current ? 6 : 4.5;
        QColor color = current ? theme.palette.accent : theme.palette.inkFaint;
        // Scales the alpha the theme colour already has instead of replacing it.
        if (!current)
            color.setAlphaF(color.alphaF() * 0.35f);
        painter.setBrush(color);
        // Centres the dot in its slot: a 4.5-point dot starts 0.75 in, the current one at 0.
        painter.drawEllipse(QRectF(x + (6 - side) / 2, middle - side / 2, side, side));
        x += 6 + 4;
    }
    painter.setFont(theme.clockFont(11, QFont::Medium));
    painter.setPen(theme.palette.inkSoft);
    // x now stands past the last slot, or at 0 without dots, and the counter takes the remaining
    // width.
    ui::TabularText::draw(
        painter, QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, m_counter);
}

} // namespace screens::play
