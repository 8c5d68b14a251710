/*
 * Shared parts for the social sheets and panels: a title bar, a capsule button with a spinner, an
 * error line, text fields, frames and dividers, coloured and lettered from the theme scope they
 * sit in. The free functions near the end carry a request to its outcome: finishAction() awaits
 * it, turns an exception into a sentence and reports back only if the context object still exists.
 * SheetContent ties a sheet's content to its sheet: it closes the sheet through
 * closeEnclosingSheet() and has its subtree measured again through remeasureUnderNewScope().
 */
#include "screens/social/social_parts.h"

#include "core/haptics.h"
#include "screens/me/themed_part.h"
#include "screens/play/board_geometry.h"
#include "screens/social/social_rules.h"

#include "ui/hairline.h"
#include "ui/kit/sheet.h"
#include "ui/kit/spinner.h"
#include "ui/kit/symbol_view.h"
#include "ui/kit/text_button.h"
#include "ui/kit/themed_label.h"
#include "ui/kit/transitions.h"
#include "ui/theme_scope.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace social {

namespace {

// The button's preferred height of 36 plus the bar's margins of 8 above and below.
constexpr int barHeight = 52;
constexpr double capsulePadding = 20;
constexpr double hairlineWidth = 0.5; // points

QString buttonTitle(SheetBar::Button button)
{
    return button == SheetBar::Button::cancel ? QStringLiteral("Cancel") : QStringLiteral("Done");
}

} // namespace

// The button and the trailing row are created without a parent; adding them to the bar's layout
// gives them one. The title is no child widget: paintEvent() draws it around whatever the layout
// has placed.
SheetBar::SheetBar(const QString &title, Button button, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
    , m_button(new ui::TextButton(
          buttonTitle(button), 16, button == Button::cancel ? QFont::Normal : QFont::DemiBold))
    , m_trailing(new QHBoxLayout)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_button->setPreferredSize(QSize(76, 36));
    connect(m_button, &QAbstractButton::clicked, this, &SheetBar::buttonClicked);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    m_trailing->setSpacing(4);
    // Cancel and doneLeading go in front of the stretch, done goes behind the trailing items; the
    // two tests are opposites, so the button is added exactly once.
    if (button != Button::done)
        layout->addWidget(m_button);
    layout->addStretch();
    layout->addLayout(m_trailing);
    if (button == Button::done)
        layout->addWidget(m_button);
}

void SheetBar::addTrailing(QWidget *item)
{
    m_trailing->addWidget(item);
    // The title's room depends on the items' geometry, so a new item calls for a repaint of the
    // bar itself.
    update();
}

void SheetBar::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    update();
}

QSize SheetBar::sizeHint() const
{
    return { 320, barHeight };
}

// Centres the title in the bar rather than in the gap between the items. The widest claim on
// either side is reserved on both sides: in a bar 320 wide, a leading button at x 8 and 76 wide
// ends at right() 83, so side is 91 and the title gets 138 points from x 91.
void SheetBar::paintEvent(QPaintEvent *)
{
    const ui::Theme &theme = ui::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(theme.uiFont(17, QFont::DemiBold));
    painter.setPen(theme.palette.ink);
    // The title keeps as clear of both edges as the items on either side need.
    double side = 0;
    for (const QWidget *item : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!item->isVisible())
            continue;
        const QRect box = item->geometry();
        side = std::max(
            side, box.center().x() < width() / 2 ? box.right() + 8.0 : width() - box.left() + 8.0);
    }
    // Wide items can claim more than half the bar; the clamp then leaves an empty room instead of
    // a negative width.
    const QRectF room(side, 0, std::max(0.0, width() - 2 * side), height());
    const QString text
        = QFontMetricsF(painter.font()).elidedText(m_title, Qt::ElideRight, room.width());
    painter.drawText(room, Qt::AlignCenter, text);
}

CapsuleButton *makeTryAgainButton()
{
    auto *button = new CapsuleButton(
        QStringLiteral("Try again"), &ui::Palette::accent, &ui::Palette::accentInk, 36);
    button->setFontSize(14);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

// The colours are kept as pointers to palette members and looked up on painting, so the button
// follows its theme without being told. The spin timer is only set up here; setBusy() starts and
// stops it.
CapsuleButton::CapsuleButton(const QString &title, QColor ui::Palette::*fill,
    QColor ui::Palette::*ink, double minimumHeight, QWidget *parent)
    : ui::PressButton(ui::PressStyle::press(0.97, core::Haptics::Event::press), parent)
    , m_title(title)
    , m_fill(fill)
    , m_ink(ink)
    , m_minimumHeight(minimumHeight)
    , m_spin(new QTimer(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(title);
    m_spin->setInterval(16);
    connect(m_spin, &QTimer::timeout, this, [this] {
        // Six degrees every 16 ms makes 60 steps, about 0.96 s a turn; fmod keeps the angle below
        // 360 however long the button stays busy.
        m_angle = std::fmod(m_angle + 6, 360);
        update();
    });
    setPainter([this](QPainter &painter, const QRectF &rect, const ui::Theme &theme) {
        paintLabel(painter, rect, theme);
    });
}

void CapsuleButton::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    setAccessibleName(title);
    updateGeometry();
    update();
}

void CapsuleButton::setColors(QColor ui::Palette::*fill, QColor ui::Palette::*ink)
{
    m_fill = fill;
    m_ink = ink;
    update();
}

// Changes the painting only: the button is not disabled here, and since the size hint ignores the
// busy state no new layout is asked for. The early return keeps a repeated call from restarting
// the timer.
void CapsuleButton::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        m_spin->start();
    else
        m_spin->stop();
    update();
}

void CapsuleButton::setSpinnerColor(const QColor &color)
{
    m_spinnerColor = color;
    update();
}

void CapsuleButton::setFontSize(double size)
{
    m_fontSize = size;
    updateGeometry();
    update();
}

void CapsuleButton::setDimmed(bool dimmed)
{
    if (dimmed == m_dimmed)
        return;
    m_dimmed = dimmed;
    update();
}

// The text's height plus 16 counts only once it passes the minimum: with a minimum of 52, text 21
// high gives 37 and the button stays 52, while text 40 high makes it 56.
QSize CapsuleButton::sizeHint() const
{
    const QFontMetricsF metrics(ui::themeOf(this).uiFont(m_fontSize, QFont::DemiBold));
    const double height = std::max(m_minimumHeight, metrics.height() + 16);
    return QSize(int(std::ceil(metrics.horizontalAdvance(m_title) + 2 * capsulePadding)),
        int(std::ceil(height)));
}

// Lets a layout squeeze the button below its title's width, down to twice the minimum height (104
// for 52); paintLabel() then elides the title.
QSize CapsuleButton::minimumSizeHint() const
{
    return QSize(int(m_minimumHeight * 2), sizeHint().height());
}

void CapsuleButton::paintLabel(QPainter &painter, const QRectF &rect, const ui::Theme &theme) const
{
    const double radius = rect.height() / 2;
    painter.setPen(Qt::NoPen);
    QColor fill = theme.palette.*m_fill;
    // Scales the colour's own alpha instead of replacing it, so a translucent fill stays
    // proportionally lighter. The ink is left at full strength.
    if (m_dimmed)
        fill.setAlphaF(fill.alphaF() * 0.45);
    painter.setBrush(fill);
    painter.drawRoundedRect(rect, radius, radius);
    const QColor ink = theme.palette.*m_ink;
    if (m_busy) {
        const double side = 20;
        const double pen = 2.5;
        // The square is drawn in by half the pen, 1.25 a side, so a 2.5 stroke centred on the
        // remaining 17.5 ring stays within the 20 point square.
        const QRectF ring = QRectF(rect.center() - QPointF(side / 2, side / 2), QSizeF(side, side))
                                .adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
        const QColor arc = m_spinnerColor.value_or(ink);
        QColor track = arc;
        track.setAlphaF(0.3);
        ui::Spinner::paintRing(painter, ring, pen, track, arc, m_angle);
        return; // the title keeps its room but is not drawn
    }
    painter.setFont(theme.uiFont(m_fontSize, QFont::DemiBold));
    painter.setPen(ink);
    const QRectF room = rect.adjusted(capsulePadding, 0, -capsulePadding, 0);
    painter.drawText(room, Qt::AlignCenter,
        QFontMetricsF(painter.font()).elidedText(m_title, Qt::ElideRight, room.width()));
}

ErrorLine::ErrorLine(QWidget *parent)
    : QWidget(parent)
    , m_symbol(
          new ui::SymbolView(QStringLiteral("exclamationmark.circle"), 15, &ui::Palette::error))
    , m_label(
          new ui::ThemedLabel(QString(), ui::TextStyle::ui(14, QFont::Medium, &ui::Palette::error)))
{
    m_label->setWordWrap(true);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(m_symbol, 0, Qt::AlignTop);
    layout->addWidget(m_label, 1);
    hide();
}

// Whether a text was shown before is judged by the stored text, not by visibility, because the
// line may sit in a hidden parent. Without setAnimated(true) the curve stays absent and the change
// is not animated.
void ErrorLine::setText(const QString &text)
{
    if (text == m_text)
        return;
    const bool wasShown = !m_text.isEmpty();
    m_text = text;
    setAccessibleName(text);
    std::optional<ui::Curve> curve;
    if (m_animated)
        curve = ui::Ease::easeOut(0.2);
    const bool grows = !ui::reduceMotionOf(this);
    if (text.isEmpty()) {
        ui::reveal(this, false, curve, grows); // the old text fades out with the line
        return;
    }
    // The cross-fade has to start before the label changes, while the line still shows the old
    // text.
    if (wasShown && curve && isVisible())
        ui::crossFade(this, *curve);
    m_label->setText(text);
    ui::reveal(this, true, curve, grows);
}

ThemedLineEdit::ThemedLineEdit(
    const QString &placeholder, const ui::TextStyle &style, QWidget *parent)
    : QLineEdit(parent)
    , m_style(style)
{
    setFrame(false);
    setPlaceholderText(placeholder);
    setAccessibleName(placeholder);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    // Only the fill is this field's own; every other colour comes from the scope around it.
    QPalette palette;
    palette.setColor(QPalette::Base, Qt::transparent);
    setPalette(palette);
    setAutoFillBackground(false);
    applyTheme();
}

// Takes the font from the theme again when the event may change how text measures, then passes the
// event on, so the field's normal handling is not lost.
bool ThemedLineEdit::event(QEvent *event)
{
    if (me::changesMeasure(event))
        applyTheme();
    return QLineEdit::event(event);
}

void ThemedLineEdit::applyTheme()
{
    setFont(m_style.font(ui::themeOf(this)));
}

// The hints ask input methods to hide and not keep what is typed, and not to predict or capitalise
// it. The field has no parent yet; the caller gives it one.
ThemedLineEdit *passwordField(const QString &placeholder, const ui::TextStyle &style)
{
    auto *field = new ThemedLineEdit(placeholder, style);
    field->setEchoMode(QLineEdit::Password);
    field->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText
        | Qt::ImhNoAutoUppercase);
    return field;
}

FieldFrame::FieldFrame(double radius, QWidget *parent)
    : QWidget(parent)
    , m_radius(radius)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void FieldFrame::paintEvent(QPaintEvent *)
{
    const ui::Theme &theme = ui::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    painter.fillPath(screens::play::continuousRect(bounds, m_radius), theme.palette.surface);
    const QRectF line = screens::play::strokeInside(bounds, hairlineWidth);
    // The stroke runs along a line half a hairline inside the edge, so its radius shrinks by the
    // same 0.25 to stay concentric with the filled shape.
    painter.strokePath(screens::play::continuousRect(line, m_radius - hairlineWidth / 2),
        QPen(theme.palette.hairline, hairlineWidth));
}

RowDivider::RowDivider(double indent, double thickness, QWidget *parent)
    : QWidget(parent)
    , m_indent(indent)
    , m_thickness(thickness)
{
    // Widget heights are whole numbers, so the divider takes one point and paints only the top
    // m_thickness of it; a greater thickness would be cut off.
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void RowDivider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    ui::fillHairline(painter, QRectF(m_indent, 0, width() - m_indent, m_thickness),
        ui::themeOf(this).palette.hairline);
}

// The caller keeps shown between calls, one flag for one widget. A ParentChange acts whenever it
// comes and leaves the flag alone, so the first Show after it still measures again. Descendants at
// any depth go first, the widget itself last.
void remeasureUnderNewScope(QWidget *widget, const QEvent *event, bool &shown)
{
    if (event->type() == QEvent::Show) {
        if (shown)
            return;
        shown = true;
    } else if (event->type() != QEvent::ParentChange) {
        return;
    }
    const auto below = widget->findChildren<QWidget *>();
    for (QWidget *child : below)
        child->updateGeometry();
    widget->updateGeometry();
}

// The parameters live in the coroutine's own frame, so they survive the caller returning while the
// request is under way. The request is awaited to its end even if the context has gone; only
// done() is skipped then, while the haptic still plays.
QCoro::Task<> finishAction(QCoro::Task<> request, QPointer<QObject> context,
    std::function<void(const std::optional<QString> &failure)> done)
{
    std::optional<QString> failure;
    try {
        co_await std::move(request);
    } catch (...) {
        // Only the sentence is kept here; the haptic and done() come after the handler, on one
        // path shared by success and failure.
        failure = failureText(std::current_exception());
    }
    core::Haptics::shared().play(
        failure ? core::Haptics::Event::deny : core::Haptics::Event::press);
    if (context)
        done(failure);
}

// Turns a task with a result into one without, the type finishAction() takes. An exception from
// the request passes through to whoever awaits this task.
QCoro::Task<> discardRelation(QCoro::Task<online::Relation> request)
{
    co_await std::move(request);
}

// The search starts at the widget itself and stops at the first sheet, so with nested sheets only
// the innermost closes.
bool closeEnclosingSheet(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *sheet = qobject_cast<ui::Sheet *>(w)) {
            sheet->close();
            return true;
        }
    }
    return false;
}

SheetContent::SheetContent(QWidget *parent)
    : QWidget(parent)
{ }

// dismissed() goes out while the sheet is still open, and the sheet is then looked up from this
// widget, so a directly connected slot must not delete the content.
void SheetContent::dismiss()
{
    Q_EMIT dismissed();
    closeEnclosingSheet(this);
}

bool SheetContent::event(QEvent *event)
{
    remeasureUnderNewScope(this, event, m_measuredOnShow);
    return QWidget::event(event);
}

} // namespace social
