/*
 * Checks the core's string-backed choice types in two ways. One template walks the cases of a type
 * and sends each through its raw text and JSON and back; the later tests then pin chosen names,
 * symbols, raw values and icon names as literals. The template compares a type only with itself,
 * so a consistently renamed raw value still passes there and only a pinned literal can catch it.
 */
#include "core/choices.h"
#include "core/json_codec.h"
#include "core/profile_look.h"

#include "printers.h"

#include <gtest/gtest.h>

using namespace core;

namespace {

// Every case survives the raw text and the JSON string, and nothing else names a case.
template <typename E> void expectRawValuesRoundTrip()
{
    for (const E value : E::allCases()) {
        EXPECT_EQ(E::fromRawValue(value.rawValue()), value);
        EXPECT_EQ(value.id(), value.rawValue());
        EXPECT_EQ(toJson(value), QJsonValue(value.rawValue()));
        EXPECT_EQ(fromJson<E>(toJson(value)), value);
        // Lookup is exact, forgiving neither case nor a leading space: the name Graphite becomes
        // GRAPHITE here and must find nothing.
        EXPECT_FALSE(E::fromRawValue(value.name().toUpper()));
        EXPECT_FALSE(E::fromRawValue(QString(QLatin1Char(' ') + value.rawValue())));
    }
    EXPECT_FALSE(E::fromRawValue(QString()));
    // The text must stay outside all five types; a new case with this raw value would make the
    // line fail.
    EXPECT_THROW(fromJson<E>(QJsonValue(QStringLiteral("teal"))), DecodeError);
    EXPECT_THROW(fromJson<E>(QJsonValue(0)), DecodeError);
}

} // namespace

TEST(Choices, RawValuesRoundTrip)
{
    expectRawValuesRoundTrip<BoardStyle>();
    expectRawValuesRoundTrip<Appearance>();
    expectRawValuesRoundTrip<Tint>();
    expectRawValuesRoundTrip<AvatarFrame>();
    expectRawValuesRoundTrip<ProfileBanner>();
}

TEST(Choices, NamesAndSymbols)
{
    EXPECT_EQ(BoardStyle(BoardStyle::pixel).name(), QStringLiteral("Pixel"));
    EXPECT_FALSE(BoardStyle::fromRawValue(u"Pixel"));
    EXPECT_EQ(Appearance(Appearance::system).name(), QStringLiteral("Auto"));
    EXPECT_EQ(Appearance(Appearance::system).symbol(), QStringLiteral("circle.lefthalf.filled"));
    EXPECT_EQ(Appearance(Appearance::night).symbol(), QStringLiteral("moon.zzz"));
    EXPECT_EQ(Tint(Tint::graphite).name(), QStringLiteral("Graphite"));
    EXPECT_EQ(encodeJson(toJson(Tint(Tint::mint))), QByteArray("\"mint\""));
    EXPECT_EQ(AvatarFrame(AvatarFrame::none).name(), QStringLiteral("Clean"));
    // The underscore is there because double is a C++ keyword; it must not reach the stored text.
    EXPECT_EQ(AvatarFrame(AvatarFrame::double_).rawValue(), QStringLiteral("double"));
    EXPECT_FALSE(AvatarFrame::fromRawValue(u"Gold"));
    EXPECT_EQ(ProfileBanner(ProfileBanner::aurora).name(), QStringLiteral("Aurora"));
}

TEST(Choices, TintListsAndIcons)
{
    // Order counts as well as membership, since the vectors are compared element by element.
    const auto selectable = Tint::selectable();
    EXPECT_EQ((std::vector<Tint>(selectable.begin(), selectable.end())),
        (std::vector<Tint> {
            Tint::tangerine, Tint::ocean, Tint::iris, Tint::rose, Tint::graphite }));
    EXPECT_EQ(Tint::profileColors().size(), 8u);
    for (const Tint tint : { Tint::tangerine, Tint::amber, Tint::coral, Tint::mint })
        EXPECT_FALSE(Tint(tint).appIconName()) << tint.rawValue().toStdString();
    EXPECT_EQ(Tint(Tint::ocean).appIconName(), QStringLiteral("AppIcon-Ocean"));
    EXPECT_EQ(Tint(Tint::rose).appIconName(), QStringLiteral("AppIcon-Rose"));
}
