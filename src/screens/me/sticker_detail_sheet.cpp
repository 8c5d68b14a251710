/*
 * Shows one sticker large and carries its two actions to the local profile, then to the online
 * account. StickerDetailState::of turns sticker and profile into plain values; refresh keeps them
 * in m_state and hands them to the labels, while the two action buttons read m_state again at each
 * paint. The actions change the profile and leave the widgets to refresh, which is connected to
 * the store's signals. The changed look is then sent by coroutines that hold no pointer to the
 * sheet, and runningSyncs counts them.
 */
#include "screens/me/sticker_detail_sheet.h"

#include "core/haptics.h"
#include "core/profile_store.h"
#include "online/account.h"
#include "screens/me/me_texts.h"
#include "screens/me/themed_part.h"
#include "ui/kit/press_button.h"
#include "ui/kit/themed_label.h"
#include "ui/sticker_view.h"
#include "ui/symbols.h"
#include "ui/theme_scope.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace me {

namespace {

using ui::TextStyle;

// The unlock date of the starter stickers, and anything as early, says nothing.
bool isRealUnlockDate(const QDateTime &date)
{
    // An invalid date fails first. Otherwise the date must lie more than one second after the
    // epoch: 1000 ms is refused, 1001 ms passes.
    return date.isValid() && date.toMSecsSinceEpoch() > 1000;
}

// Shared by sizeHint and paintEvent of the badge, so the text is drawn in the very font its box
// was measured for.
TextStyle badgeStyle()
{
    return TextStyle::ui(10, QFont::Bold).tracked(0.8);
}

// The rarity in capitals on a capsule of its colour.
class RarityBadge : public ThemedPart
{
public:
    RarityBadge(core::Sticker::Rarity rarity, const QString &text)
        : m_rarity(rarity)
        , m_text(text)
    {
        setAccessibleName(text);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(badgeStyle().font(ui::themeOf(this)));
        // The text gets 8 points of room at each end and 3 above and below. Rounding up keeps a
        // fractional advance from being cut by the whole-number widget size.
        return QSize(int(std::ceil(metrics.horizontalAdvance(m_text) + 16)),
            int(std::ceil(metrics.height() + 6)));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ui::Theme &theme = ui::themeOf(this);
        const QColor color = rarityColor(m_rarity, theme.palette);
        QColor wash = color;
        wash.setAlphaF(0.14f);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(wash);
        const QRectF box(rect());
        // A radius of half the height makes both ends full half circles, whatever font the theme
        // gives.
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        painter.setFont(badgeStyle().font(theme));
        painter.setPen(color);
        painter.drawText(box, Qt::AlignCenter, m_text);
    }

private:
    core::Sticker::Rarity m_rarity;
    QString m_text;
};

QString badgeText(core::Sticker::Rarity rarity)
{
    switch (rarity) {
    case core::Sticker::Rarity::common:
        return QStringLiteral("Common").toUpper();
    case core::Sticker::Rarity::rare:
        return QStringLiteral("Rare").toUpper();
    case core::Sticker::Rarity::holo:
        return QStringLiteral("Holo").toUpper();
    }
    // Reached only by a value outside the enumerators; the badge text is then empty.
    return {};
}

// How one of the two action buttons looks now.
struct ActionLook
{
    QString title;
    QString symbol;
    // Both colours are pointers to palette members, not colours, so each paint looks them up in
    // the theme of that moment and a theme change needs no new ActionLook.
    QColor ui::Palette::*ink;
    QColor ui::Palette::*fill;
};

QFont actionFont(const ui::Theme &theme)
{
    return theme.uiFont(14, QFont::DemiBold);
}

// The button keeps the function look and calls it at every paint, so a change of state needs only
// an update() to appear. Whatever look captures must therefore live as long as the button; the
// sheet passes lambdas holding this, and its buttons are its own children.
ui::PressButton *actionButton(std::function<ActionLook()> look)
{
    auto *button = new ui::PressButton(ui::PressStyle::press(0.96));
    button->setMinimumHeight(42);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setPainter([look](QPainter &painter, const QRectF &rect, const ui::Theme &theme) {
        const ActionLook now = look();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme.palette.*now.fill);
        painter.drawRoundedRect(rect, rect.height() / 2, rect.height() / 2);
        const QFont font = actionFont(theme);
        const QFontMetricsF metrics(font);
        const double symbol = 16;
        const double gap = 6;
        // Keeps 12 points free at each end besides the symbol and its gap: a button 160 wide
        // leaves 160 - 24 - 16 - 6 = 114 for the title. The lower bound of zero keeps a very
        // narrow button from asking for a negative width.
        const QString title = metrics.elidedText(
            now.title, Qt::ElideRight, std::max(0.0, rect.width() - 24 - symbol - gap));
        const double width = symbol + gap + metrics.horizontalAdvance(title);
        // Symbol, gap and title are centred as one group. With a title 70 wide in a button 160
        // wide, the group takes 92, starts at 80 - 46 = 34, and the title follows at 34 + 22 = 56.
        const double left = rect.center().x() - width / 2;
        const QColor ink = theme.palette.*now.ink;
        ui::Symbols::paint(painter, QRectF(left, rect.center().y() - symbol / 2, symbol, symbol),
            now.symbol, ink, 15);
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(QRectF(left + symbol + gap, rect.top(), width, rect.height()),
            Qt::AlignLeft | Qt::AlignVCenter, title);
    });
    return button;
}

ActionLook avatarLook(bool current)
{
    // The soft ink and plain surface go with the disabled state that refresh gives the button in
    // the same case.
    if (current)
        return { QStringLiteral("Avatar"), QStringLiteral("checkmark"), &ui::Palette::inkSoft,
            &ui::Palette::surfaceHigh };
    return { QStringLiteral("Use as avatar"), QStringLiteral("person.crop.circle"),
        &ui::Palette::accentInk, &ui::Palette::accent };
}

ActionLook showcaseLook(bool inShowcase)
{
    return { inShowcase ? QStringLiteral("In showcase") : QStringLiteral("Showcase"),
        inShowcase ? QStringLiteral("star.fill") : QStringLiteral("star"), &ui::Palette::ink,
        &ui::Palette::surfaceHigh };
}

int runningSyncs = 0; // main thread only

// Counts a sync from its start to its end, however it ends.
struct RunningSync
{
    // Counting in the constructor and destructor covers an early co_return and an exception as
    // well as a normal end. Copying is deleted because a copy would lower the count without having
    // raised it.
    RunningSync() { ++runningSyncs; }
    ~RunningSync() { --runningSyncs; }
    RunningSync(const RunningSync &) = delete;
    RunningSync &operator=(const RunningSync &) = delete;
};

ui::ThemedLabel *centred(const QString &text, const TextStyle &style)
{
    auto *label = new ui::ThemedLabel(text, style);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

// What moves the foil here: the tilt where a motion sensor reports it, else the clock; nothing
// under reduced motion, where the line is left out.
QString foilLine(ui::FilmMotion motion)
{
    switch (motion) {
    case ui::FilmMotion::tilt:
        return QStringLiteral("Tilt your device to catch the foil");
    case ui::FilmMotion::clock:
        return QStringLiteral("The foil turns with time — watch it catch the light");
    case ui::FilmMotion::still:
        break;
    }
    return {};
}

} // namespace

StickerDetailState StickerDetailState::of(const core::Sticker &sticker,
    const core::ProfileStore &profile, bool allowEquip, ui::FilmMotion motion,
    const QLocale &locale)
{
    StickerDetailState state;
    state.owned = !allowEquip || profile.hasSticker(sticker.id);
    state.title = state.owned ? sticker.name : QStringLiteral("Locked");
    state.badge = badgeText(sticker.rarity);
    // A sticker the profile has no entry for yields a default QDateTime, which is invalid and so
    // counts as no real date.
    const QDateTime unlocked = profile.stickers().value(sticker.id);
    if (state.owned && isRealUnlockDate(unlocked)) {
        state.status = QStringLiteral("Unlocked ") + abbreviatedDate(unlocked, locale);
        state.statusInAccent = true;
    } else if (state.owned && sticker.rarity == core::Sticker::Rarity::holo) {
        state.status = foilLine(motion);
    }
    state.showsActions = state.owned && allowEquip;
    const core::ProfileLook &look = profile.look();
    // A photo in any of three forms outranks the sticker: data held locally, an image version in
    // the look, or a photo that is still expected. The look may thus name this sticker while the
    // button still offers it as the avatar.
    state.isCurrentAvatar = look.avatarSticker == sticker.id && !profile.localAvatarData()
        && !look.avatarImageVersion && !profile.expectedAvatarPhoto();
    state.inShowcase = look.showcase.contains(sticker.id);
    // The action row takes 42 for the buttons, 6 above them and the column's spacing of 14, 62 in
    // all, which the 70 extra points cover.
    state.height = state.showsActions ? 390 : 320;
    return state;
}

QColor rarityColor(core::Sticker::Rarity rarity, const ui::Palette &palette)
{
    switch (rarity) {
    case core::Sticker::Rarity::common:
        return palette.inkSoft;
    case core::Sticker::Rarity::rare:
        return palette.accent;
    case core::Sticker::Rarity::holo:
        // Fixed in code rather than taken from the palette, so it is the same in every theme.
        return QColor(184, 107, 255);
    }
    return palette.inkSoft;
}

// Works on its own copy of the list, so the caller must store the result. The order is the order
// of adding, which is what makes the first entry the oldest.
QStringList toggledShowcase(QStringList showcase, const QString &id)
{
    if (showcase.contains(id)) {
        showcase.removeOne(id);
        return showcase;
    }
    // Toggling d in [a, b, c] drops a and gives [b, c, d]; toggling b there returns earlier with
    // [a, c] and drops nothing else.
    if (showcase.size() >= 3)
        showcase.removeFirst();
    showcase.append(id);
    return showcase;
}

int lookSyncsRunning()
{
    return runningSyncs;
}

// The look is taken by value so that it lives in the coroutine across its suspensions; the account
// is only referenced and must outlive the call. The inner syncLook counts itself too, so one
// avatar action adds two to lookSyncsRunning while its look is being sent.
QCoro::Task<> syncAvatarChoice(online::Account &account, core::ProfileLook look)
{
    const RunningSync running;
    if (!account.isSignedIn())
        co_return;
    // The deletion has its own try block so that a failure there ends only this step and the look
    // is still sent below. The profile reference is read before the first suspension and not used
    // after it.
    try {
        const std::optional<online::RemoteProfile> &profile = account.profile();
        if (profile && profile->avatar.imageVersion)
            co_await account.deleteAvatar();
    } catch (...) {
        // The service keeps its photo until a later sync; the look still goes.
    }
    co_await syncLook(account, std::move(look));
}

QCoro::Task<> syncLook(online::Account &account, core::ProfileLook look)
{
    const RunningSync running;
    // The catch lies inside the coroutine because toggleShowcase drops the returned task and
    // nobody would be there to receive an exception.
    try {
        co_await account.updateLook(std::move(look));
    } catch (...) {
        // The local look stands; a later save sends it again.
    }
}

StickerDetailSheet::StickerDetailSheet(const core::Sticker &sticker, core::ProfileStore &profile,
    online::Account &account, bool allowEquip, QWidget *parent)
    : QWidget(parent)
    , m_sticker(sticker)
    , m_profile(profile)
    , m_account(account)
    , m_allowEquip(allowEquip)
    , m_state(StickerDetailState::of(sticker, profile, allowEquip, ui::FilmMotion::still))
{
    setObjectName(QStringLiteral("stickerDetail"));
    setAttribute(Qt::WA_TranslucentBackground);
    const StickerDetailState &initial = m_state;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 24, 0, 16);
    column->setSpacing(14);

    m_art = new ui::StickerView(sticker, 142, !initial.owned, true);
    column->addWidget(m_art, 0, Qt::AlignHCenter);

    auto *heading = new QHBoxLayout;
    heading->setSpacing(8);
    // Equal stretches on both sides keep the title and badge together in the middle.
    heading->addStretch(1);
    m_title = new ui::ThemedLabel(initial.title, TextStyle::ui(22, QFont::Bold));
    heading->addWidget(m_title);
    m_badge = new RarityBadge(sticker.rarity, initial.badge);
    heading->addWidget(m_badge, 0, Qt::AlignVCenter);
    heading->addStretch(1);
    column->addLayout(heading);

    auto *hint = centred(sticker.hint, TextStyle::ui(15, QFont::Medium, &ui::Palette::inkSoft));
    hint->setContentsMargins(24, 0, 24, 0);
    column->addWidget(hint);

    m_status = centred(QString(), TextStyle::ui(12, QFont::Medium, &ui::Palette::accent));
    column->addWidget(m_status);

    m_actions = new QWidget;
    m_actions->setAttribute(Qt::WA_TranslucentBackground);
    auto *row = new QHBoxLayout(m_actions);
    row->setContentsMargins(20, 6, 20, 0);
    row->setSpacing(10);
    // The lambda reads m_state when the button paints, not now, so refresh can replace the state
    // without setting a new painter.
    m_avatar = actionButton([this] { return avatarLook(m_state.isCurrentAvatar); });
    m_avatar->setObjectName(QStringLiteral("stickerDetail.avatar"));
    m_showcase = actionButton([this] { return showcaseLook(m_state.inShowcase); });
    m_showcase->setObjectName(QStringLiteral("stickerDetail.showcase"));
    row->addWidget(m_avatar, 1);
    row->addWidget(m_showcase, 1);
    column->addWidget(m_actions);
    column->addStretch(1);
    connect(m_avatar, &QAbstractButton::clicked, this, &StickerDetailSheet::useAsAvatar);
    connect(m_showcase, &QAbstractButton::clicked, this, &StickerDetailSheet::toggleShowcase);

    connect(&profile, &core::ProfileStore::lookChanged, this, &StickerDetailSheet::refresh);
    connect(
        &profile, &core::ProfileStore::localAvatarDataChanged, this, &StickerDetailSheet::refresh);
    connect(&profile, &core::ProfileStore::stickersChanged, this, &StickerDetailSheet::refresh);
    // Must come after all the widgets are made, since refresh writes to the labels, the action row
    // and both buttons.
    refresh();
}

void StickerDetailSheet::showEvent(QShowEvent *event)
{
    refresh(); // the scope around the sheet, which may ask for reduced motion, is known now
    QWidget::showEvent(event);
}

void StickerDetailSheet::refresh()
{
    // The whole state is taken anew on every signal, so it does not matter which one came or in
    // what order.
    m_state = StickerDetailState::of(m_sticker, m_profile, m_allowEquip, m_art->filmMotion());
    const StickerDetailState &now = m_state;
    m_title->setText(now.title);
    m_status->setText(now.status);
    m_status->setTextStyle(TextStyle::ui(
        12, QFont::Medium, now.statusInAccent ? &ui::Palette::accent : &ui::Palette::inkFaint));
    // A hidden label takes no room in the column, so an empty status leaves no gap above the
    // actions.
    m_status->setVisible(!now.status.isEmpty());
    m_actions->setVisible(now.showsActions);
    m_avatar->setEnabled(!now.isCurrentAvatar);
    m_avatar->setAccessibleName(avatarButtonText());
    m_showcase->setAccessibleName(showcaseButtonText());
    // The buttons' looks come from m_state through their painters, so they need an explicit
    // repaint after it changes.
    m_avatar->update();
    m_showcase->update();
}

QString StickerDetailSheet::avatarButtonText() const
{
    return avatarLook(m_state.isCurrentAvatar).title;
}

QString StickerDetailSheet::showcaseButtonText() const
{
    return showcaseLook(m_state.inShowcase).title;
}

// Clears the local photo and the look's image version as well as setting the sticker, because
// isCurrentAvatar stays false while either remains.
void StickerDetailSheet::useAsAvatar()
{
    m_profile.saveLocalAvatar(std::nullopt);
    const QString id = m_sticker.id;
    // The lambda holds id by reference, so it is valid only while this call is running.
    m_profile.update([&id](core::ProfileLook &look) {
        look.avatarSticker = id;
        look.avatarImageVersion.reset();
    });
    core::Haptics::shared().play(core::Haptics::Event::press);
    // Not tied to the sheet: the look goes even if the sheet closes meanwhile.
    syncAvatarChoice(m_account, m_profile.look());
}

void StickerDetailSheet::toggleShowcase()
{
    const QString id = m_sticker.id;
    m_profile.update(
        [&id](core::ProfileLook &look) { look.showcase = toggledShowcase(look.showcase, id); });
    core::Haptics::shared().play(core::Haptics::Event::tick);
    // The look is read after the update so that it carries the change. A QCoro task starts at once
    // and runs on when its handle is dropped, so closing the sheet does not stop it.
    syncLook(m_account, m_profile.look());
}

ui::SheetOptions StickerDetailSheet::sheetOptions(const StickerDetailState &state)
{
    ui::SheetOptions options;
    options.detent = ui::SheetOptions::Detent::fixed;
    options.fixedHeight = state.height;
    options.cornerRadius = 28; // the kit squares it in the pixel style
    // The kit's "Done" stays: on a desktop it is how a pointer closes a sheet.
    options.showsDone = true;
    return options;
}

ui::Sheet *presentStickerDetail(QWidget *host, const core::Sticker &sticker,
    core::ProfileStore &profile, online::Account &account, bool allowEquip)
{
    auto *detail = new StickerDetailSheet(sticker, profile, account, allowEquip);
    // The constructor has already taken the state, so the height is known here. The motion found
    // later, on showing, affects only the status line and not the height.
    return ui::Sheet::present(
        host, detail, StickerDetailSheet::sheetOptions(detail->state()));
}

} // namespace me
