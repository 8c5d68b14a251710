/*
 * Lays out a card as one column under the avatar and keeps it in step with a single Content value.
 * The constructor builds the rows; later setContent() compares old and new content and hands the
 * changed rows to setPart(), which swaps a row in place. The builders also set the pointers to the
 * labels and chips inside their row. Clicks read the stored content at the moment they happen, and
 * the copied state lives in the card, so both carry on across a rebuild. The card paints the
 * banner itself, beneath its children.
 */
#include "screens/me/profile_header.h"

#include "screens/me/avatar_geometry.h"
#include "screens/me/avatar_view.h"
#include "screens/me/profile_banner_backdrop.h"
#include "screens/play/board_geometry.h"

#include "core/haptics.h"
#include "online/shown_text.h"
#include "ui/kit/animation.h"
#include "ui/kit/press_button.h"
#include "ui/kit/themed_label.h"
#include "ui/sticker_view.h"
#include "ui/symbols.h"
#include "ui/theme_scope.h"

#include <QClipboard>
#include <QEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace me {

namespace {

constexpr double stickerSide = 52;
constexpr double symbolGap = 6;
constexpr double chipPaddingY = 9;

// Strips one leading "@" and no more: "@ann" and "ann" both give "ann", while "@@ann" gives
// "@ann".
QString withoutAt(const QString &handle)
{
    return handle.startsWith(QLatin1Char('@')) ? handle.mid(1) : handle;
}

ui::ThemedLabel *centredLabel(const QString &text, const ui::TextStyle &style, QMargins margins)
{
    auto *label = new ui::ThemedLabel(text, style);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    label->setContentsMargins(margins);
    return label;
}

// A label in the accent of the player's tint for the current tone instead of a palette role.
class TintedLabel : public ui::ThemedLabel
{
public:
    TintedLabel(const QString &text, const ui::TextStyle &style, core::Tint tint)
        : ui::ThemedLabel(text, style)
        , m_tint(tint)
    {
        recolour();
    }

protected:
    // The base class handles the event first, so the tint is the last colour set. The theme is
    // looked up for this widget, and the answer can differ once it has a new parent or is shown.
    // Setting the palette raises none of the events tested here, so this does not loop.
    bool event(QEvent *event) override
    {
        const bool handled = ui::ThemedLabel::event(event);
        if (event->type() == ui::ThemeScope::themeChangeEvent()
            || event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
            recolour();
        return handled;
    }

private:
    void recolour()
    {
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, tintAccent(m_tint, ui::themeOf(this).tone));
        setPalette(palette);
    }

    core::Tint m_tint;
};

// A showcase sticker that can be chosen by click or key.
class ShowcaseCell : public QAbstractButton
{
public:
    // The sticker is a child that draws itself and lets the mouse through, so that presses reach
    // the button. Cells that cannot be selected take no focus and keep the ordinary cursor.
    ShowcaseCell(const core::Sticker &sticker, bool selectable, QWidget *parent = nullptr)
        : QAbstractButton(parent)
        , m_sticker(new ui::StickerView(sticker, stickerSide, false, true, this))
    {
        m_sticker->setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(int(stickerSide), int(stickerSide));
        setAccessibleName(m_sticker->accessibleName());
        setFocusPolicy(selectable ? Qt::TabFocus : Qt::NoFocus);
        if (selectable)
            setCursor(Qt::PointingHandCursor);
    }

    ui::StickerView *sticker() const { return m_sticker; }

protected:
    // QAbstractButton leaves painting pure virtual, so a body is needed; the child sticker fills
    // the cell.
    void paintEvent(QPaintEvent *) override { }
    void resizeEvent(QResizeEvent *) override { m_sticker->setGeometry(rect()); }

private:
    ui::StickerView *m_sticker;
};

} // namespace

// A capsule chip: a symbol and a text in one colour role, on surfaceHigh.
class ProfileChip : public ui::PressButton
{
public:
    ProfileChip(double textSize, double paddingX, const ui::PressStyle &style)
        : ui::PressButton(style)
        , m_textSize(textSize)
        , m_paddingX(paddingX)
    {
        setPainter([this](QPainter &painter, const QRectF &rect, const ui::Theme &theme) {
            paintChip(painter, rect, theme);
        });
    }

    QString text() const { return m_text; }
    // A new label fades in over 0.2 s (ease-out) when animated.
    void setLabel(
        const QString &symbol, const QString &text, QColor ui::Palette::*ink, bool animated = false)
    {
        m_symbol = symbol;
        m_text = text;
        m_ink = ink;
        // The width follows the text, so the layout has to ask for the size hint again.
        updateGeometry();
        update();
        // A call without animation leaves m_fade alone, so a fade already under way runs on to 1.
        if (animated) {
            m_fade = 0;
            ui::animate(this, ui::Ease::easeOut(0.2), [this](double t) {
                m_fade = t;
                update();
            });
        }
    }

    // The symbol is a square of side m_textSize. With size 14 and padding 16 the width is 32 + 14
    // + 6 = 52 plus the text's advance; the height is 18 plus the taller of text line and symbol.
    // Both round up so that a fraction does not cut the text.
    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(font(ui::themeOf(this)));
        const double width
            = 2 * m_paddingX + m_textSize + symbolGap + metrics.horizontalAdvance(m_text);
        const double height = 2 * chipPaddingY + std::max(metrics.height(), m_textSize);
        return QSize(int(std::ceil(width)), int(std::ceil(height)));
    }

private:
    QFont font(const ui::Theme &theme) const { return theme.uiFont(m_textSize, QFont::DemiBold); }

    // Measures the text in the same font as sizeHint() and centres symbol, gap and text as one
    // block, so spare width is shared by both sides.
    void paintChip(QPainter &painter, const QRectF &rect, const ui::Theme &theme) const
    {
        const double radius = rect.height() / 2;
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme.palette.surfaceHigh);
        painter.drawPath(screens::play::continuousRect(rect, radius));

        const QFont font = this->font(theme);
        const double textWidth = QFontMetricsF(font).horizontalAdvance(m_text);
        const double contentWidth = m_textSize + symbolGap + textWidth;
        const double left = rect.center().x() - contentWidth / 2;
        const QColor ink = theme.palette.*m_ink;
        // Set after the capsule is drawn: the symbol and text fade while the background stays
        // solid.
        painter.setOpacity(m_fade);
        ui::Symbols::paint(painter,
            QRectF(left, rect.center().y() - m_textSize / 2, m_textSize, m_textSize), m_symbol, ink,
            m_textSize);
        painter.setFont(font);
        painter.setPen(ink);
        // drawText() clips to its rectangle; the spare pixel keeps rounding from cutting the last
        // glyph.
        painter.drawText(
            QRectF(left + m_textSize + symbolGap, rect.top(), textWidth + 1, rect.height()),
            Qt::AlignLeft | Qt::AlignVCenter, m_text);
    }

    double m_textSize;
    double m_paddingX;
    QString m_symbol;
    QString m_text;
    // A palette role, not a colour: it is resolved at each paint, so a theme change needs no new
    // label. The default keeps painting valid before the first setLabel().
    QColor ui::Palette::*m_ink = &ui::Palette::ink;
    double m_fade = 1;
};

// content is moved into m_content, which is declared before m_avatar and so is ready when the
// avatar reads its look. An empty schedule is replaced here, so copyHandle() can call it without a
// test.
ProfileHeader::ProfileHeader(Content content, const online::Account &account,
    AvatarImageCache &cache, QWidget *parent, Schedule schedule)
    : QWidget(parent)
    , m_content(std::move(content))
    , m_schedule(std::move(schedule))
    , m_layout(new QVBoxLayout(this))
    , m_avatar(new AvatarView(m_content.look, 96, account, cache))
{
    if (!m_schedule) {
        m_schedule = [](int ms, QObject *context, std::function<void()> action) {
            QTimer::singleShot(ms, context, std::move(action));
        };
    }
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_layout->setContentsMargins(0, 24, 0, 24);
    m_layout->setSpacing(13);
    m_layout->addWidget(m_avatar, 0, Qt::AlignHCenter);
    build();
}

ProfileHeader::~ProfileHeader() = default;

void ProfileHeader::setContent(Content content)
{
    const Content old = std::exchange(m_content, std::move(content));
    syncAvatar();
    // Only the rows whose inputs changed are built again: a keystroke in the editor's bio
    // changes one label's text, and the showcase and chips under it stay as they are.
    const std::optional<QString> oldBio = core::ProfileLook::cleanBio(old.look.bio);
    const std::optional<QString> bio = core::ProfileLook::cleanBio(m_content.look.bio);
    // The tint counts because TintedLabel takes it once, at construction. The bio counts by
    // presence alone: going from "Hi" to "Hi!" ends in setText(), while adding or clearing it
    // changes the number of labels and needs a new row.
    const bool sameTexts = old.name == m_content.name
        && titleText(old.look) == titleText(m_content.look)
        && old.look.avatarColor == m_content.look.avatarColor && old.subtitle == m_content.subtitle
        && oldBio.has_value() == bio.has_value();
    if (!sameTexts)
        setPart(m_texts, buildTexts());
    else if (m_bio && bio)
        m_bio->setText(online::shownServiceText(*bio));
    // Functions cannot be compared, so their presence is. That is enough: the click handler
    // fetches the action from m_content, and the cells are built differently just for having one
    // or not.
    if (old.look.showcase != m_content.look.showcase
        || bool(old.onSelectSticker) != bool(m_content.onSelectSticker))
        setPart(m_showcase, showcasePart());
    if (bool(old.onEdit) != bool(m_content.onEdit)
        || old.copyableHandle != m_content.copyableHandle)
        setPart(m_actions, actionsPart());
    // The banner and its tint are drawn by paintEvent() and belong to no row, so a change there
    // needs a repaint.
    update();
}

// A title without a name in the catalogue gives nothing, and the card then has no title line.
std::optional<QString> ProfileHeader::titleText(const core::ProfileLook &look)
{
    const std::optional<QString> name = core::TitleCatalog::name(look.title);
    if (!name)
        return std::nullopt;
    return name->toUpper();
}

QString ProfileHeader::copyAccessibleName(const QString &handle)
{
    return QStringLiteral("Copy username ") + online::shownServiceText(withoutAt(handle));
}

void ProfileHeader::build()
{
    syncAvatar();
    setPart(m_texts, buildTexts());
    setPart(m_showcase, showcasePart());
    setPart(m_actions, actionsPart());
}

void ProfileHeader::syncAvatar()
{
    m_avatar->setLook(m_content.look);
    m_avatar->setUsername(m_content.username);
    m_avatar->setLocalData(m_content.localAvatarData);
    m_avatar->setPhotoComing(m_content.photoComing);
}

// A null result makes setPart() clear the row. The test is on the ids, so a list of unknown ids
// still gets a row, with no cells in it.
QWidget *ProfileHeader::showcasePart()
{
    return m_content.look.showcase.isEmpty() ? nullptr : buildShowcase();
}

QWidget *ProfileHeader::actionsPart()
{
    if (m_content.onEdit || m_content.copyableHandle)
        return buildActions();
    // deleteLater() leaves the old chips alive for a while, so the pointers are cleared by hand;
    // otherwise editChip() and copyChip() would still return them.
    m_edit = nullptr;
    m_copy = nullptr;
    return nullptr;
}

void ProfileHeader::setPart(QPointer<QWidget> &part, QWidget *fresh)
{
    // The old row goes later: the click that led here may still be running in it.
    if (QWidget *old = part.data()) {
        old->hide();
        // Out of the layout at once, so that the index worked out below matches the rows still
        // there.
        m_layout->removeWidget(old);
        old->deleteLater();
    }
    part = fresh;
    if (!fresh)
        return;
    // Below the avatar, in the column's order: texts, showcase, chips.
    int index = 1;
    // Counts the rows present above this one. The chips go to index 3 when texts and showcase
    // exist and to 2 without a showcase; for the texts the loop stops at once and leaves 1.
    for (const QPointer<QWidget> *before : { &m_texts, &m_showcase }) {
        if (before == &part)
            break;
        if (*before)
            ++index;
    }
    m_layout->insertWidget(index, fresh);
    // Shown now, not on the layout's next turn: the card keeps its height through the swap.
    fresh->show();
}

QWidget *ProfileHeader::buildTexts()
{
    using ui::TextStyle;
    auto *texts = new QWidget;
    auto *column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    // Names and bios come from the service or the player: drawn clean, on one line.
    m_name = centredLabel(
        online::shownServiceText(m_content.name), TextStyle::ui(24, QFont::Bold), {});
    column->addWidget(m_name);
    // Each optional label's pointer is cleared first: when the new row lacks that line, it must
    // not go on pointing into the old row, which is still awaiting deletion.
    m_title = nullptr;
    if (const std::optional<QString> title = titleText(m_content.look)) {
        m_title = new TintedLabel(
            *title, TextStyle::ui(11, QFont::Bold).tracked(1.2), m_content.look.avatarColor);
        m_title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        column->addWidget(m_title);
    }
    m_bio = nullptr;
    if (const std::optional<QString> bio = core::ProfileLook::cleanBio(m_content.look.bio)) {
        m_bio = centredLabel(online::shownServiceText(*bio),
            TextStyle::ui(14, QFont::Medium, &ui::Palette::inkSoft), QMargins(18, 2, 18, 0));
        column->addWidget(m_bio);
    }
    m_subtitle = nullptr;
    if (m_content.subtitle) {
        m_subtitle = centredLabel(*m_content.subtitle,
            TextStyle::ui(13, QFont::Medium, &ui::Palette::inkSoft), QMargins(16, 0, 16, 0));
        column->addWidget(m_subtitle);
    }
    return texts;
}

QWidget *ProfileHeader::buildShowcase()
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 2, 0, 0);
    layout->setSpacing(14);
    layout->addStretch(1);
    const bool selectable = bool(m_content.onSelectSticker);
    for (const QString &id : m_content.look.showcase) {
        const std::optional<core::Sticker> sticker = core::StickerCatalog::sticker(id);
        // An id the catalogue does not know is passed over, so there may be fewer cells than ids.
        if (!sticker)
            continue;
        auto *cell = new ShowcaseCell(*sticker, selectable);
        // The sticker is captured by value because the optional holding it ends with this pass of
        // the loop. Unselectable cells are connected too; with no action stored, their click does
        // nothing.
        connect(cell, &QAbstractButton::clicked, this, [this, sticker = *sticker] {
            // A copy: the action may replace the content, and with it the stored function.
            const auto select = m_content.onSelectSticker;
            if (!select)
                return;
            core::Haptics::shared().play(core::Haptics::Event::tick);
            select(sticker);
        });
        layout->addWidget(cell);
    }
    layout->addStretch(1);
    return row;
}

QWidget *ProfileHeader::buildActions()
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 2, 0, 0);
    layout->setSpacing(10);
    layout->addStretch(1);
    m_edit = nullptr;
    m_copy = nullptr;
    if (m_content.onEdit) {
        m_edit = new ProfileChip(14, 16, ui::PressStyle::press());
        m_edit->setLabel(QStringLiteral("paintbrush.pointed"), QStringLiteral("Edit profile"),
            &ui::Palette::ink);
        m_edit->setAccessibleName(QStringLiteral("Edit profile"));
        connect(m_edit, &QAbstractButton::clicked, this, [this] {
            // Copied for the same reason as the sticker action: the editor it opens may lead to
            // setContent() while the function is still running.
            if (const auto edit = m_content.onEdit)
                edit();
        });
        layout->addWidget(m_edit);
    }
    if (m_content.copyableHandle) {
        m_copy = new ProfileChip(13, 14, ui::PressStyle::press(0.95));
        // Set once, so the accessible name goes on describing the action while the visible text
        // reads "Copied".
        m_copy->setAccessibleName(copyAccessibleName(*m_content.copyableHandle));
        connect(m_copy, &QAbstractButton::clicked, this, [this] {
            if (m_content.copyableHandle)
                copyHandle(*m_content.copyableHandle);
        });
        layout->addWidget(m_copy);
        // Gives the new chip its first label. The state is unchanged, so nothing fades, and a chip
        // rebuilt during the copied period still reads "Copied".
        setCopied(m_copied);
    }
    layout->addStretch(1);
    return row;
}

QList<QAbstractButton *> ProfileHeader::showcaseCells() const
{
    if (!m_showcase)
        return {};
    // The direct children are the cells, in showcase order; the search does not descend into the
    // stickers inside them.
    return m_showcase->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly);
}

QAbstractButton *ProfileHeader::editChip() const
{
    return m_edit;
}

QAbstractButton *ProfileHeader::copyChip() const
{
    return m_copy;
}

QString ProfileHeader::copyChipText() const
{
    return m_copy ? m_copy->text() : QString();
}

void ProfileHeader::copyHandle(const QString &handle)
{
    // The clipboard gets the handle itself, without the clean-up applied to the text on display.
    QGuiApplication::clipboard()->setText(withoutAt(handle));
    core::Haptics::shared().play(core::Haptics::Event::tick);
    setCopied(true);
    m_schedule(copiedMs, this, [this] { setCopied(false); });
}

void ProfileHeader::setCopied(bool copied)
{
    // Worked out before the overwrite, as it decides whether the label fades: copying again while
    // "Copied" is showing does not restart the fade.
    const bool changed = copied != m_copied;
    // Stored even without a chip; one built later picks it up in buildActions().
    m_copied = copied;
    if (!m_copy || !m_content.copyableHandle)
        return;
    if (copied)
        m_copy->setLabel(
            QStringLiteral("checkmark"), QStringLiteral("Copied"), &ui::Palette::accent, changed);
    else
        m_copy->setLabel(QStringLiteral("doc.on.doc"),
            QStringLiteral("@") + online::shownServiceText(withoutAt(*m_content.copyableHandle)),
            &ui::Palette::inkSoft,
            changed);
}

void ProfileHeader::paintEvent(QPaintEvent *)
{
    const ui::Theme &theme = ui::themeOf(this);
    const double radius = cornerRadius(theme);
    const double border = borderWidth(theme);
    const QRectF bounds(rect());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The clip is meant for the banner alone. restore() lifts it, so the outline drawn afterwards
    // is not cut by it.
    painter.save();
    painter.setClipPath(screens::play::continuousRect(bounds, radius));
    ProfileBannerBackdrop::paint(
        painter, bounds, m_content.look.banner, m_content.look.avatarColor, theme);
    painter.restore();
    painter.setPen(QPen(theme.palette.hairline, border));
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so the radius shrinks by half the stroke: 28 - 0.25 = 27.75,
    // or 4 - 1 = 3 in the pixel theme.
    painter.drawPath(screens::play::continuousRect(
        screens::play::strokeInside(bounds, border), radius - border / 2));
}

} // namespace me
