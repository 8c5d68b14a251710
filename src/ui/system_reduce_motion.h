#pragma once

#include "ui/portal_settings.h"

#include <QObject>
#include <QString>

#include <optional>

namespace ui {

// Whether the desktop asks for less motion: the portal's "reduced-motion" appearance setting
// (1 reduces, anything else states no preference), or, from a portal without that key, GNOME's
// "enable-animations" turned off. No preference until the portal answers, and without a portal.
class SystemReduceMotion : public QObject
{
    Q_OBJECT
public:
    // Asks the portal without waiting; follows later changes. service: the bus name of the
    // desktop portal (tests name a fake of their own).
    explicit SystemReduceMotion(
        QObject *parent = nullptr, const QString &service = PortalSettings::desktopService());

    bool reduceMotion() const { return m_current; }
    bool isSubscribed() const { return m_portal.isSubscribed(); }
    // Whether the portal's answer is still awaited.
    bool isReading() const { return m_portal.isReading(); }

Q_SIGNALS:
    void reduceMotionChanged(bool on);

private:
    void readPortal();
    void settingChanged(const QString &group, const QString &key, const QVariant &value);
    void refresh();

    PortalSettings m_portal;
    std::optional<bool> m_reducedMotion; // the appearance key, while the portal has it
    std::optional<bool> m_animations; // GNOME's switch, when read
    bool m_current = false;
};

} // namespace ui
