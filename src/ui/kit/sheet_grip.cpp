/*
 * Draws the small capsule at the top of a sheet and turns mouse and keys into requests, without
 * changing any height itself. A left press, the moves after it and the release become dragStarted,
 * dragMoved and dragEnded; m_dragging keeps these in order, so no move or end goes out without a
 * start. What the requests do is up to whoever connects to them.
 */
#include "ui/kit/sheet_grip.h"

#include "ui/theme_scope.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace ui {

namespace {

constexpr double capsuleWidth = 36;
constexpr double capsuleHeight = 5;
constexpr double capsuleTop = 5;

} // namespace

SheetGrip::SheetGrip(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("sheetGrip"));
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::SizeVerCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Sheet height"));
    setToolTip(QStringLiteral("Drag or double-click to change the height (Ctrl+Up, Ctrl+Down)"));
}

QSize SheetGrip::sizeHint() const
{
    return { int(capsuleWidth) + 16, stripHeight };
}

void SheetGrip::paintEvent(QPaintEvent *)
{
    const Theme &theme = themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Centred across the strip: at width 560 the capsule begins at x 262.
    const QRectF capsule((width() - capsuleWidth) / 2, capsuleTop, capsuleWidth, capsuleHeight);
    QColor fill = theme.palette.inkFaint;
    // Focus goes before hover and drag, so the keyboard's place stays visible under the pointer.
    if (hasFocus())
        fill = theme.palette.accent;
    else if (m_dragging || underMouse())
        fill = theme.palette.inkSoft;
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // The pixel style draws it as a bar of whole pixels.
    const double radius = theme.isPixel() ? 0 : capsuleHeight / 2;
    painter.drawRoundedRect(capsule, radius, radius);
}

// The mouse never clicks the grip: a press starts a drag, and only a double-click switches.
void SheetGrip::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_dragging = true;
    update();
    // Global, because the grip moves with the panel it resizes: a local y would shift under a
    // resting pointer.
    Q_EMIT dragStarted(event->globalPosition().y());
}

void SheetGrip::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        Q_EMIT dragMoved(event->globalPosition().y());
}

void SheetGrip::mouseReleaseEvent(QMouseEvent *event)
{
    // Letting go of another button leaves the drag running.
    if (!m_dragging || event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    update();
    Q_EMIT dragEnded();
}

void SheetGrip::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt sends this in place of the second press, so m_dragging stays false and the release that
    // follows ends no drag.
    if (event->button() == Qt::LeftButton)
        Q_EMIT toggleRequested();
}

void SheetGrip::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        // The arrows name a height, so repeating one changes nothing further, whereas Space and
        // Enter switch each time.
        Q_EMIT expandRequested(true);
        return;
    case Qt::Key_Down:
        Q_EMIT expandRequested(false);
        return;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Q_EMIT toggleRequested();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

} // namespace ui
