/*
 * Builds the sheet for either account action from the same parts; the action picks the texts, the
 * colours and whether a second password field exists. Typing calls refresh(), which asks
 * canSubmit() and restyles the button. Return in the last field calls the inherited submit(), and
 * request() supplies the account call to be sent. m_new is null exactly when the action is a
 * deletion, and the code relies on that.
 */
#include "screens/social/account_action_sheet.h"

#include "screens/social/social_parts.h"

#include "online/account.h"
#include "ui/kit/themed_label.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace social {

namespace {

using ui::TextStyle;

// Whatever is not deleteAccount is handled as a password change: title, explanation, colours,
// fields and request. A further action would need its own branch in each of these places.
bool isDelete(AccountAction action)
{
    return action == AccountAction::deleteAccount;
}

QString actionTitle(AccountAction action)
{
    return isDelete(action) ? QStringLiteral("Delete account") : QStringLiteral("Change password");
}

QString explanationText(AccountAction action)
{
    if (isDelete(action))
        return QStringLiteral("This deletes your account, your daily times, friends and profile "
                              "from the server. Your puzzles and stickers on this device stay.");
    return QStringLiteral("Other devices signed in to this account will be signed out.");
}

// A password field on its own rounded surface, inset 14 on every side.
QWidget *framed(ThemedLineEdit *field)
{
    // The frame has no parent here. Its layout makes it the parent of the field, and the
    // constructor's column later gives the frame its own parent.
    auto *frame = new FieldFrame(14);
    auto *layout = new QHBoxLayout(frame);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->addWidget(field);
    return frame;
}

} // namespace

// The base class is built before the members, so the button is made from the parameter; m_action
// has no value at that point.
AccountActionSheet::AccountActionSheet(
    AccountAction action, online::Account &account, QWidget *parent)
    : SubmitSheet(new CapsuleButton(actionTitle(action),
                      isDelete(action) ? &ui::Palette::error : &ui::Palette::accent,
                      isDelete(action) ? &ui::Palette::errorInk : &ui::Palette::accentInk, 50),
        parent)
    , m_action(action)
    , m_account(account)
    , m_bar(new SheetBar(actionTitle(action), SheetBar::Button::cancel))
    , m_explanation(new ui::ThemedLabel(
          explanationText(action), TextStyle::ui(14, QFont::Medium, &ui::Palette::inkSoft)))
    , m_current(passwordField(QStringLiteral("Current password"), TextStyle::ui(16)))
{
    setAccessibleName(actionTitle(action));
    if (isDelete(action))
        actionButton()->setSpinnerColor(Qt::white); // on the error fill in every tone
    m_explanation->setWordWrap(true);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(18);
    column->addWidget(m_explanation);
    column->addWidget(framed(m_current));
    // For a deletion m_new keeps its null default, which canSubmit() and the connections below
    // test for.
    if (!isDelete(action)) {
        m_new = passwordField(QStringLiteral("New password (8+ characters)"), TextStyle::ui(16));
        column->addWidget(framed(m_new));
    }
    // The error line and the button are reached through the base class; adding them here places
    // them under whichever fields exist.
    column->addWidget(errorLine());
    column->addWidget(actionButton());
    column->addStretch();

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(m_bar);
    outer->addWidget(content, 1);

    connect(m_bar, &SheetBar::buttonClicked, this, &AccountActionSheet::dismiss);
    connect(m_current, &QLineEdit::textChanged, this, &AccountActionSheet::refresh);
    // With two fields, Return moves from the current password to the new one and submits from
    // there; with one field it submits at once.
    if (m_new) {
        connect(m_new, &QLineEdit::textChanged, this, &AccountActionSheet::refresh);
        connect(m_current, &QLineEdit::returnPressed, this,
            [this] { m_new->setFocus(Qt::TabFocusReason); });
        connect(m_new, &QLineEdit::returnPressed, this, &AccountActionSheet::submit);
    } else {
        connect(m_current, &QLineEdit::returnPressed, this, &AccountActionSheet::submit);
    }
    // No text has changed yet, so this call gives the button its first look.
    refresh();
}

ui::SheetOptions AccountActionSheet::sheetOptions(AccountAction)
{
    // About half a window, but never less than the fields and the button need (the sheet
    // measures its content at its width, so both actions share one setting).
    ui::SheetOptions options;
    options.detent = ui::SheetOptions::Detent::medium;
    options.showsDone = false; // the sheet's own bar has "Cancel"
    options.maximumWidth = 520;
    return options;
}

bool AccountActionSheet::canSubmit() const
{
    return canSubmitAccountAction(m_action, m_current->text(), m_new ? m_new->text() : QString());
}

void AccountActionSheet::refresh()
{
    // Dimmed only while the input is insufficient and nothing is running: during a request the
    // button stays undimmed even if a field is emptied.
    actionButton()->setDimmed(!canSubmit() && !isBusy());
    refreshButton();
}

void AccountActionSheet::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The sheet takes the focus as it opens; the current password field takes it from there.
    QTimer::singleShot(
        0, m_current, [field = m_current] { field->setFocus(Qt::OtherFocusReason); });
}

QCoro::Task<> AccountActionSheet::request()
{
    // The values go exactly as typed.
    const QString current = m_current->text();
    // The account's own task is returned without a coroutine around it. m_new is read only on the
    // branch for which the constructor made it.
    return isDelete(m_action) ? m_account.deleteAccount(current)
                              : m_account.changePassword(current, m_new->text());
}

} // namespace social
