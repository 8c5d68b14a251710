#pragma once

#include "screens/play/board_geometry.h"
#include "screens/play/board_state.h"

#include "ui/theme.h"

#include <QColor>
#include <QRect>
#include <QRectF>

#include <QFont>
#include <QHash>
#include <QPixmap>
#include <QStaticText>

#include <array>
#include <compare>
#include <optional>
#include <tuple>
#include <vector>

class QPainter;

namespace screens::play {

// One outline of the hint layer. span is in cells (column, row, columns wide, rows high); a ring
// keeps its identity (kind and span) from one hint stage to the next.
struct HintRing
{
    enum class Kind { house, mistake, patternEmpty, patternFilled, affected, target };

    Kind kind = Kind::house;
    QRect span;

    // The stroked rectangle, in points, for cells of side cell.
    QRectF rect(double cell) const;
    auto operator<=>(const HintRing &other) const
    {
        return std::tuple(int(kind), span.y(), span.x(), span.height(), span.width())
            <=> std::tuple(int(other.kind), other.span.y(), other.span.x(), other.span.height(),
                other.span.width());
    }
    bool operator==(const HintRing &) const = default;
};

// The rings of a hint, in drawing order: house, mistakes, patterns, affected cells that are
// not pattern cells, target.
std::vector<HintRing> hintRings(const HintMarks &marks, const BoardState &state);

// How a ring is stroked.
struct RingStroke
{
    QColor color;
    double width = 2;
    bool dashed = false; // 4 drawn, 3 gap
};
RingStroke ringStroke(HintRing::Kind kind, const ui::Palette &palette);

// One cell's animated look at the moment of drawing.
struct CellLook
{
    QColor fill;
    double flash = 0; // accent over the fill
    QColor ink; // digit ink
    double scale = 1;
    double offset = 0;
};

// Everything one drawing of the board needs, in the square's coordinates.
struct BoardFrame
{
    const BoardState *state = nullptr;
    double side = 0;
    std::array<CellLook, 81> cells {};
    std::optional<int> hover; // already checked against the ring's rules
    std::optional<QRectF> selection; // the block's square, points
    QColor selectionColor;
    double contentOpacity = 1;
    double contentBlur = 0; // points: the radius the digits and notes are blurred with
    // A hint's preview digit as drawn, in place of the cell's notes: the one on show and any on
    // their way out.
    struct Preview
    {
        int cell = 0;
        int digit = 0;
        QColor ink;
        double opacity = 1;
        double scale = 1; // about the cell's centre
    };
    std::vector<Preview> previews;
    struct Ring
    {
        HintRing ring;
        double opacity = 1;
    };
    std::vector<Ring> rings; // in drawing order
};

// The digit and note faces of one style at one cell size, with their texts laid out once.
// Building one measures fonts; a view keeps it until the style or the cell size changes.
class BoardFaces
{
public:
    BoardFaces(core::BoardStyle style, double cell);

    core::BoardStyle style() const { return m_style; }
    double cell() const { return m_cell; }

    struct Face
    {
        QFont font;
        std::array<QStaticText, 10> digits; // index 1-9
        std::array<double, 10> advances {};
        double capHeight = 0;
        double ascent = 0;
    };
    const Face &digit(bool given) const { return given ? m_given : m_user; }
    const Face &note() const { return m_note; }
    // The side of one pixel of the pixel font for digits: whole points, at least 1.
    double pixel() const { return m_pixel; }
    // Draws digit 1-9 of face in color with its text box's top-left corner at topLeft. Each
    // glyph is drawn once per colour and device pixel ratio and kept, so a repaint only copies.
    void drawDigit(
        QPainter &painter, const Face &face, int digit, QPointF topLeft, const QColor &color) const;

private:
    core::BoardStyle m_style;
    double m_cell;
    Face m_given;
    Face m_user;
    Face m_note;
    double m_pixel;
    mutable QHash<quint64, QPixmap> m_glyphs; // by face, digit, colour and pixel ratio
};

// Draws the six layers and the border. The square starts at the painter's origin.
void paintBoard(
    QPainter &painter, const BoardFrame &frame, const BoardFaces &faces, const ui::Theme &theme);

} // namespace screens::play
