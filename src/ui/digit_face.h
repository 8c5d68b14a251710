#pragma once

#include "core/choices.h"

#include <QFont>
#include <QString>

#include <optional>

// The faces of the board digits, pad keys, pencil notes and clocks of each board style. The
// pixel style has no face of its own: where it wants pixel digits the caller draws PixelFont.
namespace ui::DigitFace {

// One face: the font's PostScript name, the size in points, the weight-axis value (absent: no
// variation) and whether its figures are tabular (draw them with the tabular text helpers).
struct Request
{
    QString postScriptName;
    double size = 0;
    std::optional<double> weight;
    bool tabular = false;

    // "InterDisplay-Medium|20.0|0.0|false": sizes and weights in their shortest round-trip text,
    // always with a fraction part; an absent weight is 0.0.
    QString cacheKey() const;
    bool operator==(const Request &) const = default;
};

Request digitFace(core::BoardStyle style, double size, bool given);
Request keyFace(core::BoardStyle style, double size);
Request noteFace(core::BoardStyle style, double size);
// weight compares with QFont::Normal and QFont::Medium; any other weight is the strong face.
Request clockFace(core::BoardStyle style, double size, QFont::Weight weight);

// Registers the font files once (the same registration as Fonts::registerAll()).
void registerFonts();

// The cached font of a request; registers the files first when nobody has yet.
QFont face(const Request &request);

QFont digit(core::BoardStyle style, double size, bool given);
QFont key(core::BoardStyle style, double size);
QFont note(core::BoardStyle style, double size);
QFont clock(core::BoardStyle style, double size, QFont::Weight weight);

// Entries in the process-wide face cache; it only grows.
int cachedFaceCount();

} // namespace ui::DigitFace
