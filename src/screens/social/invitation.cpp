/*
 * Builds the card shown while there are no friends, with a copy button and a share button that
 * both write to the clipboard. setUsername decides whether the buttons exist and rebuilds them
 * when the name changes, while the copied state and the share count live in the card and outlast a
 * rebuild. Both actions change what the card shows at once and pass the change back to the
 * schedule given at construction. The copy button draws itself and keeps its current title as its
 * accessible name, which copyTitle reads back.
 */
#include "screens/social/invitation.h"

#include "screens/social/friends_panel_rules.h"

#include "core/haptics.h"
#include "ui/kit/press_button.h"
#include "ui/kit/symbol_view.h"
#include "ui/kit/themed_label.h"
#include "ui/symbols.h"
#include "ui/theme_scope.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace social {

namespace {

using ui::TextStyle;

constexpr double symbolSize = 15;
constexpr double symbolGap = 6;

// "Copy @ann" with the copy symbol, or "Copied @ann" with a check mark, on an accent capsule.
// Sized for the longer of the two, so the row keeps still when it turns.
class HandleCopyButton : public ui::PressButton
{
public:
    explicit HandleCopyButton(const QString &username)
        : ui::PressButton(ui::PressStyle::press(0.96))
        , m_username(username)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // Fills the accessible name, so copyTitle has an answer before the first copy.
        setCopied(false);
        setPainter([this](QPainter &painter, const QRectF &rect, const ui::Theme &theme) {
            paintLabel(painter, rect, theme);
        });
    }

    // A repaint is enough here: sizeHint already covers both titles, so the layout need not run
    // again.
    void setCopied(bool copied)
    {
        m_copied = copied;
        setAccessibleName(copyHandleTitle(m_username, copied));
        update();
    }

    QSize sizeHint() const override
    {
        // The font must match the one in paintLabel, or the measured title would differ from the
        // drawn one.
        const QFontMetricsF metrics(ui::themeOf(this).uiFont(14, QFont::DemiBold));
        const double text = std::max(metrics.horizontalAdvance(copyHandleTitle(m_username, false)),
            metrics.horizontalAdvance(copyHandleTitle(m_username, true)));
        // The 32 leaves 16 at either side and the 20 leaves 10 above and below. A longest title 80
        // wide gives 80 + 15 + 6 + 32 = 133.
        return QSize(int(std::ceil(text + symbolSize + symbolGap + 32)),
            int(std::ceil(std::max(metrics.height(), symbolSize) + 20)));
    }

private:
    void paintLabel(QPainter &painter, const QRectF &rect, const ui::Theme &theme) const
    {
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme.palette.accent);
        // Half the height as radius makes the ends full half circles.
        const double radius = rect.height() / 2;
        painter.drawRoundedRect(rect, radius, radius);
        const QFont font = theme.uiFont(14, QFont::DemiBold);
        const QString title = copyHandleTitle(m_username, m_copied);
        // Symbol, gap and title are centred as one group. In a button 133 wide, a title of 80
        // makes a group of 101 starting 16 from the left; a title of 72 makes one of 93 starting
        // at 20.
        const double width = symbolSize + symbolGap + QFontMetricsF(font).horizontalAdvance(title);
        const double left = rect.center().x() - width / 2;
        ui::Symbols::paint(painter, QRectF(left, rect.top(), symbolSize, rect.height()),
            m_copied ? u"checkmark" : u"doc.on.doc", theme.palette.accentInk, symbolSize);
        painter.setFont(font);
        painter.setPen(theme.palette.accentInk);
        // The rectangle is wider than the title by the symbol and the gap, so left alignment is
        // what keeps the text next to the symbol.
        painter.drawText(QRectF(left + symbolSize + symbolGap, rect.top(), width, rect.height()),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
    }

    QString m_username;
    bool m_copied = false;
};

// The round share button: it puts the invitation on the clipboard.
ui::PressButton *makeShareButton()
{
    auto *button = new ui::PressButton(ui::PressStyle::press(0.94, core::Haptics::Event::press));
    button->setAccessibleName(QStringLiteral("Share username"));
    button->setPreferredSize(QSize(40, 40));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setPainter([](QPainter &painter, const QRectF &rect, const ui::Theme &theme) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme.palette.surfaceHigh);
        painter.drawEllipse(rect);
        ui::Symbols::paint(painter, rect, u"square.and.arrow.up", theme.palette.ink, 15);
    });
    return button;
}

} // namespace

// An empty schedule is replaced here, so the actions can call m_schedule without a check. The
// buttons are absent until setUsername brings a name.
InvitationCard::InvitationCard(Schedule schedule, QWidget *parent)
    : ui::Card(22, parent)
    , m_schedule(schedule ? std::move(schedule) : timerSchedule())
    , m_sharedNote(new ui::ThemedLabel(QStringLiteral("Invitation copied to the clipboard"),
          TextStyle::ui(12, QFont::Medium, &ui::Palette::inkSoft)))
{
    QVBoxLayout *layout = contentLayout();
    // Clearing the alignment lets the column fill the card's width, which the wrapped text needs.
    layout->setAlignment(Qt::Alignment());
    layout->setSpacing(12);
    layout->addWidget(new ui::SymbolView(QStringLiteral("person.2"), 28, &ui::Palette::inkFaint), 0,
        Qt::AlignHCenter);
    auto *title
        = new ui::ThemedLabel(QStringLiteral("No friends yet"), TextStyle::ui(17, QFont::DemiBold));
    title->setAlignment(Qt::AlignHCenter);
    layout->addWidget(title);
    auto *body = new ui::ThemedLabel(
        QStringLiteral("Search by username above, or share your handle so friends can add you."),
        TextStyle::ui(14, QFont::Medium, &ui::Palette::inkSoft));
    body->setAlignment(Qt::AlignHCenter);
    body->setWordWrap(true);
    layout->addWidget(body);
    m_sharedNote->setAlignment(Qt::AlignHCenter);
    // The note keeps its place in the layout while hidden, and rebuildButtons uses that place to
    // insert the buttons.
    m_sharedNote->hide();
    layout->addWidget(m_sharedNote);
}

void InvitationCard::setUsername(const std::optional<QString> &username)
{
    // The same name keeps its buttons, so a repeated call does not replace a button that is being
    // pressed. No name before and none now leaves nothing to build or remove.
    if (username == m_username && (m_buttons || !username))
        return;
    m_username = username;
    rebuildButtons();
}

void InvitationCard::rebuildButtons()
{
    // Deleting the holder deletes both buttons with it. Their pointers are cleared as well,
    // because a scheduled setCopied(false) may still run and tests m_copy.
    delete m_buttons;
    m_buttons = nullptr;
    m_copy = nullptr;
    m_share = nullptr;
    if (!m_username) {
        m_sharedNote->hide();
        return;
    }
    m_buttons = new QWidget;
    auto *row = new QHBoxLayout(m_buttons);
    row->setContentsMargins(0, 4, 0, 0);
    row->setSpacing(10);
    auto *copy = new HandleCopyButton(*m_username);
    // A rebuild within the copied time must show the card's current state, not the new button's
    // default.
    copy->setCopied(m_copied);
    m_copy = copy;
    m_share = makeShareButton();
    row->addStretch();
    row->addWidget(m_copy);
    row->addWidget(m_share);
    row->addStretch();
    connect(m_copy, &QAbstractButton::clicked, this, &InvitationCard::copyHandle);
    connect(m_share, &QAbstractButton::clicked, this, &InvitationCard::shareInvitation);
    // Above the note, below the texts.
    contentLayout()->insertWidget(contentLayout()->indexOf(m_sharedNote), m_buttons);
}

QString InvitationCard::copyTitle() const
{
    return m_copy ? m_copy->accessibleName() : QString();
}

void InvitationCard::copyHandle()
{
    // The action is public and can be called without a button, so it checks for the name itself.
    if (!m_username)
        return;
    QGuiApplication::clipboard()->setText(*m_username);
    core::Haptics::shared().play(core::Haptics::Event::tick);
    setCopied(true);
    m_schedule(copiedMs, this, [this] { setCopied(false); });
}

void InvitationCard::setCopied(bool copied)
{
    m_copied = copied;
    // The cast holds because rebuildButtons stores nothing but a HandleCopyButton in m_copy.
    // Without buttons it yields null and just the card's flag changes.
    if (auto *copy = static_cast<HandleCopyButton *>(m_copy))
        copy->setCopied(copied);
}

void InvitationCard::shareInvitation()
{
    if (!m_username)
        return;
    QGuiApplication::clipboard()->setText(invitationText(*m_username));
    m_sharedNote->show();
    // The number taken here tells this share from later ones. With shares at 0 s and 1 s, the
    // callback at 2.6 s holds 1 while m_shares is 2 and leaves the note; the one at 3.6 s holds 2
    // and hides it.
    const quint64 share = ++m_shares;
    m_schedule(sharedNoteMs, this, [this, share] {
        if (share == m_shares)
            m_sharedNote->hide();
    });
}

} // namespace social
