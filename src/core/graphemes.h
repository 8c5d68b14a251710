#pragma once

#include <QString>

namespace core {

// User-perceived characters (grapheme clusters): a letter with a combining accent counts once.

// How many text holds, counting stops at limit (so a long text costs only limit steps).
qsizetype graphemeCount(const QString &text, qsizetype limit);
// The first count of them, or all of text when it holds fewer.
QString leadingGraphemes(const QString &text, qsizetype count);

} // namespace core
