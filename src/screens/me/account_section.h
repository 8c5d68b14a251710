#pragma once

#include "screens/me/account_action.h"

#include "ui/palette.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

namespace online {
class Account;
}
namespace ui {
class PressButton;
class ThemedLabel;
} // namespace ui

namespace me {

// The three pages of the product's web site the account rows open: the site's https address
// followed by "/privacy/", "/terms/" and "/support/".
struct SitePages
{
    QUrl privacy;
    QUrl terms;
    QUrl support;

    // site: an https address without a path, a setting of the application.
    static SitePages of(const QUrl &site);
    // The product's own site.
    static QUrl defaultSite();
};

// One element of the account card.
struct AccountRow
{
    enum class Kind { action, link, rule };
    // What the row does when pressed.
    enum class Target {
        none,
        signIn,
        blocked,
        password,
        signOut,
        deleteAccount,
        privacy,
        terms,
        support
    };

    Kind kind = Kind::rule;
    QString symbol;
    QString title;
    QColor ui::Palette::*color = &ui::Palette::ink;
    Target target = Target::none;
    bool enabled = true;

    bool operator==(const AccountRow &) const = default;
};

// The card's elements signed in (username may be absent) or out, blocked: how many usernames are
// blocked. The blocked row, and its rule, only when some are.
QList<AccountRow> accountRows(
    bool signedIn, const std::optional<QString> &username, qsizetype blocked);
// rows without the action rows that offers says no to, each with the rule that follows it (the
// one before it when it is the last row).
QList<AccountRow> offeredRows(
    const QList<AccountRow> &rows, const std::function<bool(AccountRow::Target)> &offers);
// "Your username, look, stats and daily times are stored on <host>. Puzzles, notes and progress
// stay on this device."
QString accountFootnote(const QString &host);

// The Me screen's last section: the account's state and actions in one card of rows, the links to
// the site's privacy, terms and support pages, and a footnote on what the service stores. The rows
// only report their target; the Me screen presents what they ask for. Follows the account.
class AccountSection : public QWidget
{
    Q_OBJECT
public:
    // account outlives the section. offers: which targets the screen can act on now (a sheet it
    // cannot make yet has no row); activate: runs a row's target.
    AccountSection(online::Account &account, std::function<bool(AccountRow::Target)> offers,
        std::function<void(AccountRow::Target)> activate, QWidget *parent = nullptr);

    // The rows drawn now, in order.
    QList<AccountRow> rows() const { return m_rows; }
    // The button of a target's row; null when there is no such row.
    ui::PressButton *button(AccountRow::Target target) const;
    QString footnote() const;

    // Rebuilds the rows from the account and the offers (after an offer changed).
    void rebuild();

private:
    online::Account &m_account;
    std::function<bool(AccountRow::Target)> m_offers;
    std::function<void(AccountRow::Target)> m_activate;
    QWidget *m_card;
    QList<AccountRow> m_rows;
    QList<QPair<AccountRow::Target, ui::PressButton *>> m_buttons;
    ui::ThemedLabel *m_footnote;
};

} // namespace me
