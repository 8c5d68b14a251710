#pragma once

#include "ui/theme_scope.h"

namespace ui {

class SystemColorScheme;
class SystemReduceMotion;
class TavoSettings;

// The root of the window: resolves the theme from the settings, the desktop's colour scheme and
// its text size, hands it to everything below, and cross-fades the content over 0.35 s
// (ease-in-out) when the player picks another style, appearance or tint.
class ThemeHost : public ThemeScope
{
    Q_OBJECT
public:
    // settings and scheme outlive the host (the application's shared objects, or a test's own).
    ThemeHost(TavoSettings &settings, SystemColorScheme &scheme, QWidget *parent = nullptr);

    // The desktop's text size; large (the default) gives a text scale of 1.
    void setTextSize(TextSize size);
    TextSize textSize() const { return m_textSize; }

    // The theme for the current settings, scheme and text size.
    Theme resolvedTheme() const;

    // Reduce motion follows the desktop's wish from now on, for everything in the window (motion
    // outlives the host).
    void followReduceMotion(SystemReduceMotion &motion);

protected:
    // Menus that open from this host's window (context menus of text fields, the menu bar's
    // menus) are windows of their own: each takes the theme as it shows. A part placed in the
    // window after it was built is told the window's theme.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh(bool animated);

    TavoSettings &m_settings;
    SystemColorScheme &m_scheme;
    TextSize m_textSize = TextSize::large;
};

} // namespace ui
