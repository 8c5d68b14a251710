#pragma once

#include "screens/social/social_parts.h"

#include "ui/kit/sheet.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <optional>

class QAbstractButton;
class QVBoxLayout;

namespace online {
class Account;
}
namespace ui {
class Card;
class ThemedLabel;
} // namespace ui

namespace social {

// The usernames the player has blocked, in code point order, each with "Unblock". The list is
// the account's and follows it while the sheet is open; a failed unblock shows its sentence
// below the list until the next one succeeds.
class BlockedAccountsSheet : public SheetContent
{
    Q_OBJECT
public:
    // account outlives the sheet (the application's shared one).
    explicit BlockedAccountsSheet(online::Account &account, QWidget *parent = nullptr);

    static ui::SheetOptions sheetOptions();

    // The names shown, in order.
    QStringList names() const { return m_names; }
    std::optional<QString> failure() const { return m_failure; }
    // Asks the service to lift the block on name; every call sends its own request, which runs
    // on after the sheet closes.
    void unblock(const QString &name);

    // The parts, for tests.
    SheetBar *bar() const { return m_bar; }
    // Null while there are names.
    ui::ThemedLabel *emptyText() const { return m_empty; }
    // Null while there are none.
    ui::Card *card() const { return m_card; }
    QList<QAbstractButton *> unblockButtons() const;
    // How many separators the card draws between its rows.
    int separatorCount() const;
    ui::ThemedLabel *failureLabel() const { return m_failureLabel; }

private:
    void rebuild();
    void setFailure(const std::optional<QString> &failure);

    online::Account &m_account;
    QStringList m_names;
    std::optional<QString> m_failure;

    SheetBar *m_bar;
    QVBoxLayout *m_listSlot;
    ui::ThemedLabel *m_empty = nullptr;
    ui::Card *m_card = nullptr;
    QWidget *m_list = nullptr;
    ui::ThemedLabel *m_failureLabel;
};

} // namespace social
