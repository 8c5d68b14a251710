#pragma once

#include "ui/kit/overlay.h"

#include <QString>

class QAbstractButton;

namespace ui {

// A question over the window with a destructive button and Cancel; Esc cancels.
class ConfirmationDialog : public Overlay
{
    Q_OBJECT
public:
    // message may be empty. The dialog shows at once and ends after either answer.
    static ConfirmationDialog *ask(QWidget *host, const QString &title, const QString &message,
        const QString &destructiveLabel);

    // The answers, as if the buttons were pressed.
    void confirm();
    void cancel();

    // The answers' buttons; Cancel has the keyboard when the question opens.
    QAbstractButton *destructiveButton() const { return m_destructive; }
    QAbstractButton *cancelButton() const { return m_cancel; }

Q_SIGNALS:
    void confirmed();
    void cancelled();

protected:
    void layoutPanel() override;
    void escape() override { cancel(); }
    bool focusNextPrevChild(bool next) override;

private:
    ConfirmationDialog(QWidget *host, const QString &title, const QString &message,
        const QString &destructiveLabel);

    QWidget *m_panel;
    QAbstractButton *m_destructive = nullptr;
    QAbstractButton *m_cancel = nullptr;
};

} // namespace ui
