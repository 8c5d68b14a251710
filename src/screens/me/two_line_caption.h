#pragma once

#include <QFont>
#include <QStringList>

class QPainter;
class QRectF;

namespace me {

// A name under a picture in the Me screen's grids: one line when it fits, else the first line
// broken where the text allows and the rest on a second, elided when it runs longer still.
QStringList captionLines(const QString &text, const QFont &font, double width);

// Draws text's caption lines centred across box, from its top, one line spacing apart, in the
// painter's pen.
void paintTwoLineCaption(
    QPainter &painter, const QRectF &box, const QString &text, const QFont &font);

} // namespace me
