#pragma once

#include <QWidget>

namespace ui {

struct Theme;

// A layer over a whole window: a scrim over everything, holding a panel. Esc closes it. It
// follows the window's size and deletes itself once closed.
class Overlay : public QWidget
{
    Q_OBJECT
public:
    // host: any widget of the window to cover.
    explicit Overlay(QWidget *host);

    // The veil laid over the window around the panel, in theme's tone.
    static QColor scrimColor(const Theme &theme);

    // Ends the overlay: emits closed() once, then deletes it later.
    void close();
    bool isClosing() const { return m_closing; }

Q_SIGNALS:
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Places the panel when the window's size changes.
    virtual void layoutPanel() = 0;
    // Esc: closes by default.
    virtual void escape() { close(); }

    void open();

private:
    bool m_closing = false;
};

// Says whenever an overlay opens or closes, anywhere in the program. Main thread only.
class OverlayWatch : public QObject
{
    Q_OBJECT
public:
    static OverlayWatch &shared();

Q_SIGNALS:
    void changed();
};

// Whether an open overlay covers window's content (window: any widget of it).
bool isCoveredByOverlay(const QWidget *window);

} // namespace ui
