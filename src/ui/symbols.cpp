#include "ui/symbols.h"

#include "ui/fonts.h"
#include "ui/theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <utility>

namespace ui::Symbols {

namespace {

struct Entry
{
    QStringView name;
    char16_t glyph; // code point in Material Icons
};

// Names are the platform symbol names the screens use; the comment gives the icon's own name.
constexpr Entry table[] = {
    { u"arrow.counterclockwise", 0xF053 }, // restart_alt
    { u"arrow.up.right", 0xF1E1 }, // north_east
    { u"arrow.uturn.backward", 0xE166 }, // undo
    { u"bolt", 0xE3E7 }, // flash_on
    { u"bolt.fill", 0xEA0B }, // bolt
    { u"book.closed", 0xEA19 }, // menu_book
    { u"book.closed.fill", 0xE865 }, // book
    { u"calendar", 0xE935 }, // calendar_today
    { u"checkmark", 0xE5CA }, // check
    { u"checkmark.circle.fill", 0xE86C }, // check_circle
    { u"checkmark.seal", 0xE8E8 }, // verified_user
    { u"checkmark.seal.fill", 0xEF76 }, // verified
    { u"chevron.left", 0xE5CB }, // chevron_left
    { u"chevron.right", 0xE5CC }, // chevron_right
    { u"chevron.up.chevron.down", 0xE5D7 }, // unfold_more
    { u"circle", 0xE836 }, // radio_button_unchecked
    { u"circle.lefthalf.filled", 0xEB37 }, // contrast
    { u"clock.arrow.circlepath", 0xE889 }, // history
    { u"crown.fill", 0xE7AF }, // workspace_premium
    { u"delete.left", 0xE14A }, // backspace
    { u"doc.on.doc", 0xE14D }, // content_copy
    { u"doc.text", 0xE873 }, // description
    { u"ellipsis", 0xE5D3 }, // more_horiz
    { u"ellipsis.circle", 0xEF64 }, // pending
    { u"exclamationmark.bubble", 0xE87F }, // feedback
    { u"exclamationmark.circle", 0xE001 }, // error_outline
    { u"exclamationmark.circle.fill", 0xE000 }, // error
    { u"exclamationmark.triangle", 0xE002 }, // warning
    { u"eye", 0xE8F4 }, // visibility
    { u"eye.slash", 0xE8F5 }, // visibility_off
    { u"figure.walk", 0xE536 }, // directions_walk
    { u"fish", 0xEAD7 }, // phishing
    { u"fish.fill", 0xF1EA }, // set_meal
    { u"flag.checkered", 0xF06E }, // sports_score
    { u"flame", 0xE80E }, // whatshot
    { u"flame.fill", 0xEF55 }, // local_fire_department
    { u"gamecontroller.fill", 0xEA28 }, // sports_esports
    { u"gearshape", 0xE8B8 }, // settings
    { u"hand.raised", 0xE769 }, // front_hand
    { u"hand.raised.square", 0xF0DC }, // privacy_tip
    { u"hare", 0xE799 }, // cruelty_free
    { u"hare.fill", 0xE91D }, // pets
    { u"key", 0xE73C }, // key
    { u"lightbulb", 0xE90F }, // lightbulb_outline
    { u"lightbulb.fill", 0xE0F0 }, // lightbulb
    { u"lightbulb.slash", 0xEA24 }, // emoji_objects
    { u"lightbulb.slash.fill", 0xE79A }, // tips_and_updates
    { u"list.number", 0xE242 }, // format_list_numbered
    { u"lock.fill", 0xE897 }, // lock
    { u"magnifyingglass", 0xE8B6 }, // search
    { u"moon", 0xE51C }, // dark_mode
    { u"moon.stars", 0xEA46 }, // nights_stay
    { u"moon.stars.fill", 0xEF44 }, // bedtime
    { u"moon.zzz", 0xF03D }, // nightlight
    { u"paintbrush.pointed", 0xE3AE }, // brush
    { u"pause.fill", 0xE034 }, // pause
    { u"pencil", 0xE3C9 }, // edit
    { u"pencil.circle", 0xE745 }, // edit_note
    { u"pencil.circle.fill", 0xE746 }, // draw
    { u"pencil.slash", 0xE950 }, // edit_off
    { u"person.2", 0xE7EF }, // group
    { u"person.crop.circle", 0xE853 }, // account_circle
    { u"person.crop.circle.badge.exclamationmark", 0xE510 }, // person_off
    { u"person.crop.circle.badge.plus", 0xE7FE }, // person_add
    { u"photo.on.rectangle.angled", 0xE43E }, // add_photo_alternate
    { u"play.fill", 0xE037 }, // play_arrow
    { u"plus.square.on.square", 0xE02E }, // library_add
    { u"questionmark.circle", 0xE8FD }, // help_outline
    { u"rectangle.portrait.and.arrow.right", 0xE9BA }, // logout
    { u"rosette", 0xEA3F }, // military_tech
    { u"seal.fill", 0xE031 }, // new_releases
    { u"signature", 0xE155 }, // gesture
    { u"sparkle", 0xE65F }, // auto_awesome
    { u"sparkles", 0xE65F }, // auto_awesome
    { u"square.and.arrow.up", 0xE6B8 }, // ios_share
    { u"square.grid.3x3", 0xF015 }, // grid_3x3
    { u"square.grid.3x3.fill", 0xE3EC }, // grid_on
    { u"square.grid.3x3.topleft.filled", 0xE660 }, // auto_awesome_mosaic
    { u"square.grid.4x3.fill", 0xE5C3 }, // apps
    { u"square.stack.3d.up", 0xE53B }, // layers
    { u"square.stack.3d.up.fill", 0xE53B }, // layers
    { u"star", 0xE83A }, // star_border
    { u"star.fill", 0xE838 }, // star
    { u"stopwatch", 0xE425 }, // timer
    { u"sun.horizon", 0xE1C6 }, // wb_twilight
    { u"sun.max", 0xE518 }, // light_mode
    { u"sun.max.fill", 0xE430 }, // wb_sunny
    { u"sun.min", 0xE1AD }, // brightness_low
    { u"sunrise", 0xE1C6 }, // wb_twilight
    { u"text.badge.star", 0xE8D0 }, // stars
    { u"trash", 0xE872 }, // delete
    { u"trophy", 0xEA23 }, // emoji_events
    { u"trophy.fill", 0xEA23 }, // emoji_events
    { u"water.waves", 0xE176 }, // waves
    { u"wifi.slash", 0xE648 }, // wifi_off
    { u"xmark", 0xE5CD }, // close
    { u"xmark.circle.fill", 0xE5C9 }, // cancel
};

// Numbers in a circle: the icon font stops at 9 (and draws those on a square), so these are drawn
// as an outlined circle around the number.
struct Numbered
{
    QStringView name;
    int number;
};

constexpr Numbered numbered[] = {
    { u"10.circle", 10 },
    { u"50.circle", 50 },
    { u"100.circle", 100 },
};

std::optional<int> numberOf(QStringView name)
{
    for (const Numbered &entry : numbered)
        if (entry.name == name)
            return entry.number;
    return std::nullopt;
}

// The ring spans 22 of the em square's 24 units, a little over the icon font's own circled glyphs
// (20), as a circle looks smaller than the other symbols' squarer shapes at the same extent; its
// stroke is 1.5 units. The number fills what lies inside but for a clear gap: each point of its
// outline, not its bounding box, is kept within that radius, so round digits reach into the
// ring's curve. Three digits are narrowed first, so "100" stands about as tall as "10".
void paintNumbered(
    QPainter &painter, const QRectF &rect, int number, const QColor &color, double size)
{
    const double stroke = std::max(1.0, size * 1.5 / 24);
    const double outer = size * 22 / 24;
    const double diameter = outer - stroke;
    const QPointF centre = rect.center();
    const QRectF circle(centre.x() - diameter / 2, centre.y() - diameter / 2, diameter, diameter);
    const double room = outer / 2 - stroke - std::max(0.75, size / 24);

    const QString digits = QString::number(number);
    QPainterPath text;
    text.addText(0, 0, fontAt(Fonts::interfaceFamily(), 100, QFont::Bold), digits);
    const QPointF middle = text.boundingRect().center();
    const double narrow = digits.size() > 2 ? 0.8 : 1.0;
    double reach = 1;
    for (int i = 0; i < text.elementCount(); ++i) {
        const QPainterPath::Element point = text.elementAt(i);
        reach = std::max(reach, std::hypot((point.x - middle.x()) * narrow, point.y - middle.y()));
    }
    const double scale = room / reach;
    QTransform place;
    place.translate(centre.x(), centre.y());
    place.scale(scale * narrow, scale);
    place.translate(-middle.x(), -middle.y());

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, stroke));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(circle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(place.map(text));
    painter.restore();
}

} // namespace

bool has(QStringView name)
{
    return codepoint(name) || numberOf(name);
}

std::optional<char16_t> codepoint(QStringView name)
{
    for (const Entry &entry : table)
        if (entry.name == name)
            return entry.glyph;
    return std::nullopt;
}

QStringList names()
{
    QStringList result;
    for (const Entry &entry : table)
        result.append(entry.name.toString());
    for (const Numbered &entry : numbered)
        result.append(entry.name.toString());
    return result;
}

QFont font(double size)
{
    QFont icons = fontAt(Fonts::symbolFamily(), size, QFont::Normal);
    icons.setStyleStrategy(QFont::NoFontMerging);
    return icons;
}

bool paint(
    QPainter &painter, const QRectF &rect, QStringView name, const QColor &color, double size)
{
    if (const auto number = numberOf(name)) {
        paintNumbered(painter, rect, *number, color, size);
        return true;
    }
    const auto glyph = codepoint(name);
    if (!glyph)
        return false;
    painter.save();
    painter.setFont(font(size));
    painter.setPen(color);
    painter.drawText(rect, Qt::AlignCenter, QString(QChar(*glyph)));
    painter.restore();
    return true;
}

} // namespace ui::Symbols
