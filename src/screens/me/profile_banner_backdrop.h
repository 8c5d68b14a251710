#pragma once

#include "core/choices.h"
#include "core/profile_look.h"
#include "ui/theme.h"

#include <QWidget>

class QPainter;

namespace me {

// The background of a profile card in one of the six banners: a wash of the player's colour, a
// grid, dots or stripes over such a wash, or the fixed sunset or aurora gradients, all fading
// into the theme's surface. It fills whatever area it is given and follows the theme's tone.
class ProfileBannerBackdrop : public QWidget
{
    Q_OBJECT
public:
    ProfileBannerBackdrop(core::ProfileBanner banner, core::Tint color, QWidget *parent = nullptr);

    core::ProfileBanner banner() const { return m_banner; }
    core::Tint color() const { return m_color; }
    void setBanner(core::ProfileBanner banner, core::Tint color);

    // Draws the banner over rect; the caller clips it.
    static void paint(QPainter &painter, const QRectF &rect, core::ProfileBanner banner,
        core::Tint color, const ui::Theme &theme);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    core::ProfileBanner m_banner;
    core::Tint m_color;
};

} // namespace me
