#pragma once

#include "screens/social/social_rules.h"
#include "screens/social/submit_sheet.h"

#include "ui/kit/sheet.h"

#include <QWidget>

#include <QCoroTask>

namespace online {
class Account;
}
namespace ui {
class ThemedLabel;
}

namespace social {

// The sheet of one account action: changing the password (the current and a new one of at least
// eight characters) or deleting the account (the current password), sent as a SubmitSheet.
class AccountActionSheet : public SubmitSheet
{
    Q_OBJECT
public:
    // account outlives the sheet (the application's shared one).
    AccountActionSheet(AccountAction action, online::Account &account, QWidget *parent = nullptr);

    static ui::SheetOptions sheetOptions(AccountAction action);

    AccountAction action() const { return m_action; }
    bool canSubmit() const override;

    // The parts, for tests.
    SheetBar *bar() const { return m_bar; }
    ui::ThemedLabel *explanation() const { return m_explanation; }
    ThemedLineEdit *currentField() const { return m_current; }
    // Null when deleting.
    ThemedLineEdit *newField() const { return m_new; }

protected:
    void showEvent(QShowEvent *event) override;
    QCoro::Task<> request() override;
    void refresh() override;

private:
    AccountAction m_action;
    online::Account &m_account;

    SheetBar *m_bar;
    ui::ThemedLabel *m_explanation;
    ThemedLineEdit *m_current;
    ThemedLineEdit *m_new = nullptr;
};

} // namespace social
