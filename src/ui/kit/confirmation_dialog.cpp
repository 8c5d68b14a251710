/*
 * Lays a card with a heading, an optional text and one or two answers over the host's window.
 * Questions and notices share one construction path, and an empty destructive label alone makes a
 * notice. Either answer emits its signal and then closes the overlay, which deletes itself later,
 * so a caller connects to the signals on the returned dialog and need not delete it.
 */
#include "ui/kit/confirmation_dialog.h"

#include "ui/controls.h"
#include "ui/kit/press_button.h"
#include "ui/kit/themed_label.h"

#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {

namespace {

// A full-width answer; the one with the keyboard (Space presses it) wears an accent ring.
PressButton *dialogButton(const QString &text, bool destructive)
{
    auto *button = new PressButton(PressStyle::press(0.97));
    button->setAccessibleName(text);
    button->setPreferredSize(QSize(240, 44));
    button->setFocusPolicy(Qt::StrongFocus);
    // The button owns this painter, so the captured pointer stays valid for as long as the painter
    // can be called.
    button->setPainter(
        [button, text, destructive](QPainter &painter, const QRectF &rect, const Theme &theme) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(theme.palette.surfaceHigh);
            painter.drawRoundedRect(rect, 10, 10);
            if (button->hasFocus()) {
                painter.setPen(QPen(theme.palette.accent, 2));
                painter.setBrush(Qt::NoBrush);
                // Inset by half the 2 px pen, with the radius down from 10 to 9 to match, so the
                // ring stays inside the button.
                painter.drawRoundedRect(rect.adjusted(1, 1, -1, -1), 9, 9);
            }
            painter.setFont(theme.uiFont(15, destructive ? QFont::DemiBold : QFont::Normal));
            painter.setPen(destructive ? theme.palette.error : theme.palette.ink);
            painter.drawText(rect, Qt::AlignCenter, text);
        });
    return button;
}

} // namespace

ConfirmationDialog::ConfirmationDialog(
    QWidget *host, const QString &title, const QString &message, const QString &destructiveLabel)
    : Overlay(host)
    , m_panel(new Card(18, this))
{
    auto *layout = static_cast<Card *>(m_panel)->contentLayout();
    layout->setAlignment(Qt::Alignment());
    layout->setSpacing(10);
    auto *heading = new ThemedLabel(title, TextStyle::ui(15, QFont::DemiBold));
    heading->setAlignment(Qt::AlignCenter);
    heading->setWordWrap(true);
    layout->addWidget(heading);
    if (!message.isEmpty()) {
        auto *body = new ThemedLabel(message, TextStyle::ui(13, QFont::Normal, &Palette::inkSoft));
        body->setAlignment(Qt::AlignCenter);
        body->setWordWrap(true);
        layout->addWidget(body);
    }
    layout->addSpacing(4);
    if (!destructiveLabel.isEmpty()) {
        m_destructive = dialogButton(destructiveLabel, true);
        connect(m_destructive, &QAbstractButton::clicked, this, &ConfirmationDialog::confirm);
        layout->addWidget(m_destructive);
    }
    // m_destructive is still null here for a notice, which picks the label, so this must follow
    // the block above.
    m_cancel = dialogButton(m_destructive ? QStringLiteral("Cancel") : QStringLiteral("OK"), false);
    connect(m_cancel, &QAbstractButton::clicked, this, &ConfirmationDialog::cancel);
    layout->addWidget(m_cancel);
}

ConfirmationDialog *ConfirmationDialog::ask(
    QWidget *host, const QString &title, const QString &message, const QString &destructiveLabel)
{
    return present(host, title, message, destructiveLabel);
}

ConfirmationDialog *ConfirmationDialog::tell(
    QWidget *host, const QString &title, const QString &message)
{
    return present(host, title, message, QString());
}

ConfirmationDialog *ConfirmationDialog::present(
    QWidget *host, const QString &title, const QString &message, const QString &destructiveLabel)
{
    auto *dialog = new ConfirmationDialog(host, title, message, destructiveLabel);
    // Opening puts the focus on the overlay itself, so the button can take it only afterwards.
    dialog->open();
    // The keyboard starts on the answer that changes nothing.
    dialog->m_cancel->setFocus(Qt::OtherFocusReason);
    return dialog;
}

// Returning true tells Qt the move is handled, so it looks for no other widget; a notice leaves
// the focus where it is. The direction is ignored, as Tab and Shift+Tab swap two buttons alike.
bool ConfirmationDialog::focusNextPrevChild(bool)
{
    // Tab goes between the two answers and never to the page behind.
    if (m_destructive)
        (m_cancel->hasFocus() ? m_destructive : m_cancel)->setFocus(Qt::TabFocusReason);
    return true;
}

void ConfirmationDialog::confirm()
{
    // A closed dialog lives on until the event loop deletes it, so another answer may still
    // arrive; it is dropped.
    if (isClosing())
        return;
    // Sent before close(), so listeners hear the answer ahead of closed().
    Q_EMIT confirmed();
    close();
}

void ConfirmationDialog::cancel()
{
    if (isClosing())
        return;
    Q_EMIT cancelled();
    close();
}

void ConfirmationDialog::layoutPanel()
{
    // Leaves 20 px at each side, up to 320 wide: a 300 px window gives 260.
    const int w = std::min(320, std::max(0, width() - 40));
    // Qt gives -1 when the height does not depend on the width; the size hint stands in then.
    const int h = m_panel->heightForWidth(w) > 0 ? m_panel->heightForWidth(w)
                                                 : m_panel->sizeHint().height();
    m_panel->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
}

} // namespace ui
