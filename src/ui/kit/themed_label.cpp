/*
 * Copies a text style's font and colour from the current theme into a label. It does so on
 * construction, on a new style and on the events that can change which theme applies.
 */
#include "ui/kit/themed_label.h"

#include "ui/theme_scope.h"

#include <QEvent>

namespace ui {

ThemedLabel::ThemedLabel(const QString &text, const TextStyle &style, QWidget *parent)
    : QLabel(parent)
    , m_style(style)
{
    setTextFormat(Qt::PlainText);
    // Its own colour even inside a button, whose children would otherwise take the button text's.
    setForegroundRole(QPalette::WindowText);
    setText(text);
    applyTheme();
}

void ThemedLabel::setTextStyle(const TextStyle &style)
{
    m_style = style;
    applyTheme();
}

bool ThemedLabel::event(QEvent *event)
{
    // A new parent can bring another theme, so the style is looked up again before QLabel handles
    // the event.
    if (event->type() == ThemeScope::themeChangeEvent() || event->type() == QEvent::ParentChange
        || event->type() == QEvent::Show)
        applyTheme();
    return QLabel::event(event);
}

void ThemedLabel::applyTheme()
{
    const Theme &theme = themeOf(this);
    setFont(m_style.font(theme));
    // Edits a copy of the current palette, so the other roles keep their colours.
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, m_style.color(theme));
    setPalette(palette);
}

} // namespace ui
