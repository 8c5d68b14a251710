#pragma once

// Pixel probes for the render tests: a screen drawn in a look must show that look's colours where
// its parts lie (the page, the cards, each label's ink, the accent of a control) and keep its
// parts inside the window. A screen drawn in the wrong colours, or not drawn at all, fails.
//
// The pictures themselves are for people to look at and come from the render tool (bench/),
// which builds these same tests with TAVO_RENDER_TOOL and keeps every grabbed picture.

#include "ui/controls.h"
#include "ui/kit/sheet.h"
#include "ui/kit/themed_label.h"
#include "ui/theme.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QRegion>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace tavo_test {

// Colours as the screen shows them differ from the theme's by rounding, smoothing and the
// book style's paper grain.
inline bool near(const QColor &seen, const QColor &expected, int tolerance = 8)
{
    return std::abs(seen.red() - expected.red()) <= tolerance
        && std::abs(seen.green() - expected.green()) <= tolerance
        && std::abs(seen.blue() - expected.blue()) <= tolerance;
}

// Pixels of rect (cut to the image) drawn within tolerance of colour.
inline int countNear(const QImage &image, QRect rect, const QColor &colour, int tolerance = 24)
{
    rect &= image.rect();
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += near(image.pixelColor(x, y), colour, tolerance) ? 1 : 0;
    return count;
}

// The share (0–1) of rect's pixels drawn in colour; 0 for a rect outside the image.
inline double shareNear(const QImage &image, QRect rect, const QColor &colour, int tolerance = 8)
{
    rect &= image.rect();
    if (rect.isEmpty())
        return 0;
    return double(countNear(image, rect, colour, tolerance)) / (rect.width() * rect.height());
}

// Where widget lies in top's coordinates.
inline QRect placeIn(const QWidget *widget, const QWidget *top)
{
    return QRect(widget->mapTo(top, QPoint(0, 0)), widget->size());
}

// Lets each level of layouts take the theme's fonts (each pass may post the next measure), then
// grabs what top shows.
inline QImage grabSettled(QWidget &top)
{
    for (int pass = 0; pass < 8; ++pass)
        QApplication::processEvents();
    return top.grab().toImage();
}

// No animation runs under root: the kit's springs and fades are animations owned by the widgets
// they move, deleted once they stop. Wait for it before a probe of a settled screen.
inline bool atRest(const QObject *root)
{
    for (const QAbstractAnimation *animation : root->findChildren<QAbstractAnimation *>())
        if (animation->state() == QAbstractAnimation::Running)
            return false;
    return true;
}

// How far two pictures lie apart over rect: the sum of every pixel's distance over the three
// channels (0 where they agree).
inline long distanceIn(const QImage &one, const QImage &other, const QRect &rect)
{
    long sum = 0;
    const QRect inside = rect & one.rect() & other.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb a = one.pixel(x, y);
            const QRgb b = other.pixel(x, y);
            sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b))
                + std::abs(qBlue(a) - qBlue(b));
        }
    return sum;
}

// The pixels of rect where two pictures differ plainly (by more than 30 over the channels).
inline int differingIn(const QImage &one, const QImage &other, const QRect &rect)
{
    int count = 0;
    const QRect inside = rect & one.rect() & other.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += distanceIn(one, other, QRect(x, y, 1, 1)) > 30;
    return count;
}

// At least share of rect shows colour; names what was looked at and what was seen otherwise.
inline ::testing::AssertionResult shows(const QImage &image, const QRect &rect,
    const QColor &colour, const char *what, double share = 0.6, int tolerance = 8)
{
    const double seen = shareNear(image, rect, colour, tolerance);
    if (seen >= share)
        return ::testing::AssertionSuccess();
    const QRect inside = rect & image.rect();
    const QColor centre = inside.isEmpty() ? QColor() : image.pixelColor(inside.center());
    return ::testing::AssertionFailure()
        << what << ": " << int(seen * 100) << "% of (" << rect.x() << "," << rect.y() << " "
        << rect.width() << "×" << rect.height() << ") is " << colour.name().toStdString()
        << ", wanted " << int(share * 100) << "%; the centre is " << centre.name().toStdString();
}

// At least count pixels of rect are drawn in colour (the ink of a label, a symbol's accent).
inline ::testing::AssertionResult inked(const QImage &image, const QRect &rect,
    const QColor &colour, const char *what, int count = 4, int tolerance = 24)
{
    const int seen = countNear(image, rect, colour, tolerance);
    if (seen >= count)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << what << ": " << seen << " pixels of " << colour.name().toStdString() << " in ("
        << rect.x() << "," << rect.y() << " " << rect.width() << "×" << rect.height()
        << "), wanted " << count;
}

// top drawn into a picture of scale device pixels a point, as a screen of that ratio shows it.
inline QImage renderAt(QWidget &top, double scale)
{
    QImage image((QSizeF(top.size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    top.render(&image);
    return image;
}

// A line drawn crisply inside band (points, in the picture's own coordinates): across band's
// width, at least one whole row of device pixels shows line, and every other row shows ground,
// none a blend of the two or nothing of the line. The rows looked at are those whose centres lie
// inside band, so a row that a widget's edge on a pixel's half may leave to its neighbour is
// left out. A row counts as one colour where nine tenths of it are.
inline ::testing::AssertionResult crispLine(const QImage &image, const QRectF &band,
    const QColor &line, const QColor &ground, const char *what)
{
    const double scale = image.devicePixelRatio();
    constexpr double noise = 1e-6;
    const int top = int(std::ceil(band.top() * scale - 0.5 + noise));
    const int bottom = int(std::floor(band.bottom() * scale - 0.5 - noise)) + 1;
    // The first and last pixel may be shared with what lies beside the band.
    const int left = int(std::lround(band.left() * scale)) + 1;
    const int right = int(std::lround(band.right() * scale)) - 1;
    const QRect rows(left, top, right - left, bottom - top);
    if (rows.isEmpty() || !image.rect().contains(rows))
        return ::testing::AssertionFailure() << what << ": the band lies outside the picture";
    int lines = 0;
    for (int y = rows.top(); y <= rows.bottom(); ++y) {
        const QRect row(left, y, rows.width(), 1);
        if (shareNear(image, row, line, 3) >= 0.9) {
            ++lines;
            continue;
        }
        if (shareNear(image, row, ground, 3) < 0.9)
            return ::testing::AssertionFailure()
                << what << ": device row " << y << " at scale " << scale << " is "
                << image.pixelColor(row.center()).name().toStdString() << ", neither the line "
                << line.name().toStdString() << " nor the ground " << ground.name().toStdString();
    }
    if (lines == 0)
        return ::testing::AssertionFailure()
            << what << ": none of device rows " << top << "–" << bottom - 1 << " at scale " << scale
            << " shows the line " << line.name().toStdString();
    return ::testing::AssertionSuccess();
}

// Every visible card under root shows the look's surface over most of its face.
inline ::testing::AssertionResult cardsShowSurface(
    const QImage &image, const QWidget *top, const QWidget *root, const ui::Theme &theme)
{
    int cards = 0;
    for (const ui::Card *card : root->findChildren<ui::Card *>()) {
        if (!card->isVisibleTo(top) || card->visibleRegion().isEmpty())
            continue;
        const QRect face = placeIn(card, top).adjusted(6, 6, -6, -6) & image.rect();
        if (face.height() < 8)
            continue;
        ++cards;
        // Text, symbols and pictures cover part of a card; its own colour shows around them.
        auto result = shows(image, face, theme.palette.surface, "a card", 0.3);
        if (!result)
            return result;
    }
    if (cards == 0)
        return ::testing::AssertionFailure() << "no card is in sight";
    return ::testing::AssertionSuccess();
}

// The part of widget top can show: its place cut by every widget it lies in (a scroll area's
// viewport, a sheet's panel) and by top itself.
inline QRect shownPart(const QWidget *widget, const QWidget *top)
{
    QRect part = placeIn(widget, top);
    for (const QWidget *outer = widget->parentWidget(); outer && outer != top;
         outer = outer->parentWidget())
        part &= placeIn(outer, top);
    return part & top->rect();
}

// Every visible themed label under root with text is drawn in its theme ink where it lies: a
// label that draws nothing, draws in another colour or falls outside the picture fails. A label
// its owner recolours (a tint of its own) is left out. Returns how many labels were looked at
// through checked. With clear given (in top's coordinates), only the labels wholly inside it are
// looked at: those beyond it lie under something drawn over them on purpose, such as a fade.
inline ::testing::AssertionResult labelsInked(const QImage &image, const QWidget *top,
    const QWidget *root, const ui::Theme &theme, int *checked = nullptr, const QRect &clear = {})
{
    int count = 0;
    for (const ui::ThemedLabel *label : root->findChildren<ui::ThemedLabel *>()) {
        const QString text = label->text().trimmed();
        if (text.isEmpty() || !label->isVisibleTo(top))
            continue;
        const QColor ink = label->textStyle().color(theme);
        if (label->palette().color(QPalette::WindowText) != ink)
            continue;
        const QRect part = shownPart(label, top);
        if (part.height() < label->height() / 2)
            continue; // scrolled or cut out of sight
        if (clear.isValid() && !clear.contains(part))
            continue;
        ++count;
        const int seen = countNear(image, part, ink, 40);
        if (seen < (text.size() > 1 ? 3 : 1))
            return ::testing::AssertionFailure()
                << "the label \"" << text.toStdString() << "\" shows " << seen
                << " pixels of its ink " << ink.name().toStdString();
    }
    if (checked)
        *checked = count;
    return ::testing::AssertionSuccess();
}

// widget lies wholly inside top's picture: nothing of it is cut at an edge.
inline ::testing::AssertionResult inside(
    const QWidget *widget, const QWidget *top, const char *what)
{
    const QRect place = placeIn(widget, top);
    if (top->rect().contains(place))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << what << " at (" << place.x() << "," << place.y() << " " << place.width() << "×"
        << place.height() << ") leaves the " << top->width() << "×" << top->height() << " window";
}

// label's text, wrapped at the label's width, fits the height the label has, and nothing of the
// label is cut by a widget it lies in or by top: every line of it can be read.
inline ::testing::AssertionResult textWhole(const QLabel *label, const QWidget *top)
{
    const QRect box = label->contentsRect();
    const QRect needed = label->fontMetrics().boundingRect(
        QRect(0, 0, box.width(), 1 << 20), Qt::TextWordWrap, label->text());
    const QRect place = placeIn(label, top);
    const QRect shown = shownPart(label, top);
    if (label->isVisibleTo(top) && needed.height() <= box.height() && shown == place)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << "\"" << label->text().toStdString() << "\" needs " << needed.height() << " of "
        << box.width() << " points across; its label at (" << place.x() << "," << place.y() << " "
        << place.width() << "×" << place.height() << ") shows (" << shown.x() << "," << shown.y()
        << " " << shown.width() << "×" << shown.height() << ")"
        << (label->isVisibleTo(top) ? "" : " and is hidden");
}

// root drawn in theme's look inside top's picture: bare page colour over pageSpot, the surface
// on every card in sight (when cards is set), and at least minLabels labels, each in its ink.
inline void expectLook(const QImage &image, const QWidget *top, const QWidget *root,
    const ui::Theme &theme, const QRect &pageSpot, int minLabels, bool cards = true)
{
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(shows(image, pageSpot, theme.palette.background, "the bare page"));
    if (cards) {
        EXPECT_TRUE(cardsShowSurface(image, top, root, theme));
    }
    int labels = 0;
    EXPECT_TRUE(labelsInked(image, top, root, theme, &labels));
    EXPECT_GE(labels, minLabels);
}

// A sheet over top in theme's look: its panel on the page colour, wholly in the window, and at
// least minLabels labels of its content, each in its ink (and, when some are wanted, the ink of
// its text in sight).
inline void expectSheet(const QImage &image, const QWidget *top, const ui::Sheet *sheet,
    const ui::Theme &theme, int minLabels)
{
    ASSERT_TRUE(sheet);
    const QRect panel(
        sheet->mapTo(top, sheet->panelGeometry().topLeft()), sheet->panelGeometry().size());
    EXPECT_TRUE(shows(image, QRect(panel.left() + 8, panel.top() + 8, 40, 10),
        theme.palette.background, "the sheet's panel"));
    EXPECT_TRUE(top->rect().contains(panel));
    if (minLabels > 0) {
        EXPECT_TRUE(inked(image, panel, theme.palette.ink, "the sheet's text", 30));
    }
    int labels = 0;
    EXPECT_TRUE(labelsInked(image, top, sheet, theme, &labels));
    EXPECT_GE(labels, minLabels);
}

// The sheet's corners: nearly square in the pixel style, round in the others. Three pixels in from
// each corner along its diagonal lies inside the pixel style's 4-point curve and outside a round
// sheet's (16 points or more): the panel's page shows there, or the scrim beside the panel.
inline void expectSheetCorners(
    const QImage &image, const QWidget *top, const ui::Sheet *sheet, const ui::Theme &theme)
{
    ASSERT_TRUE(sheet);
    const QRect panel(
        sheet->mapTo(top, sheet->panelGeometry().topLeft()), sheet->panelGeometry().size());
    for (const QPoint corner :
        { panel.topLeft(), panel.topRight(), panel.bottomLeft(), panel.bottomRight() }) {
        const QPoint in(corner.x() == panel.left() ? 3 : -3, corner.y() == panel.top() ? 3 : -3);
        const QColor seen = image.pixelColor(corner + in);
        const QColor scrim = image.pixelColor(corner - QPoint(2 * in.x(), 0));
        const QColor wanted = theme.isPixel() ? theme.palette.background : scrim;
        EXPECT_TRUE(near(seen, wanted))
            << "inside the corner at (" << corner.x() << "," << corner.y() << ") is "
            << seen.name().toStdString() << ", wanted " << wanted.name().toStdString()
            << (theme.isPixel() ? " (the page)" : " (the scrim)");
    }
}

#ifdef TAVO_RENDER_TOOL
// The folder the render tool writes into (set by its main).
QString renderFolder();

// Keeps a picture for a person to look at, as name.png in the render tool's folder.
inline void keepPicture(const QImage &image, const QString &name)
{
    QDir().mkpath(renderFolder());
    image.save(renderFolder() + QLatin1Char('/') + name + QStringLiteral(".png"));
}
#else
// Tests keep no pictures; the render tool does.
inline void keepPicture(const QImage &, const QString &) { }
#endif

} // namespace tavo_test
