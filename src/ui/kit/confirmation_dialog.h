#pragma once

#include "ui/kit/overlay.h"

#include <QString>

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

Q_SIGNALS:
    void confirmed();
    void cancelled();

protected:
    void layoutPanel() override;
    void escape() override { cancel(); }

private:
    ConfirmationDialog(QWidget *host, const QString &title, const QString &message,
        const QString &destructiveLabel);

    QWidget *m_panel;
};

} // namespace ui
