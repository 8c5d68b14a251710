#pragma once

#include "ui/kit/overlay.h"

#include <QString>

class QAbstractButton;

namespace ui {

// A question over the window with a destructive button and Cancel, or a notice with one "OK";
// Esc cancels.
class ConfirmationDialog : public Overlay
{
    Q_OBJECT
public:
    // message may be empty. The dialog shows at once and ends after either answer.
    static ConfirmationDialog *ask(QWidget *host, const QString &title, const QString &message,
        const QString &destructiveLabel);
    // A notice the player can only take in: "OK" (or Space on it) and Esc end it, as cancelled().
    static ConfirmationDialog *tell(
        QWidget *host, const QString &title, const QString &message = QString());

    // The answers, as if the buttons were pressed.
    void confirm();
    void cancel();

    // The answers' buttons; Cancel (a notice's "OK") has the keyboard when the dialog opens. A
    // notice has no destructive button.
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
    // destructiveLabel empty: a notice.
    ConfirmationDialog(QWidget *host, const QString &title, const QString &message,
        const QString &destructiveLabel);
    static ConfirmationDialog *present(QWidget *host, const QString &title, const QString &message,
        const QString &destructiveLabel);

    QWidget *m_panel;
    QAbstractButton *m_destructive = nullptr;
    QAbstractButton *m_cancel = nullptr;
};

} // namespace ui
