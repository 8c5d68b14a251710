/*
 * Checks which font face each kind of digit gets, and that tabular text and the pixel font draw
 * the same as a plain reference. The face tests compare cache keys, which spell out the chosen
 * face, and then look at the fonts Qt really resolves. The drawing tests paint one text on equal
 * canvases, by the code under test and by the simple way, and ask for identical images. The pixel
 * font's kept images outlive a single test, so two tests clear them first to start from a known
 * state.
 */
#include "ui/digit_face.h"
#include "ui/fonts.h"
#include "ui/pixel_font.h"
#include "ui/tabular_text.h"
#include "ui/theme.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRawFont>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

using core::BoardStyle;
namespace DigitFace = ui::DigitFace;

struct FaceCase
{
    const char *name;
    DigitFace::Request request;
    // The expected key: face, size, weight and a flag, parted by bars. The clean and pixel rows
    // have weight 0, as their weight lies in the face's name.
    const char *key;
};

class Faces : public testing::TestWithParam<FaceCase>
{
};

TEST_P(Faces, PickTheRoleAndStyleFaceWithItsCacheKey)
{
    EXPECT_EQ(GetParam().request.cacheKey().toStdString(), GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(RolesAndStyles, Faces,
    testing::Values(FaceCase { "bookGiven", DigitFace::digitFace(BoardStyle::book, 50, true),
                        "LibreBaskerville-Regular|46.0|700.0|false" },
        FaceCase { "bookEntered", DigitFace::digitFace(BoardStyle::book, 50, false),
            "LibreBaskerville-Regular|46.0|400.0|false" },
        FaceCase { "bookScaledInDouble", DigitFace::digitFace(BoardStyle::book, 40, false),
            "LibreBaskerville-Regular|36.800000000000004|400.0|false" },
        FaceCase { "cleanGiven", DigitFace::digitFace(BoardStyle::clean, 17, true),
            "InterDisplay-SemiBold|17.0|0.0|false" },
        FaceCase { "pixelEntered", DigitFace::digitFace(BoardStyle::pixel, 15.64, false),
            "InterDisplay-Regular|15.64|0.0|false" },
        FaceCase { "bookKey", DigitFace::keyFace(BoardStyle::book, 25),
            "LibreBaskerville-Regular|23.0|500.0|false" },
        FaceCase { "cleanKey", DigitFace::keyFace(BoardStyle::clean, 20),
            "InterDisplay-Medium|20.0|0.0|false" },
        FaceCase { "bookNote", DigitFace::noteFace(BoardStyle::book, 10),
            "LibreBaskerville-Regular|9.5|400.0|false" },
        FaceCase {
            "cleanNote", DigitFace::noteFace(BoardStyle::clean, 10), "Inter-Medium|10.0|0.0|true" },
        FaceCase {
            "pixelNote", DigitFace::noteFace(BoardStyle::pixel, 10), "Inter-Medium|10.0|0.0|true" },
        FaceCase { "bookClockRegular", DigitFace::clockFace(BoardStyle::book, 25, QFont::Normal),
            "LibreBaskerville-Regular|23.0|400.0|true" },
        FaceCase { "bookClockMedium", DigitFace::clockFace(BoardStyle::book, 25, QFont::Medium),
            "LibreBaskerville-Regular|23.0|600.0|true" },
        FaceCase { "bookClockSemibold", DigitFace::clockFace(BoardStyle::book, 25, QFont::DemiBold),
            "LibreBaskerville-Regular|23.0|600.0|true" },
        FaceCase { "cleanClockRegular", DigitFace::clockFace(BoardStyle::clean, 17, QFont::Normal),
            "InterDisplay-Regular|17.0|0.0|true" },
        FaceCase { "cleanClockMedium", DigitFace::clockFace(BoardStyle::clean, 17, QFont::Medium),
            "InterDisplay-Medium|17.0|0.0|true" },
        FaceCase { "pixelClockBold", DigitFace::clockFace(BoardStyle::pixel, 17, QFont::Bold),
            "InterDisplay-SemiBold|17.0|0.0|true" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Fonts, EveryEmbeddedFileRegistersOnceAndResolvesToItsOwnFamily)
{
    ui::Fonts::registerAll();
    ui::Fonts::registerAll();
    EXPECT_EQ(ui::Fonts::registeredCount(), 15);
    // Real faces, not platform substitutes.
    const std::pair<QFont, const char *> faces[] = {
        { DigitFace::digit(BoardStyle::clean, 30, true), "Inter Display" },
        { DigitFace::key(BoardStyle::clean, 30), "Inter Display" },
        { DigitFace::note(BoardStyle::clean, 12), "Inter" },
        { DigitFace::digit(BoardStyle::book, 30, true), "Libre Baskerville" },
        { ui::Theme::fallback().uiFont(15), "Inter" },
        { ui::fontAt(ui::Fonts::monospaceFamily(), 15, QFont::Bold), "DejaVu Sans Mono" },
    };
    // QFontInfo names the face that was matched, whereas QFont would repeat the family asked for
    // even when a substitute is drawn.
    for (const auto &[font, family] : faces)
        EXPECT_EQ(QFontInfo(font).family().toStdString(), family);
    EXPECT_EQ(QFontInfo(DigitFace::digit(BoardStyle::book, 30, true)).weight(), 700);
}

TEST(Fonts, SharedRequestsShareOneCacheEntry)
{
    const QFont first = DigitFace::note(BoardStyle::clean, 10.5);
    // Counted after the first request, so faces cached by earlier tests do not matter. Clean and
    // pixel notes of one size have the same key, so the second request must find the first one's
    // entry.
    const int count = DigitFace::cachedFaceCount();
    const QFont second = DigitFace::note(BoardStyle::pixel, 10.5);
    EXPECT_EQ(DigitFace::cachedFaceCount(), count);
    EXPECT_EQ(first, second);
}

TEST(Fonts, TabularDigitsKeepTheirWidth)
{
    // Narrow ones have to take as much room as zeros and eights, so that a clock's text does not
    // shift as it runs.
    const QFont clock = DigitFace::clock(BoardStyle::clean, 20, QFont::Medium);
    EXPECT_DOUBLE_EQ(
        ui::TabularText::width(clock, u"11:11"), ui::TabularText::width(clock, u"08:08"));
}

// What the text engine draws for the same slots, one character at a time.
QImage drawnByTheTextEngine(QImage image, const QFont &font, QPointF origin, QStringView text)
{
    // image is a copy of the caller's blank, so painting here leaves the blank clean for the next
    // comparison.
    QPainter painter(&image);
    painter.setFont(font);
    // Measured with painter.font(), which the painter has fitted to the image's resolution; font
    // itself would be measured for the screen.
    const QFontMetricsF metrics(painter.font());
    double slot = 0;
    for (char16_t digit = u'0'; digit <= u'9'; ++digit)
        slot = std::max(slot, metrics.horizontalAdvance(QChar(digit)));
    double x = origin.x();
    for (const QChar c : text) {
        const bool digit = c >= u'0' && c <= u'9';
        const double advance = metrics.horizontalAdvance(c);
        // A digit is centred in its slot: one 8 wide in a slot of 12 starts 2 further right. Other
        // characters start at x and take their own advance.
        painter.drawText(QPointF(digit ? x + (slot - advance) / 2 : x, origin.y()), QString(c));
        x += digit ? slot : advance;
    }
    return image;
}

TEST(Fonts, TabularTextDrawsWhatTheTextEngineDraws)
{
    // Digits, punctuation, letters and characters beyond Basic Latin (one the face lacks), on
    // devices of two resolutions: the measures of one must not leak into the other.
    const QString text = QStringLiteral("12:08 Wq \u2013 \u00f1 \u2713 07");
    for (const BoardStyle style : { BoardStyle::clean, BoardStyle::book, BoardStyle::pixel }) {
        for (const int dotsPerMeter : { 3780, 2835, 7559 }) {
            SCOPED_TRACE(testing::Message() << int(style) << " at " << dotsPerMeter);
            QImage blank(360, 60, QImage::Format_ARGB32_Premultiplied);
            blank.setDotsPerMeterX(dotsPerMeter);
            blank.setDotsPerMeterY(dotsPerMeter);
            blank.fill(Qt::white);
            const QFont font = DigitFace::clock(style, 22, QFont::Medium);
            QImage drawn = blank;
            {
                // The inner block ends this painter before the image is compared.
                QPainter painter(&drawn);
                painter.setFont(font);
                ui::TabularText::draw(painter, QPointF(6, 40), text);
            }
            EXPECT_EQ(drawn, drawnByTheTextEngine(blank, font, QPointF(6, 40), text));
            // Keeps two equally empty pictures from passing.
            EXPECT_NE(drawn, blank);
        }
    }
}

TEST(PixelFont, WidthsAddOneGapBetweenCharacters)
{
    using ui::PixelFont::width;
    EXPECT_EQ(width(u""), 0);
    EXPECT_EQ(width(u" "), 3);
    EXPECT_EQ(width(u"AB"), 11);
    // The digits 1 and 2 take 10 cells together, the colon 2, and the two gaps 1 each: 14.
    EXPECT_EQ(width(u"1:2"), 14);
    EXPECT_EQ(width(u"a"), width(u"A"));
    EXPECT_EQ(width(u"!'"), 3);
}

TEST(PixelFont, LowerCaseDrawsAsCapitalsAndUnknownAsQuestionMark)
{
    using ui::PixelFont::glyph;
    EXPECT_EQ(glyph(U'q'), glyph(U'Q'));
    // Typographic quotes and accented letters are not folded into their plain look-alikes.
    EXPECT_EQ(glyph(U'\u2019'), glyph(U'?'));
    EXPECT_EQ(glyph(U'\u00E9'), glyph(U'?'));
    EXPECT_EQ(glyph(U'\u00DF'), glyph(U'?')); // ß upper-cases to two letters
    EXPECT_NE(glyph(U'\u00D7'), glyph(U'?'));
    EXPECT_NE(glyph(U'\u00B7'), glyph(U'?')); // the dot of "Requests · 2"
    EXPECT_EQ(glyph(U'1').size(), ui::PixelFont::height);
    // One pixel square per lit cell, filled as one path.
    const QPainterPath path = ui::PixelFont::path(u"1", QPointF(0, 0), 2);
    // At 2 units a cell, the 1 lights three columns (6) from the second on (x 2), over seven rows
    // (14).
    EXPECT_EQ(path.boundingRect(), QRectF(2, 0, 6, 14));
}

// A text of the pixel font drawn on a canvas and as filling its path draws it.
struct PixelDraw
{
    const char *name;
    double ratio; // device pixels a point
    QPointF origin; // in points
    double pixel;
    QColor ink;
    double opacity = 1;
};

class PixelFontDraw : public testing::TestWithParam<PixelDraw>
{
};

TEST_P(PixelFontDraw, LooksAsFillingItsPath)
{
    const PixelDraw &c = GetParam();
    const QString text = QStringLiteral("Best 12:34 \u00B7 #7!");
    const auto canvas = [&c](const std::function<void(QPainter &)> &paint) {
        // Sized in device pixels: 300 × 40 points at ratio 1.25 make 375 × 50.
        QImage image(QSize(300, 40) * c.ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(c.ratio);
        image.fill(QColor(0xF2, 0xF2, 0xF6));
        QPainter painter(&image);
        painter.translate(1.5, 0); // a page's offset, not a whole device pixel at 1.25
        painter.setOpacity(c.opacity);
        paint(painter);
        return image;
    };
    const QImage filled = canvas([&](QPainter &painter) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(ui::PixelFont::path(text, c.origin, c.pixel), c.ink);
    });
    // Twice, so the second comes from what the first kept.
    for (int time = 0; time < 2; ++time)
        EXPECT_EQ(canvas([&](QPainter &painter) {
            ui::PixelFont::draw(painter, text, c.origin, c.pixel, c.ink);
        }),
            filled)
            << "time " << time;
}

INSTANTIATE_TEST_SUITE_P(Places, PixelFontDraw,
    testing::Values(PixelDraw { "whole_pixels", 1, { 2, 3 }, 3, QColor(0x11, 0x11, 0x14) },
        PixelDraw { "section_size", 1, { 0, 4.4 }, 1.6, QColor(0x6C, 0x6C, 0x72) },
        PixelDraw { "section_size_2x", 2, { 0, 4.4 }, 1.6, QColor(0x6C, 0x6C, 0x72) },
        PixelDraw {
            "translucent_between_pixels", 1.25, { 0.3, 2.7 }, 2.5, QColor(240, 120, 42, 140) },
        // A kept image blends at another opacity unlike the filling.
        PixelDraw {
            "half_opacity_between_pixels", 1.25, { 0.3, 2.7 }, 2.5, QColor(0x11, 0x11, 0x14), 0.5 },
        PixelDraw { "half_opacity_2x", 2, { 0, 4.4 }, 1.6, QColor(0x6C, 0x6C, 0x72), 0.5 }),
    [](const auto &info) { return std::string(info.param.name); });

// One text drawn in turn in another colour, at another scale and at another place within a
// device pixel: each draw keeps an image of its own.
TEST(PixelFont, EachDrawLooksAsFillingItsPath)
{
    const QString text = QStringLiteral("Best 12:34");
    // Each draw changes one thing from the one before. With the canvas's offset the first three
    // start at whole device pixels across (4, 4 and 8) and the last at (2.75 + 1.5) × 2 = 8.5, so
    // reusing the image of the draw before would show.
    const PixelDraw draws[] = {
        { "first", 1, { 2.5, 3 }, 1.6, QColor(0x11, 0x11, 0x14) },
        { "other_colour", 1, { 2.5, 3 }, 1.6, QColor(0xF0, 0x78, 0x2A) },
        { "other_scale", 2, { 2.5, 3 }, 1.6, QColor(0xF0, 0x78, 0x2A) },
        { "between_pixels", 2, { 2.75, 3 }, 1.6, QColor(0xF0, 0x78, 0x2A) },
    };
    // Starts with none, so that no image kept by an earlier test answers a draw here.
    ui::PixelFont::forgetKeptImages();
    for (const PixelDraw &c : draws) {
        const auto canvas = [&c](const std::function<void(QPainter &)> &paint) {
            QImage image(QSize(120, 20) * c.ratio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(c.ratio);
            image.fill(QColor(0xF2, 0xF2, 0xF6));
            QPainter painter(&image);
            painter.translate(1.5, 0);
            paint(painter);
            return image;
        };
        const QImage filled = canvas([&](QPainter &painter) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillPath(ui::PixelFont::path(text, c.origin, c.pixel), c.ink);
        });
        EXPECT_EQ(canvas([&](QPainter &painter) {
            ui::PixelFont::draw(painter, text, c.origin, c.pixel, c.ink);
        }),
            filled)
            << c.name;
    }
}

// Each kept image of "8" at 40 pixels a font pixel, on a plain canvas, is 200 × 280 pixels of
// 4 bytes: 37 of them fit in 8 MB, a 38th puts out the least recently drawn.
TEST(PixelFont, KeptImagesStayWithinEightMegabytes)
{
    constexpr qsizetype image = 200 * 280 * 4;
    QImage canvas(210, 290, QImage::Format_ARGB32_Premultiplied);
    // Each shade needs a kept image of its own, as the colour is part of the picture.
    const auto drawIn = [&canvas](int shade) {
        QPainter painter(&canvas);
        ui::PixelFont::draw(painter, u"8", QPointF(0, 0), 40, QColor(shade, 0, 0));
    };
    ui::PixelFont::forgetKeptImages();
    EXPECT_EQ(ui::PixelFont::keptImageBytes(), 0);
    for (int shade = 0; shade < 37; ++shade)
        drawIn(shade);
    EXPECT_EQ(ui::PixelFont::keptImageBytes(), 37 * image);
    // 37 images take 8,288,000 of the 8,388,608 bytes allowed; a 38th would make 8,512,000, so one
    // has to go and the total stays the same.
    drawIn(37);
    EXPECT_EQ(ui::PixelFont::keptImageBytes(), 37 * image);
    EXPECT_LE(ui::PixelFont::keptImageBytes(), 8 << 20);
    ui::PixelFont::forgetKeptImages();
    EXPECT_EQ(ui::PixelFont::keptImageBytes(), 0);
}

TEST(PixelFont, PixelTextSizesToItsText)
{
    ui::PixelText text(QStringLiteral("12"), 3, Qt::white);
    // Two digits and their gap are 11 cells across and 7 high; at 3 points a cell that is 33 × 21.
    EXPECT_EQ(text.sizeHint(), QSize(33, 21));
    EXPECT_EQ(text.accessibleName(), QStringLiteral("12"));
}

} // namespace
