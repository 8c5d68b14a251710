#pragma once

#include <QWidget>

namespace ui {

// The strip along the top edge of a sheet that offers two heights, with a short capsule at its
// centre. Dragging it (or anywhere on the strip) pulls the sheet's top edge; a double-click, or
// Space and Enter while it has the focus, switches to the other height; Up and Down pick the
// larger and the smaller. A single click does nothing. Not a button: a press starts a drag.
class SheetGrip : public QWidget
{
    Q_OBJECT
public:
    explicit SheetGrip(QWidget *parent = nullptr);

    // Points along the top edge that the strip takes.
    static constexpr int stripHeight = 14;

    QSize sizeHint() const override;

Q_SIGNALS:
    // A drag began at globalY (device-independent pixels of the screen).
    void dragStarted(double globalY);
    void dragMoved(double globalY);
    void dragEnded();
    // Asks for the larger (true) or the smaller height.
    void expandRequested(bool larger);
    // Asks for the other height.
    void toggleRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_dragging = false;
};

} // namespace ui
