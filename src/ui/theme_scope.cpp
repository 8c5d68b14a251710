/*
 * Carries a theme and the wish for less motion down a widget tree. A scope stores both; widgets
 * look them up by walking their parents, and a change reaches them as a custom event sent at once,
 * not queued. The setters store the new value before sending, so a handler that asks themeOf() or
 * reduceMotionOf() already gets it, and emit their signal last. Standard widgets follow through
 * the palette made by qtPalette().
 */
#include "ui/theme_scope.h"

#include <QCoreApplication>
#include <QPointer>
#include <QVBoxLayout>

namespace ui {

ThemeScope::ThemeScope(const Theme &theme, QWidget *parent)
    : QWidget(parent)
    , m_theme(theme)
{
    // Installing the layout here is what lets setContent() rely on layout() being there.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setPalette(qtPalette(m_theme));
    // A plain scope leaves its background unfilled; ThemeHost switches filling on after this
    // constructor has run.
    setAutoFillBackground(false);
}

void ThemeScope::setTheme(const Theme &theme)
{
    m_theme = theme;
    setPalette(qtPalette(m_theme));
    // Direct children are enough, since announceTheme() goes through each one's descendants; a
    // recursive list would tell deeper widgets several times. Widgets in a nested scope get the
    // event too, though themeOf() still gives them that scope's theme.
    const auto widgets = findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *widget : widgets)
        announceTheme(widget);
    update();
    Q_EMIT themeChanged();
}

void ThemeScope::setContent(QWidget *content)
{
    // Without this return, setting the same widget again would delete it and then add the dead
    // pointer.
    if (m_content == content)
        return;
    // Null content just empties the scope. Otherwise addWidget() makes the scope the parent, which
    // is how ownership passes.
    delete m_content;
    m_content = content;
    if (content)
        layout()->addWidget(content);
}

void ThemeScope::setReduceMotion(bool on)
{
    if (on == m_reduceMotion)
        return;
    m_reduceMotion = on;
    // Guarded: a widget may close another as its motion stops.
    const auto widgets = findChildren<QWidget *>();
    QList<QPointer<QWidget>> guarded(widgets.begin(), widgets.end());
    for (const QPointer<QWidget> &widget : std::as_const(guarded)) {
        QEvent event(motionChangeEvent());
        if (widget)
            QCoreApplication::sendEvent(widget, &event);
    }
    Q_EMIT reduceMotionChanged(on);
}

// Lists the widget itself first, then all its descendants. After each has handled the event,
// updateGeometry() makes layouts ask for its size again, as another theme can change its fonts.
void ThemeScope::announceTheme(QWidget *widget)
{
    QList<QWidget *> widgets = widget->findChildren<QWidget *>();
    widgets.prepend(widget);
    for (QWidget *each : std::as_const(widgets)) {
        QEvent event(themeChangeEvent());
        QCoreApplication::sendEvent(each, &event);
        each->updateGeometry();
        each->update();
    }
}

// The number is registered on first use and then stays the same for the process. It is not a fixed
// constant, so handlers must compare with this function's result.
QEvent::Type ThemeScope::themeChangeEvent()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

QEvent::Type ThemeScope::motionChangeEvent()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

namespace {

// The search starts at the widget itself and goes on past window borders, so a dialog with a
// parent finds the scope around that parent.
const ThemeScope *scopeOf(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (const auto *scope = qobject_cast<const ThemeScope *>(w))
            return scope;
    return nullptr;
}

} // namespace

// The reference points into the scope: it shows later setTheme() calls and lasts only as long as
// the scope.
const Theme &themeOf(const QWidget *widget)
{
    const ThemeScope *scope = scopeOf(widget);
    return scope ? scope->theme() : Theme::fallback();
}

// Does not stop at the first scope: each one further out replaces it, up to and including the
// window. From inside a preview within a host, the result is the host.
ThemeScope *windowScopeOf(QWidget *widget)
{
    ThemeScope *outermost = nullptr;
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *scope = qobject_cast<ThemeScope *>(w))
            outermost = scope;
        if (w->isWindow())
            break;
    }
    // A null widget skips the loop and must leave here, before window() is called on it.
    if (outermost || !widget)
        return outermost;
    QWidget *window = widget->window();
    // A window's own scope sits near its top: look at its children before their descendants.
    if (auto *scope = window->findChild<ThemeScope *>(QString(), Qt::FindDirectChildrenOnly))
        return scope;
    return window->findChild<ThemeScope *>();
}

bool reduceMotionOf(const QWidget *widget)
{
    // One scope asking for less motion is enough, so an inner scope cannot cancel an outer one's
    // wish. Each step restarts from the scope's parent, as scopeOf(scope) would return the same
    // scope forever.
    for (const ThemeScope *scope = scopeOf(widget); scope;
         scope = scope->parentWidget() ? scopeOf(scope->parentWidget()) : nullptr)
        if (scope->reduceMotion())
            return true;
    return false;
}

QPalette qtPalette(const Theme &theme)
{
    const Palette &p = theme.palette;
    QPalette palette;
    // Setting all three groups keeps an inactive window looking like an active one; disabled
    // differs only in its fainter text.
    for (const auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        const bool disabled = group == QPalette::Disabled;
        const QColor text = disabled ? p.inkFaint : p.ink;
        palette.setColor(group, QPalette::Window, p.background);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Base, p.surface);
        palette.setColor(group, QPalette::AlternateBase, p.surfaceHigh);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Button, p.surfaceHigh);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::BrightText, p.accentInk);
        palette.setColor(group, QPalette::Highlight, p.accent);
        palette.setColor(group, QPalette::HighlightedText, p.accentInk);
        palette.setColor(group, QPalette::Link, p.accent);
        palette.setColor(group, QPalette::LinkVisited, p.accent);
        palette.setColor(group, QPalette::PlaceholderText, p.inkFaint);
        palette.setColor(group, QPalette::ToolTipBase, p.surfaceHigh);
        palette.setColor(group, QPalette::ToolTipText, p.ink);
        palette.setColor(group, QPalette::Light, p.surfaceHigh);
        palette.setColor(group, QPalette::Midlight, p.hairline);
        palette.setColor(group, QPalette::Mid, p.hairline);
        palette.setColor(group, QPalette::Dark, p.inkFaint);
        palette.setColor(group, QPalette::Shadow, Qt::black);
    }
    return palette;
}

} // namespace ui
