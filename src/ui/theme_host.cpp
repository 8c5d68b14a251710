#include "ui/theme_host.h"

#include "ui/kit/transitions.h"
#include "ui/kit/window_chrome.h"
#include "ui/system_color_scheme.h"
#include "ui/system_reduce_motion.h"
#include "ui/tavo_settings.h"

#include <QCoreApplication>
#include <QMenu>

namespace ui {

ThemeHost::ThemeHost(TavoSettings &settings, SystemColorScheme &scheme, QWidget *parent)
    : ThemeScope(Theme::fallback(), parent)
    , m_settings(settings)
    , m_scheme(scheme)
{
    setTheme(resolvedTheme());
    // Whatever the content leaves bare shows the page's colour, never the platform's.
    setAutoFillBackground(true);
    const auto animatedRefresh = [this] { refresh(true); };
    connect(&m_settings, &TavoSettings::styleChanged, this, animatedRefresh);
    connect(&m_settings, &TavoSettings::appearanceChanged, this, animatedRefresh);
    connect(&m_settings, &TavoSettings::tintChanged, this, animatedRefresh);
    connect(&m_scheme, &SystemColorScheme::schemeChanged, this, [this] { refresh(false); });
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

bool ThemeHost::eventFilter(QObject *watched, QEvent *event)
{
    // A part built apart and then placed in the window measured itself by another theme (the
    // fallback outside any scope): it and everything below it take this window's theme now.
    if (event->type() == QEvent::ParentChange && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (widget->window() == window() && !widget->isWindow())
            announceTheme(widget);
        return false;
    }
    if (event->type() == QEvent::Show) {
        auto *menu = qobject_cast<QMenu *>(watched);
        QWidget *opener = menu ? menu->parentWidget() : nullptr;
        while (qobject_cast<QMenu *>(opener)) // a submenu opens from its menu
            opener = opener->parentWidget();
        if (opener && opener->window() == window())
            applyChrome(menu, theme());
    }
    return ThemeScope::eventFilter(watched, event);
}

void ThemeHost::setTextSize(TextSize size)
{
    if (size == m_textSize)
        return;
    m_textSize = size;
    refresh(false);
}

Theme ThemeHost::resolvedTheme() const
{
    return m_settings.theme(m_scheme.scheme()).scaled(m_textSize);
}

void ThemeHost::followReduceMotion(SystemReduceMotion &motion)
{
    setReduceMotion(motion.reduceMotion());
    connect(&motion, &SystemReduceMotion::reduceMotionChanged, this, &ThemeScope::setReduceMotion);
}

void ThemeHost::refresh(bool animated)
{
    if (animated)
        crossFade(this, Ease::easeInOut(0.35));
    setTheme(resolvedTheme());
}

} // namespace ui
