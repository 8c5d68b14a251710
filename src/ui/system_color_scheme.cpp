/*
 * Keeps one current colour scheme from two sources, the desktop portal and the application
 * palette. Portal answers, portal changes and palette changes all end in setPortalValue, which
 * stores the preference, falls back to the palette without one, and emits only when the result
 * differs.
 */
#include "ui/system_color_scheme.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

namespace ui {

namespace {

const QString appearanceGroup = PortalSettings::appearanceGroup();
const QString schemeKey = QStringLiteral("color-scheme");

} // namespace

SystemColorScheme::SystemColorScheme(QObject *parent, const QString &service)
    : QObject(parent)
    , m_portal(service, { { appearanceGroup, schemeKey } })
    , m_current(fromPalette())
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
    // Both connections are made before the first read, so a change arriving meanwhile is not
    // missed.
    connect(&m_portal, &PortalSettings::settingChanged, this,
        [this](const QString &group, const QString &key, const QVariant &value) {
            if (group == appearanceGroup && key == schemeKey)
                setPortalValue(fromPortalValue(value.toUInt()));
        });
    connect(&m_portal, &PortalSettings::mayHaveChanged, this, &SystemColorScheme::readPortal);
    readPortal();
}

ColorScheme SystemColorScheme::scheme() const
{
    return m_current;
}

std::optional<ColorScheme> SystemColorScheme::fromPortalValue(uint value)
{
    if (value == 1)
        return ColorScheme::dark;
    if (value == 2)
        return ColorScheme::light;
    return std::nullopt;
}

ColorScheme SystemColorScheme::fromPalette()
{
    // Without a GUI application there is no palette to judge, so light is assumed.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return ColorScheme::light;
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    // Lightness runs from 0 to 255: 127 counts as dark, 128 as light.
    return window.lightness() < 128 ? ColorScheme::dark : ColorScheme::light;
}

void SystemColorScheme::readPortal()
{
    m_portal.read(appearanceGroup, schemeKey, [this](std::optional<QVariant> value) {
        // A read without a value leaves the last preference standing, whereas an answer of 0
        // clears it.
        if (value)
            setPortalValue(fromPortalValue(value->toUInt()));
    });
}

void SystemColorScheme::setPortalValue(std::optional<ColorScheme> scheme)
{
    m_preference = scheme;
    const ColorScheme next = m_preference.value_or(fromPalette());
    if (next == m_current)
        return;
    // Stored before the signal, so a slot that calls scheme() gets the new value.
    m_current = next;
    Q_EMIT schemeChanged(next);
}

bool SystemColorScheme::eventFilter(QObject *watched, QEvent *event)
{
    // The platform palette counts only while the portal states no preference.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange
        && !m_preference)
        setPortalValue(std::nullopt);
    // The event is only observed and still reaches its target.
    return QObject::eventFilter(watched, event);
}

} // namespace ui
