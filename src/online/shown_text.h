#pragma once

#include <QString>
#include <QStringView>

namespace online {

// The longest text of the service kept for showing, in characters.
inline constexpr qsizetype maxServiceTextLength = 300;

// A text of the service (a message, a username, a bio) made fit to keep and show, the one way for
// every such text that is drawn: control characters (NUL, BEL, ESC ...) and the invisible marks
// that change the direction of text (U+202E and its kin) are removed, every line break (newline,
// vertical tab, form feed, next line, U+2028 and U+2029) and tab becomes a space so the text stays
// on one line, and a text longer than maxLength characters is cut to end in "…".
QString shownServiceText(QStringView text, qsizetype maxLength = maxServiceTextLength);

} // namespace online
