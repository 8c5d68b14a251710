#pragma once

#include "core/sticker.h"

#include <QImage>
#include <QPainterPath>
#include <QPointer>
#include <QWidget>

class QTimer;

namespace ui {

class TiltSource;

// The outline of the sticker shapes in a rectangle inset by inset on every side. Hexagon and
// seal take their radius from the width alone and centre on the rectangle.
QPainterPath stickerShape(core::Sticker::Shape shape, const QRectF &rect, double inset = 0);

// The fixed tilt of a sticker in degrees, −6…6: (stickerHash(id) mod 13) − 6.
int stickerTilt(QStringView id);

// What a sticker shows, for drawing and for accessibility.
struct StickerLook
{
    bool film = false; // holographic film: holo and not locked
    QString symbol; // the sticker's own, or "lock.fill" when locked
    double symbolScale = 0.4; // of the size; 0.26 when locked
    double shadowOpacity = 0.18; // of the whole and of the symbol; 0 when locked
    double sheenOpacity = 0.35; // 0 when locked
    QString accessibleName; // "Locked sticker", or the name and " sticker"

    static StickerLook of(const core::Sticker &sticker, bool locked);
};

// What turns a holographic film: the device's tilt, the clock (no motion sensor), or nothing
// (reduced motion).
enum class FilmMotion { tilt, clock, still };

// A sticker as a die-cut badge in a square of size points: rim, gradient body, holographic film
// (unlocked holo stickers only), sheen and symbol, with a drop shadow and its fixed tilt. The
// film turns with the clock at up to 30 frames a second while the view is on screen, and stays
// still at 35° while the scope asks for reduced motion (it stops and starts as the scope changes).
class StickerView : public QWidget
{
    Q_OBJECT
public:
    // tilt: the film's tilt reader; the shared one when null.
    StickerView(const core::Sticker &sticker, double size, bool locked = false, bool tilted = true,
        QWidget *parent = nullptr, TiltSource *tilt = nullptr);
    ~StickerView() override;

    const core::Sticker &sticker() const { return m_sticker; }
    bool isLocked() const { return m_locked; }
    double rotation() const;
    // Whether the film is running (on screen, holo, unlocked, motion allowed).
    bool isAnimating() const;
    // What turns its film, were it holographic, where the view is now.
    FilmMotion filmMotion() const;

    // The sticker's square before rotation and shadow, at the film angle given (degrees) with its
    // centre at filmCentre (unit coordinates of the square).
    QImage render(double scale, double filmAngle, QPointF filmCentre) const;

    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void startFilm();
    void stopFilm();
    double filmAngle() const;
    QPointF filmCentre() const;

    core::Sticker m_sticker;
    double m_size;
    bool m_locked;
    bool m_tilted;
    StickerLook m_look;
    TiltSource &m_tilt;
    QTimer *m_timer = nullptr;
    bool m_retained = false;
};

} // namespace ui
