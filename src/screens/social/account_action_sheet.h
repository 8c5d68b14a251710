#pragma once

#include "screens/social/social_parts.h"

#include "screens/social/social_rules.h"

#include "ui/kit/sheet.h"

#include <QWidget>

#include <QCoroTask>

#include <optional>

namespace online {
class Account;
}
namespace ui {
class ThemedLabel;
}

namespace social {

// The sheet of one account action: changing the password (the current and a new one of at least
// eight characters) or deleting the account (the current password). Success closes the sheet; a
// failure shows below the fields and keeps what was typed. The request runs on after "Cancel".
class AccountActionSheet : public SheetContent
{
    Q_OBJECT
public:
    // account outlives the sheet (the application's shared one).
    AccountActionSheet(AccountAction action, online::Account &account, QWidget *parent = nullptr);

    static ui::SheetOptions sheetOptions(AccountAction action);

    AccountAction action() const { return m_action; }
    bool isBusy() const { return m_busy; }
    std::optional<QString> error() const { return m_error; }
    bool canSubmit() const;
    // Sends the request when the fields allow it and none is running.
    void submit();

    // The parts, for tests.
    SheetBar *bar() const { return m_bar; }
    ui::ThemedLabel *explanation() const { return m_explanation; }
    ThemedLineEdit *currentField() const { return m_current; }
    // Null when deleting.
    ThemedLineEdit *newField() const { return m_new; }
    ErrorLine *errorLine() const { return m_errorLine; }
    CapsuleButton *actionButton() const { return m_button; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void setBusy(bool busy);
    void setError(const std::optional<QString> &error);

    AccountAction m_action;
    online::Account &m_account;
    bool m_busy = false;
    std::optional<QString> m_error;

    SheetBar *m_bar;
    ui::ThemedLabel *m_explanation;
    ThemedLineEdit *m_current;
    ThemedLineEdit *m_new = nullptr;
    ErrorLine *m_errorLine;
    CapsuleButton *m_button;
};

} // namespace social
