#include "ui/kit/overlay.h"

#include "ui/theme_scope.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace ui {

namespace {

// Overlays sit in the window's theme scope, so they take its theme and follow its changes.
QWidget *layerFor(QWidget *host)
{
    if (ThemeScope *scope = windowScopeOf(host))
        return scope;
    return host->window();
}

} // namespace

Overlay::Overlay(QWidget *host)
    : QWidget(layerFor(host))
{
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(Qt::StrongFocus);
    parentWidget()->installEventFilter(this);
}

void Overlay::open()
{
    setGeometry(parentWidget()->rect());
    layoutPanel();
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
    Q_EMIT OverlayWatch::shared().changed();
}

void Overlay::close()
{
    if (m_closing)
        return;
    m_closing = true;
    hide();
    Q_EMIT OverlayWatch::shared().changed();
    Q_EMIT closed();
    deleteLater();
}

bool Overlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        layoutPanel();
    }
    return QWidget::eventFilter(watched, event);
}

void Overlay::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        escape();
        return;
    }
    QWidget::keyPressEvent(event);
}

QColor Overlay::scrimColor(const Theme &theme)
{
    // Dark pages: black, as the theme's ink would lighten them. Light pages: a mid grey, which
    // darkens the page as much as a black veil of 90 would but also lifts dark ink towards it, so
    // text around a sheet (a row cut by its edge) reads as set back, not as part of the sheet.
    if (theme.isDark())
        return QColor(0, 0, 0, 140);
    return QColor(116, 116, 116, 168);
}

void Overlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), scrimColor(themeOf(this)));
}

OverlayWatch &OverlayWatch::shared()
{
    static OverlayWatch watch;
    return watch;
}

bool isCoveredByOverlay(const QWidget *window)
{
    if (!window)
        return false;
    const auto overlays = window->window()->findChildren<Overlay *>();
    return std::any_of(overlays.begin(), overlays.end(),
        [](const Overlay *overlay) { return overlay->isVisible() && !overlay->isClosing(); });
}

} // namespace ui
