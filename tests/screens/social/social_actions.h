#pragma once

// What the player does on the social screens, done the player's way (a press on the widget, a
// choice in a menu, an answer in a dialog), and the two ways a request of theirs can fail.

#include "fake_http_server.h"

#include "ui/kit/confirmation_dialog.h"
#include "ui/kit/press_button.h"
#include "ui/kit/segmented_control.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace socialtest {

inline const QString offlineText
    = QString::fromUtf16(u"You\u2019re offline. Try again when you have a connection.");
inline const QString tooManyTriesText
    = QStringLiteral("Too many tries. Wait a minute and try again.");

// How a request fails: the service refuses it, or the connection drops before any answer.
enum class Failure { refused, dropped };

inline const char *nameOf(Failure failure)
{
    return failure == Failure::refused ? "refused" : "dropped";
}

// The fault that makes the next request to method and path fail so.
inline fake::Fault faultFor(Failure failure, const QByteArray &method, const QString &path)
{
    const fake::Fault fault = failure == Failure::refused
        ? fake::Fault::error(429, QStringLiteral("rate_limited"), QStringLiteral("Slow down."))
        : fake::Fault::drop().times(3); // Qt may try a dropped request again
    return fault.on(method, path);
}

// The sentence the player reads for a failure.
inline QString textOf(Failure failure)
{
    return failure == Failure::refused ? tooManyTriesText : offlineText;
}

inline void press(QWidget *widget)
{
    ASSERT_NE(widget, nullptr);
    QApplication::processEvents(); // a widget just laid out shows on the loop's next turn
    ASSERT_TRUE(widget->isVisible()) << widget->accessibleName().toStdString();
    QTest::mouseClick(widget, Qt::LeftButton);
}

// Presses the segment of control at index where it is drawn.
inline void pressSegment(ui::SegmentedControl *control, int index)
{
    ASSERT_NE(control, nullptr);
    const int y = control->height() / 2;
    for (int x = 0; x < control->width(); ++x) {
        if (control->segmentAt(QPointF(x + 0.5, y)) != index)
            continue;
        // The middle of the segment's run of pixels.
        int end = x;
        while (end + 1 < control->width() && control->segmentAt(QPointF(end + 1.5, y)) == index)
            ++end;
        QTest::mouseClick(control, Qt::LeftButton, {}, QPoint((x + end) / 2, y));
        return;
    }
    FAIL() << "no segment " << index;
}

// Presses the dialog's button of that label ("Cancel" or the destructive one).
inline void answer(ui::ConfirmationDialog *dialog, const QString &label)
{
    ASSERT_NE(dialog, nullptr);
    for (ui::PressButton *button : dialog->findChildren<ui::PressButton *>()) {
        if (button->accessibleName() == label) {
            QTest::mouseClick(button, Qt::LeftButton);
            QApplication::processEvents();
            return;
        }
    }
    FAIL() << "no button " << label.toStdString();
}

// Opens menu with its opener and chooses entry where it is drawn.
inline void choose(QWidget *opener, QMenu *menu, QAction *entry)
{
    press(opener);
    ASSERT_EVENTUALLY(menu->isVisible());
    const QRect at = menu->actionGeometry(entry);
    ASSERT_FALSE(at.isEmpty()) << entry->text().toStdString();
    QTest::mouseClick(menu, Qt::LeftButton, {}, at.center());
    ASSERT_EVENTUALLY(!menu->isVisible());
    // Without a window manager the closed menu's window may still take the activation on its
    // way out; the window comes back to the front, as a desktop brings it back.
    QWidget *window = opener->window();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            window->activateWindow();
            return QApplication::activeWindow() == window;
        },
        tavo_test::waitTimeoutMs));
    QApplication::processEvents();
}

} // namespace socialtest
