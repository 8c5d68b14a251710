#include "online/shown_text.h"

#include <QList>

#include <algorithm>

namespace online {

namespace {

// Marks that reorder the text around them: a name or message could make itself read backwards or
// disguise what follows it. The deprecated marks after the isolates (U+206A-U+206F) switch the
// mirroring and shaping of what follows, so they go too.
bool isDirectionMark(char32_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E)
        || (c >= 0x2066 && c <= 0x206F);
}

// Every character that ends a line: line feed, vertical tab, form feed, carriage return, next
// line, and the line and paragraph separators (a label breaks at those two as at a newline).
bool isLineBreak(char32_t c)
{
    return (c >= 0x000A && c <= 0x000D) || c == 0x0085 || c == 0x2028 || c == 0x2029;
}

} // namespace

QString shownServiceText(QStringView text, qsizetype maxLength)
{
    QList<char32_t> kept;
    // Character by character, and no further than needed to know whether the text is cut.
    for (qsizetype i = 0; i < text.size() && kept.size() <= maxLength; ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
            ++i;
        }
        if (isLineBreak(c) || c == u'\t')
            kept.append(u' ');
        else if (QChar::category(c) != QChar::Other_Control && !isDirectionMark(c)
            && QChar::category(c) != QChar::Other_Surrogate)
            kept.append(c);
    }
    if (kept.size() > maxLength) {
        kept.resize(std::max<qsizetype>(0, maxLength - 1));
        kept.append(U'\u2026');
    }
    return QString::fromUcs4(kept.constData(), kept.size());
}

} // namespace online
