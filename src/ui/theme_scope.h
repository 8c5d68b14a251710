#pragma once

#include "ui/theme.h"

#include <QEvent>
#include <QPalette>
#include <QWidget>

namespace ui {

// Sets the theme for every widget below it: widgets find it with themeOf(this). A screen that
// previews another look wraps the preview in a scope of its own. The scope's palette follows
// the theme, so standard widgets below it match.
class ThemeScope : public QWidget
{
    Q_OBJECT
public:
    explicit ThemeScope(const Theme &theme = Theme::fallback(), QWidget *parent = nullptr);

    const Theme &theme() const { return m_theme; }
    // Sends themeChangeEvent() to every widget below and repaints them.
    void setTheme(const Theme &theme);

    // The content fills the scope; the scope takes ownership. Replaces any earlier content.
    void setContent(QWidget *content);
    QWidget *content() const { return m_content; }

    // Whether what moves below should keep still: the film of holographic stickers stands still,
    // and what slides, grows or springs lands at once, while fades and colour eases still run.
    // A change sends motionChangeEvent() to every widget below: what runs on its own (a film)
    // starts or stops, and what only starts at a moment reads reduceMotionOf() then.
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool on);

    // The event sent to each widget below a scope after its theme changed.
    static QEvent::Type themeChangeEvent();
    // Sends themeChangeEvent() to widget and everything below it, which measure and repaint.
    static void announceTheme(QWidget *widget);
    // The event sent to each widget below a scope after its reduce motion changed.
    static QEvent::Type motionChangeEvent();

Q_SIGNALS:
    void themeChanged();
    void reduceMotionChanged(bool on);

private:
    Theme m_theme;
    QWidget *m_content = nullptr;
    bool m_reduceMotion = false;
};

// The theme of the nearest scope around widget (or widget itself); outside any scope, the
// fallback theme (clean, dark, tangerine).
const Theme &themeOf(const QWidget *widget);
// The scope that covers widget's window: the outermost scope around widget, else the first scope
// inside its window (a window whose content is a theme host); null when there is none.
ThemeScope *windowScopeOf(QWidget *widget);
// Whether a scope around widget asks for less motion (a scope inside the window's keeps the
// window's wish); false outside any scope.
bool reduceMotionOf(const QWidget *widget);

// The palette of standard widgets in a theme.
QPalette qtPalette(const Theme &theme);

} // namespace ui
