/*
 * Chooses the fonts for digits, keys, notes and the clock, and keeps those it has made. A style
 * and size first become a Request that names a face, size and weight; face() looks it up by
 * cacheKey() and, if it is new, has fontFor() build the font. The table is shared between threads
 * under cacheLock, and nothing removes its entries.
 */
#include "ui/digit_face.h"

#include "ui/fonts.h"
#include "ui/theme.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <charconv>

namespace ui::DigitFace {

namespace {

using core::BoardStyle;

const QString baskerville = QStringLiteral("LibreBaskerville-Regular");

QMutex cacheLock;

// Does no locking itself: callers must hold cacheLock for as long as they use the reference.
QHash<QString, QFont> &cache()
{
    static QHash<QString, QFont> faces;
    return faces;
}

// std::to_chars writes the shortest text that reads back as the same value, so different sizes
// give different keys. A whole number gains ".0", so 23 becomes 23.0; text with an exponent, nan
// or inf stays as it is.
QString decimal(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text = QString::fromLatin1(buffer, int(result.ptr - buffer));
    if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u'n')
        && !text.contains(u'i'))
        text += QStringLiteral(".0");
    return text;
}

// The embedded family and weight behind a PostScript name; static files stand in for the
// weight axis of Libre Baskerville.
QFont fontFor(const Request &request)
{
    if (request.postScriptName == baskerville)
        return fontAt(
            Fonts::serifFamily(), request.size, QFont::Weight(int(request.weight.value_or(400))));
    if (request.postScriptName == u"Inter-Medium")
        return fontAt(Fonts::interfaceFamily(), request.size, QFont::Medium);
    const QString display = QStringLiteral("Inter Display");
    if (request.postScriptName == u"InterDisplay-Medium")
        return fontAt(display, request.size, QFont::Medium);
    if (request.postScriptName == u"InterDisplay-SemiBold")
        return fontAt(display, request.size, QFont::DemiBold);
    // InterDisplay-Regular ends here, and so does any name not matched above.
    return fontAt(display, request.size, QFont::Normal);
}

} // namespace

// A given book digit of size 25 has the key LibreBaskerville-Regular|23.0|700.0|false. An absent
// weight is written as 0.0, which keeps it apart from an explicit 400.
QString Request::cacheKey() const
{
    return postScriptName + u'|' + decimal(size) + u'|' + decimal(weight.value_or(0.0)) + u'|'
        + (tabular ? QStringLiteral("true") : QStringLiteral("false"));
}

Request digitFace(BoardStyle style, double size, bool given)
{
    if (style == BoardStyle::book)
        return { baskerville, size * 0.92, given ? 700.0 : 400.0, false };
    return { given ? QStringLiteral("InterDisplay-SemiBold")
                   : QStringLiteral("InterDisplay-Regular"),
        size, std::nullopt, false };
}

Request keyFace(BoardStyle style, double size)
{
    if (style == BoardStyle::book)
        return { baskerville, size * 0.92, 500.0, false };
    return { QStringLiteral("InterDisplay-Medium"), size, std::nullopt, false };
}

Request noteFace(BoardStyle style, double size)
{
    if (style == BoardStyle::book)
        return { baskerville, size * 0.95, 400.0, false };
    return { QStringLiteral("Inter-Medium"), size, std::nullopt, true };
}

// The book style knows two weights, so Medium becomes 600 like the heavier ones. Elsewhere Normal
// and Medium have faces of their own and every other weight gets SemiBold.
Request clockFace(BoardStyle style, double size, QFont::Weight weight)
{
    if (style == BoardStyle::book)
        return { baskerville, size * 0.92, weight == QFont::Normal ? 400.0 : 600.0, true };
    QString name = QStringLiteral("InterDisplay-SemiBold");
    if (weight == QFont::Normal)
        name = QStringLiteral("InterDisplay-Regular");
    else if (weight == QFont::Medium)
        name = QStringLiteral("InterDisplay-Medium");
    return { name, size, std::nullopt, true };
}

void registerFonts()
{
    Fonts::registerAll();
}

QFont face(const Request &request)
{
    registerFonts();
    const QString key = request.cacheKey();
    {
        const QMutexLocker locker(&cacheLock);
        const auto found = cache().constFind(key);
        if (found != cache().constEnd())
            return *found;
    }
    // The font is built without the lock held. Two threads may therefore both build the same face,
    // and the later insert just replaces an equal entry.
    const QFont font = fontFor(request);
    const QMutexLocker locker(&cacheLock);
    cache().insert(key, font);
    return font;
}

QFont digit(BoardStyle style, double size, bool given)
{
    return face(digitFace(style, size, given));
}

QFont key(BoardStyle style, double size)
{
    return face(keyFace(style, size));
}

QFont note(BoardStyle style, double size)
{
    return face(noteFace(style, size));
}

QFont clock(BoardStyle style, double size, QFont::Weight weight)
{
    return face(clockFace(style, size, weight));
}

int cachedFaceCount()
{
    const QMutexLocker locker(&cacheLock);
    return int(cache().size());
}

} // namespace ui::DigitFace
