/*
 * Runs one request per press: submit() turns busy on, clears the old error and hands request() to
 * finishAction(), whose callback shows the failure or dismisses the sheet and then turns busy off.
 */
#include "screens/social/submit_sheet.h"

namespace social {

SubmitSheet::SubmitSheet(CapsuleButton *button, QWidget *parent)
    : SheetContent(parent)
    , m_errorLine(new ErrorLine)
    , m_button(button)
{
    connect(m_button, &QAbstractButton::clicked, this, &SubmitSheet::submit);
}

void SubmitSheet::submit()
{
    if (m_busy || !canSubmit())
        return;
    if (QWidget *focused = focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    // Busy turns first, so a second submit() made while the request runs stops at the guard above.
    setBusy(true);
    setError(std::nullopt);
    finishAction(request(), this, [this](const std::optional<QString> &failure) {
        if (failure)
            setError(failure);
        else
            dismiss();
        setBusy(false);
    });
}

void SubmitSheet::refreshButton()
{
    m_button->setEnabled(canSubmit() && !m_busy);
    m_button->setBusy(m_busy);
}

void SubmitSheet::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    refresh();
    Q_EMIT busyChanged(busy);
}

void SubmitSheet::setError(const std::optional<QString> &error)
{
    m_error = error;
    m_errorLine->setText(error.value_or(QString()));
}

} // namespace social
