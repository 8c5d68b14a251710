#include "core/graphemes.h"

#include <QList>
#include <QTextBoundaryFinder>

namespace core {

namespace {

// The positions after each of the first limit clusters of text; the last one is where they end.
QList<qsizetype> graphemeEnds(const QString &text, qsizetype limit)
{
    QList<qsizetype> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    while (ends.size() < limit) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            break;
        ends.append(next);
    }
    return ends;
}

} // namespace

qsizetype graphemeCount(const QString &text, qsizetype limit)
{
    return graphemeEnds(text, limit).size();
}

QString leadingGraphemes(const QString &text, qsizetype count)
{
    if (count <= 0)
        return {};
    const QList<qsizetype> ends = graphemeEnds(text, count);
    return ends.size() < count ? text : text.left(ends.constLast());
}

} // namespace core
