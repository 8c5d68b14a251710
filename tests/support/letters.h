#pragma once

#include <QChar>
#include <QString>

namespace tavo_test {

// count letters "abc…z" over and over: a text of a known length in characters, each its own
// grapheme, whose cut shows where it fell.
inline QString letters(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text.append(QChar(u'a' + i % 26));
    return text;
}

} // namespace tavo_test
