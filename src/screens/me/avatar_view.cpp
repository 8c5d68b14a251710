/*
 * Shows a player's avatar: frame rings, then the photo or a tinted shape, on which a child widget
 * shows the sticker when there is no photo. The setters end in refresh, which starts a fetch if
 * the address changed, matches the sticker to the new state and asks for a repaint. Photos from
 * local bytes and from addresses both come back through receive, where a generation number for
 * each source weeds out late answers. Local data takes precedence over the address.
 */
#include "screens/me/avatar_view.h"

#include "screens/me/avatar_image_cache.h"
#include "screens/play/board_geometry.h"

#include "core/sticker.h"
#include "online/account.h"
#include "ui/color.h"
#include "ui/sticker_view.h"
#include "ui/symbols.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace me {

namespace {

using screens::play::continuousRect;
using screens::play::strokeInside;

QPainterPath strokePath(const FrameStroke &stroke)
{
    // QPainter centres a pen on its path, so the path runs half a line width inside bounds and the
    // corner radius shrinks as much: at size 100 the pixel frame's 14 less 2.75 gives 11.25.
    const QRectF line = strokeInside(stroke.bounds, stroke.width);
    QPainterPath path;
    if (stroke.shape == FrameStroke::Shape::circle)
        path.addEllipse(line);
    else
        path = continuousRect(line, std::max(0.0, stroke.radius - stroke.width / 2));
    return path;
}

QBrush strokeBrush(const FrameStroke &stroke, const QColor &accent)
{
    switch (stroke.paint) {
    case FrameStroke::Paint::gold: {
        QLinearGradient gradient(stroke.bounds.topLeft(), stroke.bounds.bottomRight());
        gradient.setStops(goldStops());
        return gradient;
    }
    case FrameStroke::Paint::holo: {
        // Qt turns its conical gradients anticlockwise: lay the colours out backwards.
        QConicalGradient gradient(stroke.bounds.center(), 0);
        const QList<QColor> colors = holoColors();
        // Seven colours stand a sixth of a turn apart. Orange, at index 1, goes to 5/6, which is
        // 300 degrees anticlockwise and so 60 degrees clockwise from the right.
        for (qsizetype i = 0; i < colors.size(); ++i)
            gradient.setColorAt(1 - double(i) / double(colors.size() - 1), colors[i]);
        return gradient;
    }
    case FrameStroke::Paint::white:
        return QColor(Qt::white);
    case FrameStroke::Paint::accent:
        break;
    }
    return accent;
}

// The source rectangle of image that fills a square, centred: the photo's middle.
QRectF fillSource(const QImage &image)
{
    // A double keeps half pixels: a 481 × 320 image is cut from x = 80.5, where whole numbers
    // would shift it off centre.
    const double side = std::min(image.width(), image.height());
    return QRectF((image.width() - side) / 2, (image.height() - side) / 2, side, side);
}

} // namespace

AvatarView::AvatarView(const core::ProfileLook &look, double size, const online::Account &account,
    AvatarImageCache &cache, QWidget *parent)
    : QWidget(parent)
    , m_look(look)
    , m_size(size)
    , m_account(account)
    , m_cache(cache)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(sizeHint());
    refresh();
}

AvatarView::~AvatarView() = default;

void AvatarView::setLook(const core::ProfileLook &look)
{
    if (look == m_look)
        return;
    m_look = look;
    refresh();
}

void AvatarView::setUsername(const std::optional<QString> &username)
{
    if (username == m_username)
        return;
    m_username = username;
    refresh();
}

void AvatarView::setLocalData(const std::optional<QByteArray> &data)
{
    if (data == m_localData)
        return;
    m_localData = data;
    // Raised for absent data too, so that a decode still running for the earlier bytes finds
    // itself out of date in receive.
    ++m_localGeneration;
    // Set before receive is called: for a photo already in memory receive runs to its end inside
    // that call and clears the flag, which would otherwise stay set.
    m_localDecoding = data.has_value();
    if (data) { // a photo the cache holds already arrives at once
        receive(m_cache.localImage(*data), Source::local, m_localGeneration);
    } else {
        // The running receive, now out of date, returns before it clears anything, so the photo
        // and its mark are cleared here.
        m_localImage.reset();
        m_comingUntilDecoded = false;
    }
    refresh();
}

// Call setLocalData with the new photo before passing false here: the mark outlasts the call only
// if a local decode is already under way.
void AvatarView::setPhotoComing(bool coming)
{
    if (coming == m_photoComing)
        return;
    m_photoComing = coming;
    // The photo that came shows once decoded; till then its place stays marked, never the
    // sticker for a moment.
    m_comingUntilDecoded = !coming && m_localDecoding;
    refresh();
}

std::optional<QUrl> AvatarView::avatarURL() const
{
    // Local data leaves no address, so refresh then drops the remote photo and any fetch under
    // way.
    if (m_localData || !m_username)
        return std::nullopt;
    return m_account.avatarURL(*m_username, m_look.avatarImageVersion);
}

std::optional<QImage> AvatarView::displayedImage() const
{
    if (m_localImage)
        return m_localImage;
    if (m_remoteImage)
        return m_remoteImage;
    // Finds a photo that reached the cache by another way than this view's own fetch, such as one
    // put there with AvatarImageCache::insert.
    if (const std::optional<QUrl> url = avatarURL())
        return m_cache.cached(*url);
    return std::nullopt;
}

QSize AvatarView::sizeHint() const
{
    // Rounded up so that a fractional size is not cut off: 40.5 points take a widget of 41.
    const int side = int(std::ceil(m_size));
    return QSize(side, side);
}

void AvatarView::refresh()
{
    const std::optional<QUrl> url = avatarURL();
    // The flag lets the first call through even when there is no address; later calls fetch again
    // only for a different one, so a mere repaint or sticker change costs no request.
    if (!m_fetchStarted || url != m_fetchURL) {
        m_fetchStarted = true;
        m_fetchURL = url;
        // Raised before the branch, so an answer for the old address is ignored even when no new
        // fetch follows.
        ++m_generation;
        if (url)
            receive(m_cache.image(*url), Source::remote, m_generation);
        else
            m_remoteImage.reset();
    }
    syncSticker();
    update();
}

QCoro::Task<> AvatarView::receive(
    QCoro::Task<std::optional<QImage>> task, Source source, quint64 generation)
{
    // The view may be deleted while the coroutine waits. After the wait self is tested first,
    // since reading a member of a deleted view would be invalid.
    QPointer<AvatarView> self(this);
    std::optional<QImage> image = co_await std::move(task);
    const bool local = source == Source::local;
    // Gone, or showing other bytes or another address by now.
    if (!self || generation != (local ? m_localGeneration : m_generation))
        co_return;
    (local ? m_localImage : m_remoteImage) = std::move(image);
    if (local) {
        // Cleared after a failed decode as well, so that the sticker returns instead of the photo
        // mark staying for good.
        m_localDecoding = false;
        m_comingUntilDecoded = false;
    }
    syncSticker();
    update();
    // Signals go out last, as a slot may delete the view. They are also sent when no photo could
    // be had, so a listener must check displayedImage.
    if (local)
        Q_EMIT localImageArrived();
    else
        Q_EMIT remoteImageArrived();
}

void AvatarView::syncSticker()
{
    const AvatarGeometry geometry = avatarGeometry();
    const std::optional<core::Sticker> sticker = isPhotoComing() || displayedImage()
        ? std::nullopt
        : core::StickerCatalog::sticker(m_look.avatarSticker);
    // The key joins sticker id and size, so the child is rebuilt only when one of them changes; an
    // empty key stands for no sticker.
    const QString key = sticker
        ? sticker->id + QLatin1Char('@') + QString::number(geometry.stickerSize)
        : QString();
    if (key != m_stickerKey) {
        delete m_sticker;
        m_stickerKey = key;
        if (sticker) {
            m_sticker = new ui::StickerView(*sticker, geometry.stickerSize, false, false, this);
            m_sticker->setAttribute(Qt::WA_TransparentForMouseEvents);
            // A child added to a parent that is already visible stays hidden until it is shown.
            m_sticker->show();
        }
    }
    // Rounded outwards to whole pixels: at size 40 with a frame the content spans 2.4 to 37.6, and
    // the child 2 to 38.
    if (m_sticker)
        m_sticker->setGeometry(geometry.content.toAlignedRect());
}

void AvatarView::paintEvent(QPaintEvent *)
{
    const AvatarGeometry geometry = avatarGeometry();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    drawRings(painter, geometry);
    // Must follow the rings, since the content covers whatever part of them reaches past the
    // margin.
    drawContent(painter, geometry);
    if (geometry.hairline) {
        // The opacity goes into the pen's alpha: 0.18 × 255 rounds to 46.
        QPen pen(QColor(255, 255, 255, int(std::lround(255 * geometry.hairline->opacity))),
            geometry.hairline->width);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(strokePath(*geometry.hairline));
    }
}

void AvatarView::drawRings(QPainter &painter, const AvatarGeometry &geometry) const
{
    const QColor accent = this->accent();
    for (const FrameStroke &stroke : geometry.rings) {
        QPen pen(
            strokeBrush(stroke, accent), stroke.width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.save();
        // Kept between save and restore, so the double frame's faint outer ring does not fade the
        // inner one.
        painter.setOpacity(stroke.opacity);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(strokePath(stroke));
        painter.restore();
    }
}

void AvatarView::drawContent(QPainter &painter, const AvatarGeometry &geometry) const
{
    QPainterPath shape;
    if (geometry.isRoundedSquare)
        shape = continuousRect(geometry.content, geometry.shapeRadius);
    else
        shape.addEllipse(geometry.content);
    // Confines the clip to the content, so it cannot trim the hairline that paintEvent draws next.
    painter.save();
    // A photo that is coming hides even one already at hand.
    const std::optional<QImage> image = isPhotoComing() ? std::nullopt : displayedImage();
    if (image) {
        painter.setClipPath(shape);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(geometry.content, *image, fillSource(*image));
    } else {
        const QColor accent = this->accent();
        QLinearGradient gradient(geometry.content.topLeft(), geometry.content.bottomLeft());
        gradient.setColorAt(0, ui::mix(accent, Qt::white, 0.35));
        gradient.setColorAt(1, accent);
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        painter.drawPath(shape);
        if (isPhotoComing()) {
            // The photo's place, kept for it: a photo mark where the sticker would stand.
            const double mark = geometry.content.width() * 0.42;
            // At size 100 with a frame the mark's place is about 37 points wide, centred in the
            // content of 88.
            QRectF place(0, 0, mark, mark);
            place.moveCenter(geometry.content.center());
            ui::Symbols::paint(painter, place, u"photo.on.rectangle.angled",
                QColor(255, 255, 255, 230), mark * 0.9);
        }
    }
    painter.restore();
}

} // namespace me
