/*
 * Builds the account card in two stages, first as plain data and then as widgets. accountRows()
 * lists the rows for the account's state, offeredRows() drops the actions the screen can't act on,
 * and rebuild() turns the rest into buttons and rules. The account's two change signals run
 * rebuild() again, while a change in the offers needs a call from outside. A press travels back as
 * the row's target through m_activate, so the section itself carries out no action.
 */
#include "screens/me/account_section.h"

#include "online/account.h"
#include "online/shown_text.h"
#include "online/site.h"
#include "screens/me/list_rule.h"
#include "ui/controls.h"
#include "ui/kit/press_button.h"
#include "ui/kit/themed_label.h"
#include "ui/symbols.h"
#include "ui/theme_scope.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace me {

namespace {

using Target = AccountRow::Target;

// The colour is a pointer to a palette member, not a colour value. It is looked up at each paint,
// so a row follows a theme change without being rebuilt.
AccountRow action(const char16_t *symbol, const QString &title, Target target,
    QColor ui::Palette::*color = &ui::Palette::ink)
{
    return { AccountRow::Kind::action, QString::fromUtf16(symbol), title, color, target, true };
}

AccountRow link(const char16_t *symbol, const char16_t *title, Target target)
{
    return { AccountRow::Kind::link, QString::fromUtf16(symbol), QString::fromUtf16(title),
        &ui::Palette::ink, target, true };
}

AccountRow rule()
{
    return {};
}

QFont rowFont(const ui::Theme &theme)
{
    return theme.uiFont(16, QFont::Medium);
}

// The surface behind the rows, outlined in hairline: a card's shape without its shadow.
class RowsCard : public QWidget
{
public:
    RowsCard() { setAttribute(Qt::WA_TranslucentBackground); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        ui::paintCardShape(painter, QRectF(rect()), ui::themeOf(this));
    }
};

// An action or link row: the symbol in a 22-point frame, the title, and for a link the faint
// arrow at the trailing end; 16 points in from both edges and at least 50 high.
class RowButton : public ui::PressButton
{
public:
    explicit RowButton(const AccountRow &row)
        : ui::PressButton(ui::PressStyle::press(0.98, core::Haptics::Event::press))
        , m_row(row)
    {
        setAccessibleName(row.title);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setEnabled(row.enabled);
        setPainter([this](QPainter &painter, const QRectF &rect, const ui::Theme &theme) {
            paintRow(painter, rect, theme);
        });
        // The button has no parent yet, so this is a first measure; event() repeats it once the
        // button is placed in the card or shown.
        measure();
    }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == ui::ThemeScope::themeChangeEvent()
            || event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
            measure();
        return ui::PressButton::event(event);
    }

private:
    void measure()
    {
        const double line = QFontMetricsF(rowFont(ui::themeOf(this))).height();
        // Text gets 8 above and below once that needs more than 50: a line of 20 stays at 50, a
        // line of 40 gives 56.
        setPreferredSize(QSize(200, int(std::ceil(std::max(50.0, line + 16)))));
        updateGeometry();
    }

    void paintRow(QPainter &painter, const QRectF &rect, const ui::Theme &theme) const
    {
        const QColor color = theme.palette.*m_row.color;
        const QRectF inner = rect.adjusted(16, 0, -16, 0);
        const QFont font = rowFont(theme);
        const double symbolSize = 16 * theme.textScale;
        ui::Symbols::paint(painter, QRectF(inner.left(), inner.top(), 22, inner.height()),
            m_row.symbol, color, symbolSize);
        double right = inner.right();
        if (m_row.kind == AccountRow::Kind::link) {
            ui::Symbols::paint(painter, QRectF(inner.right() - 14, inner.center().y() - 7, 14, 14),
                u"arrow.up.right", theme.palette.inkFaint, 12);
            right -= 14 + 8;
        }
        // The text starts after the 22-wide symbol frame and a gap of 14, hence the 36. In a row
        // 300 wide it starts at 52 and is 232 wide, or 210 for a link, which gives up 22 to its
        // arrow.
        const QRectF text(
            inner.left() + 22 + 14, inner.top(), right - inner.left() - 36, inner.height());
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetricsF(font).elidedText(m_row.title, Qt::ElideRight, text.width()));
    }

    AccountRow m_row;
};

} // namespace

SitePages SitePages::of(const QUrl &site)
{
    const auto page = [&site](const char *path) {
        QUrl url = site;
        // Replaces the whole path, so a path already in site would be lost; site itself stays
        // unchanged because each page works on a copy.
        url.setPath(QString::fromLatin1(path));
        return url;
    };
    return { page("/privacy/"), page("/terms/"), page("/support/") };
}

QUrl SitePages::defaultSite()
{
    return online::sitePage(QString());
}

QList<AccountRow> accountRows(
    bool signedIn, const std::optional<QString> &username, qsizetype blocked)
{
    QList<AccountRow> rows;
    if (signedIn) {
        AccountRow who = action(u"person.crop.circle",
            QStringLiteral("Signed in as ")
                + online::shownServiceText(username.value_or(QString())),
            Target::none);
        // This row is a caption. Disabled, it gives no clicks, and its target of none makes
        // offeredRows() keep it without asking.
        who.enabled = false;
        rows << who << rule();
        if (blocked > 0) {
            rows << action(u"hand.raised",
                QStringLiteral("Blocked accounts (") + QString::number(blocked) + u')',
                Target::blocked)
                 << rule();
        }
        rows << action(u"key", QStringLiteral("Change password"), Target::password) << rule()
             << action(u"rectangle.portrait.and.arrow.right", QStringLiteral("Sign out"),
                    Target::signOut)
             << rule()
             << action(u"trash", QStringLiteral("Delete account"), Target::deleteAccount,
                    &ui::Palette::error);
    } else {
        rows << action(u"person.crop.circle.badge.plus",
            QStringLiteral("Sign in or create an account"), Target::signIn, &ui::Palette::accent);
    }
    // The first rule joins the links to whichever account rows came before, so neither branch
    // above may end with a rule. Signed out, the list is four rows with three rules between them.
    rows << rule() << link(u"hand.raised.square", u"Privacy policy", Target::privacy) << rule()
         << link(u"doc.text", u"Terms of use", Target::terms) << rule()
         << link(u"questionmark.circle", u"Support", Target::support);
    return rows;
}

// Keeps single rules between the rows that stay. Withdrawing the password row from name, rule,
// password, rule, sign out leaves name, rule, sign out. A withdrawn last row has no rule after it,
// so the one already kept before it goes instead.
QList<AccountRow> offeredRows(
    const QList<AccountRow> &rows, const std::function<bool(AccountRow::Target)> &offers)
{
    QList<AccountRow> kept;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const AccountRow &row = rows[i];
        // Links and the caption are kept without a question to offers, which must be callable as
        // soon as the list has another action row.
        const bool withdrawn = row.kind == AccountRow::Kind::action && row.target != Target::none
            && !offers(row.target);
        if (!withdrawn) {
            kept.append(row);
            continue;
        }
        if (i + 1 < rows.size() && rows[i + 1].kind == AccountRow::Kind::rule)
            ++i; // its rule goes with it
        else if (!kept.isEmpty() && kept.last().kind == AccountRow::Kind::rule)
            kept.removeLast();
    }
    // A rule may not open the card, as it would if the list passed in began with one.
    if (!kept.isEmpty() && kept.first().kind == AccountRow::Kind::rule)
        kept.removeFirst();
    return kept;
}

QString accountFootnote(const QString &host)
{
    return QStringLiteral("Your username, look, stats and daily times are stored on ") + host
        + QStringLiteral(". Puzzles, notes and progress stay on this device.");
}

AccountSection::AccountSection(online::Account &account,
    std::function<bool(AccountRow::Target)> offers,
    std::function<void(AccountRow::Target)> activate, QWidget *parent)
    : QWidget(parent)
    , m_account(account)
    , m_offers(std::move(offers))
    , m_activate(std::move(activate))
    , m_card(new RowsCard)
{
    setObjectName(QStringLiteral("me.account"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new ui::SectionLabel(QStringLiteral("Account")));
    auto *rows = new QVBoxLayout(m_card);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    column->addWidget(m_card);
    // The host is read once, here; rebuild() replaces the rows but leaves the footnote as it is.
    m_footnote = new ui::ThemedLabel(accountFootnote(account.client().base().host()),
        ui::TextStyle::ui(12, QFont::Medium, &ui::Palette::inkSoft));
    m_footnote->setWordWrap(true);
    m_footnote->setContentsMargins(4, 0, 0, 0);
    column->addWidget(m_footnote);

    connect(&account, &online::Account::profileChanged, this, &AccountSection::rebuild);
    connect(&account, &online::Account::blockedChanged, this, &AccountSection::rebuild);
    // Has to come after the card has its layout, which rebuild() empties and fills.
    rebuild();
}

// The pointer holds until the next rebuild(), which deletes the buttons. The signed-in caption is
// not found here, not even by asking for none.
ui::PressButton *AccountSection::button(AccountRow::Target target) const
{
    for (const auto &[t, button] : m_buttons)
        if (t == target)
            return button;
    return nullptr;
}

QString AccountSection::footnote() const
{
    return m_footnote->text();
}

void AccountSection::rebuild()
{
    QLayout *layout = m_card->layout();
    // takeAt() hands over the layout item but does not delete its widget, so both are deleted.
    // Without the first delete, old rows would stay in the card as its children.
    while (QLayoutItem *item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_buttons.clear();
    // A section made without an offers function shows every row, and offeredRows() gets something
    // it can call.
    const auto offers = [this](Target target) { return !m_offers || m_offers(target); };
    m_rows = offeredRows(
        accountRows(m_account.isSignedIn(), m_account.username(), m_account.blocked().size()),
        offers);
    for (const AccountRow &row : std::as_const(m_rows)) {
        if (row.kind == AccountRow::Kind::rule) {
            layout->addWidget(new ListRule(48));
            continue;
        }
        auto *button = new RowButton(row);
        if (row.target != Target::none) {
            button->setObjectName(
                QStringLiteral("account.row.") + QString::number(int(row.target)));
            // The target is captured by value, since row refers into m_rows, which the next
            // rebuild() replaces.
            connect(button, &QAbstractButton::clicked, this, [this, target = row.target] {
                if (m_activate)
                    m_activate(target);
            });
            m_buttons.append({ row.target, button });
        }
        layout->addWidget(button);
    }
}

} // namespace me
