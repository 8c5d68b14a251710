#pragma once

#include "ui/theme.h"

#include <QObject>

#include <optional>

namespace ui {

// The desktop's colour scheme: the desktop portal's "color-scheme" setting when the portal
// answers with a preference, else the lightness of the application palette's window colour.
class SystemColorScheme : public QObject
{
    Q_OBJECT
public:
    // Starts from the palette and asks the portal without waiting; follows later changes.
    explicit SystemColorScheme(QObject *parent = nullptr);

    ColorScheme scheme() const;

    // The portal's value: 1 prefers dark, 2 prefers light, anything else states no preference.
    static std::optional<ColorScheme> fromPortalValue(uint value);
    static ColorScheme fromPalette();

Q_SIGNALS:
    void schemeChanged(ui::ColorScheme scheme);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class PortalListener;
    void setPortalValue(std::optional<ColorScheme> scheme);
    void readPortal();

    std::optional<ColorScheme> m_portal;
    ColorScheme m_current;
};

} // namespace ui
