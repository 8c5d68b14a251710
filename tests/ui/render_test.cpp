// A sheet of every control, the brand marks, stickers and digits for each style and tone, probed
// for the look: the page, the card, each label's ink, the accent of the button and symbols, the
// digits' inks.

#include "ui/brand.h"
#include "ui/controls.h"
#include "ui/digit_face.h"
#include "ui/kit/press_button.h"
#include "ui/kit/segmented_control.h"
#include "ui/kit/spinner.h"
#include "ui/kit/symbol_view.h"
#include "ui/kit/tab_view.h"
#include "ui/kit/themed_label.h"
#include "ui/pixel_font.h"
#include "ui/sticker_view.h"
#include "ui/tabular_text.h"
#include "ui/theme_scope.h"
#include "ui/tilt_source.h"

#include "render_probes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using core::BoardStyle;
using ui::Tone;

// Digits 1–9 as given, entered, key, note and clock faces in each style; pixel digits in the
// bitmap font.
class DigitSample : public QWidget
{
public:
    using QWidget::QWidget;
    // The widest row ends at 700 + 140 = 840, and the third starts at 2 × 56 = 112 and ends at
    // 162, so 860 by 170 holds the whole sample.
    QSize sizeHint() const override { return { 860, 170 }; }

protected:
    // Draws one row per style, 56 apart: nine digit cells on the left, then the key, note and
    // clock faces at fixed places. The colours come from the theme around the widget, so the same
    // code serves all the looks.
    void paintEvent(QPaintEvent *) override
    {
        const ui::Palette &p = ui::themeOf(this).palette;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const BoardStyle styles[] = { BoardStyle::clean, BoardStyle::book, BoardStyle::pixel };
        for (int row = 0; row < 3; ++row) {
            const BoardStyle style = styles[row];
            const double y = row * 56;
            for (int d = 1; d <= 9; ++d) {
                // Cells are 38 wide at a pitch of 40: digit 1 starts at 0, and digit 9 at 320 and
                // ends at 358, just short of the key face at 370.
                const QRectF cell(d * 40 - 40, y, 38, 50);
                // Odd digits are given and even ones entered, so each row holds both inks that the
                // test later looks for.
                const bool given = d % 2 == 1;
                painter.fillRect(cell, given ? p.givenFill : p.cellFill);
                const QString digit = QString::number(d);
                if (style == BoardStyle::pixel) {
                    const double pixel = 4;
                    // Centres a block 5 by 7 font pixels in size. At 4 units a pixel that is 10
                    // left of the cell's centre and 14 above it: for digit 1 in the first row the
                    // centre (19, 25) gives the origin (9, 11).
                    const QPointF origin(
                        cell.center().x() - 2.5 * pixel, cell.center().y() - 3.5 * pixel);
                    ui::PixelFont::draw(
                        painter, digit, origin, pixel, given ? p.givenInk : p.userInk);
                    // Skips only the font-drawn digit. The pixel row still gets its key, note and
                    // clock faces after the loop.
                    continue;
                }
                painter.setFont(ui::DigitFace::digit(style, 30, given));
                painter.setPen(given ? p.givenInk : p.userInk);
                painter.drawText(cell, Qt::AlignCenter, digit);
            }
            painter.setFont(ui::DigitFace::key(style, 24));
            painter.setPen(p.ink);
            painter.drawText(QRectF(370, y, 120, 50), Qt::AlignCenter, QStringLiteral("123"));
            painter.setFont(ui::DigitFace::note(style, 11));
            painter.setPen(p.noteInk);
            painter.drawText(
                QRectF(490, y, 60, 50), Qt::AlignCenter, QStringLiteral("1 2 3\n4 5 6"));
            painter.setFont(ui::DigitFace::clock(style, 22, QFont::Medium));
            painter.setPen(p.ink);
            ui::TabularText::draw(
                painter, QRectF(560, y, 140, 50), Qt::AlignVCenter | Qt::AlignLeft, u"12:08");
            painter.setFont(ui::DigitFace::clock(style, 22, QFont::Normal));
            ui::TabularText::draw(
                painter, QRectF(700, y, 140, 50), Qt::AlignVCenter | Qt::AlignLeft, u"11:11");
        }
    }
};

// Builds the left column and returns it without a parent, so the caller's layout has to take it
// over. Widgets made here without a parent get one from the layout they are added to.
QWidget *controls()
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setSpacing(10);
    layout->addWidget(new ui::ThemedTitle(QStringLiteral("Today"), 34));
    layout->addWidget(new ui::SectionLabel(QStringLiteral("Controls and cards")));

    auto *card = new ui::Card(16);
    card->contentLayout()->addWidget(new ui::ThemedLabel(
        QStringLiteral("Medium daily"), ui::TextStyle::ui(17, QFont::DemiBold)));
    card->contentLayout()->addWidget(
        new ui::ThemedLabel(QStringLiteral("Archive solves don’t extend your streak"),
            ui::TextStyle::ui(13, QFont::Normal, &ui::Palette::inkSoft)));
    card->contentLayout()->addWidget(new ui::ThemedLabel(
        QStringLiteral("04:27"), ui::TextStyle::clock(24, QFont::DemiBold, &ui::Palette::accent)));
    layout->addWidget(card);

    layout->addWidget(new ui::SettingToggle(QStringLiteral("Haptics"), std::nullopt, true));
    layout->addWidget(new ui::SettingToggle(QStringLiteral("Check mistakes"),
        QStringLiteral("Wrong digits turn red as you place them"), false));
    auto *segments = new ui::SegmentedControl(
        { QStringLiteral("Clean"), QStringLiteral("Book"), QStringLiteral("Pixel") });
    // The middle segment is chosen, so the sheet shows a selected one with a plain neighbour on
    // either side.
    segments->setCurrentIndex(1);
    layout->addWidget(segments);

    auto *row = new QHBoxLayout;
    auto *play = new ui::PressButton(ui::PressStyle::press(0.94, core::Haptics::Event::press));
    // The test finds the button by this name, so the two must change together.
    play->setObjectName(QStringLiteral("play"));
    play->setPreferredSize(QSize(150, 44));
    // Fills first and writes after, or the fill would cover the text. The pen is off for the fill,
    // which leaves no outline, and must be set again before the text, since text is drawn with the
    // pen.
    play->setPainter([](QPainter &painter, const QRectF &rect, const ui::Theme &theme) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme.palette.accent);
        painter.drawRoundedRect(rect, rect.height() / 2, rect.height() / 2);
        painter.setFont(theme.uiFont(16, QFont::DemiBold));
        painter.setPen(theme.palette.accentInk);
        painter.drawText(rect, Qt::AlignCenter, QStringLiteral("Play"));
    });
    row->addWidget(play);
    row->addWidget(new ui::Spinner(24));
    // These symbols are drawn in the accent and sit in the button's row. The test relies on both
    // when it picks the symbols to probe.
    for (const char *name : { "flame.fill", "lightbulb.fill", "gearshape", "pencil.circle",
             "trophy.fill", "checkmark.circle.fill", "xmark" })
        row->addWidget(new ui::SymbolView(QString::fromLatin1(name), 22, &ui::Palette::accent));
    row->addStretch();
    // Joining the column's layout makes the button, spinner and symbols children of the column
    // itself, as a layout is no widget. The test's comparison of parents rests on this.
    layout->addLayout(row);

    auto *tabs = new ui::TabBar;
    tabs->addTab(QStringLiteral("Today"), QStringLiteral("sun.horizon"));
    tabs->addTab(QStringLiteral("Archive"), QStringLiteral("calendar"));
    tabs->addTab(QStringLiteral("Friends"), QStringLiteral("person.2"));
    tabs->addTab(QStringLiteral("Me"), QStringLiteral("person.crop.circle"));
    tabs->setBadge(2, 3);
    layout->addWidget(tabs);
    layout->addStretch();
    return column;
}

// Builds the right column. The voxel mark and the icon tile are told the tone and tint when they
// are made, hence the theme argument, which must be the one the scope carries. Each sticker gets
// the address of the caller's tilt source.
QWidget *marksAndStickers(const ui::Theme &theme, ui::TiltSource &tilt)
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->addWidget(new ui::SectionLabel(QStringLiteral("Brand")));
    auto *brand = new QHBoxLayout;
    brand->addWidget(new ui::VoxelT(53.15, theme.isDark()));
    brand->addWidget(new ui::TavoWordmark(30));
    brand->addWidget(new ui::AppIconTile(theme.tint, 72));
    brand->addStretch();
    layout->addLayout(brand);
    layout->addWidget(new ui::SectionLabel(QStringLiteral("Stickers")));
    auto *grid = new QGridLayout;
    grid->setSpacing(14);
    const char *const ids[] = { "pencil", "grid", "spark", "solver" };
    for (int i = 0; i < 4; ++i) {
        // The ids have to be in the catalogue, because the result is dereferenced straight away.
        const core::Sticker sticker = *core::StickerCatalog::sticker(QString::fromLatin1(ids[i]));
        // Used only where i is odd. The third row therefore reads habit-holo, clean-holo,
        // habit-holo, solver-holo, while the first two rows show the plain sticker with the third
        // argument false, then true.
        const core::Sticker holo = *core::StickerCatalog::sticker(
            i == 3 ? QStringLiteral("solver-holo") : QStringLiteral("clean-holo"));
        grid->addWidget(new ui::StickerView(sticker, 72, false, true, nullptr, &tilt), 0, i);
        grid->addWidget(new ui::StickerView(sticker, 72, true, true, nullptr, &tilt), 1, i);
        grid->addWidget(
            new ui::StickerView(
                i % 2 ? holo : *core::StickerCatalog::sticker(QStringLiteral("habit-holo")), 72,
                false, true, nullptr, &tilt),
            2, i);
    }
    layout->addLayout(grid);
    layout->addStretch();
    return column;
}

// One style and tone to draw. The name serves twice: in the kept picture's name and, with its
// hyphens replaced, in the test's.
struct Look
{
    const char *name;
    BoardStyle style;
    Tone tone;
};

class RenderSheet : public testing::TestWithParam<Look>
{
};

// Puts both columns and the digits on one themed page, takes a single picture of it and makes all
// the probes on that picture. The expected colours come from the same theme that the scope was
// given.
TEST_P(RenderSheet, DrawsEveryControlIntoAPng)
{
    const Look &look = GetParam();
    const ui::Theme theme(look.style, look.tone,
        look.style == BoardStyle::book ? core::Tint::ocean : core::Tint::tangerine);
    // Declared before the scope, so it is destroyed after it: the stickers below the scope were
    // given its address.
    ui::TiltSource tilt;
    ui::ThemeScope scope(theme);
    scope.setReduceMotion(true); // a still film, so the sheets compare across runs
    auto *background = new ui::ThemedBackground;
    auto *layout = new QVBoxLayout(background);
    layout->setContentsMargins(24, 20, 24, 20);
    auto *top = new QHBoxLayout;
    top->setSpacing(28);
    // Equal stretch shares the width evenly: 960 less margins of 48 and a gap of 28 leaves 884, or
    // 442 a column where the contents' minimum widths allow.
    top->addWidget(controls(), 1);
    top->addWidget(marksAndStickers(theme, tilt), 1);
    layout->addLayout(top);
    layout->addWidget(new ui::SectionLabel(QStringLiteral("Digits: clean, book, pixel")));
    auto *digitSample = new DigitSample;
    layout->addWidget(digitSample);
    scope.setContent(background);
    scope.resize(960, 860);
    scope.show();

    const QImage sheet = tavo_test::grabSettled(scope);
    const ui::Palette &p = theme.palette;
    // The 12 by 12 corner lies inside the page's margins of 24 and 20, clear of any control.
    tavo_test::expectLook(sheet, &scope, background, theme, QRect(0, 0, 12, 12), 3);
    const auto place = [&](const QWidget *widget) { return tavo_test::placeIn(widget, &scope); };
    const auto *title = scope.findChild<ui::ThemedTitle *>();
    ASSERT_TRUE(title);
    EXPECT_TRUE(tavo_test::inked(sheet, place(title), p.ink, "the title", 40));
    // The search goes through the whole tree, so it covers the labels of both columns and the one
    // above the digits.
    for (const auto *label : scope.findChildren<ui::SectionLabel *>())
        EXPECT_TRUE(tavo_test::inked(sheet, place(label), p.inkSoft, "a section label", 10));
    const auto *play = scope.findChild<ui::PressButton *>(QStringLiteral("play"));
    ASSERT_TRUE(play);
    EXPECT_TRUE(tavo_test::shows(sheet, place(play), p.accent, "the Play button", 0.5));
    EXPECT_TRUE(tavo_test::inked(sheet, place(play), p.accentInk, "the Play button's text"));
    for (const auto *symbol : scope.findChildren<ui::SymbolView *>()) {
        // Keeps to the symbols in the Play button's row, which were made with the accent. Any
        // symbol view elsewhere in the tree is left out, as its colour may be another.
        if (symbol->parentWidget() == play->parentWidget()) {
            EXPECT_TRUE(tavo_test::inked(sheet, place(symbol), p.accent, "a symbol", 8));
        }
    }
    const QRect digits = place(digitSample);
    // The rectangle spans all three rows, so each ink is looked for across the styles together.
    EXPECT_TRUE(tavo_test::inked(sheet, digits, p.givenInk, "the given digits", 100));
    EXPECT_TRUE(tavo_test::inked(sheet, digits, p.userInk, "the entered digits", 100));
    EXPECT_TRUE(tavo_test::inked(sheet, digits, p.noteInk, "the notes", 10));
    tavo_test::keepPicture(sheet, QStringLiteral("sheet-") + QString::fromLatin1(look.name));
}

// Three styles by three tones, nine sheets in all. A new style or tone needs its own lines here.
INSTANTIATE_TEST_SUITE_P(Looks, RenderSheet,
    testing::Values(Look { "clean-light", BoardStyle::clean, Tone::light },
        Look { "clean-dark", BoardStyle::clean, Tone::dark },
        Look { "clean-night", BoardStyle::clean, Tone::night },
        Look { "book-light", BoardStyle::book, Tone::light },
        Look { "book-dark", BoardStyle::book, Tone::dark },
        Look { "book-night", BoardStyle::book, Tone::night },
        Look { "pixel-light", BoardStyle::pixel, Tone::light },
        Look { "pixel-dark", BoardStyle::pixel, Tone::dark },
        Look { "pixel-night", BoardStyle::pixel, Tone::night }),
    [](const auto &info) {
        std::string name = info.param.name;
        // GoogleTest takes only letters, digits and underscores in a parameter's name, so
        // clean-light runs as clean_light. The picture keeps the hyphen.
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

} // namespace
