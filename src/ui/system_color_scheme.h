#pragma once

#include "ui/portal_settings.h"
#include "ui/theme.h"

#include <QObject>
#include <QString>

#include <optional>

namespace ui {

// The desktop's colour scheme: the desktop portal's "color-scheme" setting when the portal
// answers with a preference, else the lightness of the application palette's window colour.
class SystemColorScheme : public QObject
{
    Q_OBJECT
public:
    // Starts from the palette and asks the portal without waiting; follows later changes. service:
    // the bus name of the desktop portal (tests name a fake of their own).
    explicit SystemColorScheme(
        QObject *parent = nullptr, const QString &service = PortalSettings::desktopService());

    ColorScheme scheme() const;
    // Whether the portal's change signal reaches this object. When the subscription fails, the
    // portal is read again each time the application becomes active instead.
    bool isSubscribed() const { return m_portal.isSubscribed(); }

    // The portal's value: 1 prefers dark, 2 prefers light, anything else states no preference.
    static std::optional<ColorScheme> fromPortalValue(uint value);
    static ColorScheme fromPalette();

Q_SIGNALS:
    void schemeChanged(ui::ColorScheme scheme);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setPortalValue(std::optional<ColorScheme> scheme);
    void readPortal();

    PortalSettings m_portal;
    std::optional<ColorScheme> m_preference; // the portal's, while it states one
    ColorScheme m_current;
};

} // namespace ui
