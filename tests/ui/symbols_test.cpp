#include "core/choices.h"
#include "core/sticker.h"
#include "ui/fonts.h"
#include "ui/symbols.h"

#include <QRawFont>

#include <gtest/gtest.h>

namespace {

// Every symbol name the screens draw: stickers, trophies, accomplishments, tools, tabs, menus,
// rows, banners and sheets.
const char *const usedNames[] = {
    "10.circle",
    "50.circle",
    "100.circle",
    "arrow.counterclockwise",
    "arrow.up.right",
    "arrow.uturn.backward",
    "bolt",
    "bolt.fill",
    "book.closed",
    "book.closed.fill",
    "calendar",
    "checkmark",
    "checkmark.circle.fill",
    "checkmark.seal",
    "checkmark.seal.fill",
    "chevron.left",
    "chevron.right",
    "circle",
    "circle.lefthalf.filled",
    "clock.arrow.circlepath",
    "crown.fill",
    "delete.left",
    "doc.on.doc",
    "doc.text",
    "ellipsis",
    "ellipsis.circle",
    "exclamationmark.bubble",
    "exclamationmark.circle",
    "exclamationmark.circle.fill",
    "exclamationmark.triangle",
    "eye",
    "eye.slash",
    "figure.walk",
    "fish",
    "fish.fill",
    "flag.checkered",
    "flame",
    "flame.fill",
    "gamecontroller.fill",
    "gearshape",
    "hand.raised",
    "hand.raised.square",
    "hare",
    "hare.fill",
    "key",
    "lightbulb",
    "lightbulb.fill",
    "lightbulb.slash",
    "lightbulb.slash.fill",
    "list.number",
    "lock.fill",
    "magnifyingglass",
    "moon",
    "moon.stars",
    "moon.stars.fill",
    "moon.zzz",
    "paintbrush.pointed",
    "pause.fill",
    "pencil",
    "pencil.circle",
    "pencil.circle.fill",
    "pencil.slash",
    "person.2",
    "person.crop.circle",
    "person.crop.circle.badge.exclamationmark",
    "person.crop.circle.badge.plus",
    "photo.on.rectangle.angled",
    "play.fill",
    "plus.square.on.square",
    "questionmark.circle",
    "rectangle.portrait.and.arrow.right",
    "rosette",
    "seal.fill",
    "signature",
    "sparkle",
    "sparkles",
    "square.and.arrow.up",
    "square.grid.3x3",
    "square.grid.3x3.fill",
    "square.grid.3x3.topleft.filled",
    "square.grid.4x3.fill",
    "square.stack.3d.up",
    "square.stack.3d.up.fill",
    "star",
    "star.fill",
    "stopwatch",
    "sun.horizon",
    "sun.max",
    "sun.max.fill",
    "sun.min",
    "sunrise",
    "text.badge.star",
    "trash",
    "trophy",
    "trophy.fill",
    "water.waves",
    "wifi.slash",
    "xmark",
    "xmark.circle.fill",
};

TEST(Symbols, EveryUsedNameIsMapped)
{
    QStringList unmapped;
    for (const char *name : usedNames)
        if (!ui::Symbols::codepoint(QString::fromLatin1(name)))
            unmapped.append(QString::fromLatin1(name));
    for (const core::Sticker &sticker : core::StickerCatalog::all())
        if (!ui::Symbols::codepoint(sticker.symbol))
            unmapped.append(sticker.symbol);
    for (const core::Appearance appearance : core::Appearance::allCases())
        if (!ui::Symbols::codepoint(appearance.symbol()))
            unmapped.append(appearance.symbol());
    EXPECT_TRUE(unmapped.isEmpty()) << unmapped.join(u' ').toStdString();
    EXPECT_FALSE(ui::Symbols::codepoint(u"no.such.symbol"));
}

TEST(Symbols, EveryMappedGlyphIsInTheIconFont)
{
    ui::Fonts::registerAll();
    const QRawFont raw = QRawFont::fromFont(ui::Symbols::font(24));
    ASSERT_EQ(raw.familyName(), ui::Fonts::symbolFamily());
    for (const QString &name : ui::Symbols::names())
        EXPECT_TRUE(raw.supportsCharacter(QChar(*ui::Symbols::codepoint(name))))
            << name.toStdString();
}

} // namespace
