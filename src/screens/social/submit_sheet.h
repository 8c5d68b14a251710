#pragma once

#include "screens/social/social_parts.h"

#include <QString>

#include <QCoroTask>

#include <optional>

namespace social {

// A sheet that sends one request from its action button. From the press until the answer it is
// busy: the button spins and takes no press, while the fields and "Cancel" stay usable. A failure
// shows its sentence in the error line and keeps what was typed; a success closes the sheet. The
// request is not tied to the sheet: it runs on after "Cancel" and then reaches only the shared
// models.
class SubmitSheet : public SheetContent
{
    Q_OBJECT
public:
    bool isBusy() const { return m_busy; }
    std::optional<QString> error() const { return m_error; }
    virtual bool canSubmit() const = 0;
    // Sends the request when the sheet can submit and none is running.
    void submit();

    // The parts, for tests.
    ErrorLine *errorLine() const { return m_errorLine; }
    CapsuleButton *actionButton() const { return m_button; }

Q_SIGNALS:
    void busyChanged(bool busy);

protected:
    // The sheet takes button; pressing it submits.
    explicit SubmitSheet(CapsuleButton *button, QWidget *parent = nullptr);

    // Starts the sheet's request; called with the sheet busy and its error cleared.
    virtual QCoro::Task<> request() = 0;
    // Shows the sheet's state again; called whenever busy turns.
    virtual void refresh() = 0;
    // Enables the button while the sheet can submit and nothing runs; spins it while busy.
    void refreshButton();
    void setError(const std::optional<QString> &error);

private:
    void setBusy(bool busy);

    bool m_busy = false;
    std::optional<QString> m_error;
    ErrorLine *m_errorLine;
    CapsuleButton *m_button;
};

} // namespace social
