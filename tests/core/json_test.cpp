#include "core/json_codec.h"

#include "printers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace core;

namespace {

QJsonObject object(const char *json)
{
    return parseJson(QByteArray(json)).toObject();
}

} // namespace

TEST(Json, ParsesBareValuesAndRejectsTrailingText)
{
    EXPECT_EQ(parseJson("\"2026-01-05\"").toString(), QStringLiteral("2026-01-05"));
    EXPECT_EQ(parseJson(" 12 ").toInteger(), 12);
    EXPECT_TRUE(parseJson("{}").isObject());
    for (const char *bad : { "", "{not json}", "1],[2", "1,2", "[1]]", "{}{}", "nul" })
        EXPECT_THROW(parseJson(bad), DecodeError) << bad;
}

TEST(Json, EncodesCompactWithSortedKeys)
{
    const QJsonObject value { { QStringLiteral("zeta"), 1 },
        { QStringLiteral("alpha"), QJsonArray { true, QStringLiteral("x") } },
        { QStringLiteral("mid"),
            QJsonObject { { QStringLiteral("b"), 2.5 }, { QStringLiteral("a"), QJsonValue() } } } };
    EXPECT_EQ(
        encodeJson(value), QByteArray(R"({"alpha":[true,"x"],"mid":{"a":null,"b":2.5},"zeta":1})"));
    EXPECT_EQ(encodeJson(QStringLiteral("mint")), QByteArray("\"mint\""));
    EXPECT_EQ(parseJson(encodeJson(value)), QJsonValue(value));
}

TEST(Json, TypesAreExact)
{
    const QJsonObject o
        = object(R"({"s":"1","n":1,"b":true,"null":null,"f":1.5,"big":1e30,"whole":2.0})");
    EXPECT_EQ(requireString(o, "s"), QStringLiteral("1"));
    EXPECT_THROW(requireString(o, "n"), DecodeError);
    EXPECT_THROW(requireInt(o, "s"), DecodeError);
    EXPECT_THROW(requireBool(o, "n"), DecodeError);
    EXPECT_THROW(requireInt(o, "f"), DecodeError);
    EXPECT_THROW(requireInt64(o, "big"), DecodeError);
    EXPECT_THROW(requireInt(o, "null"), DecodeError);
    EXPECT_EQ(requireInt(o, "whole"), 2);
    EXPECT_DOUBLE_EQ(requireDouble(o, "f"), 1.5);
}

TEST(Json, IntegersKeepTheirRangeAndPrecision)
{
    EXPECT_EQ(int64Value(parseJson("9007199254740993")), 9007199254740993LL);
    EXPECT_EQ(int64Value(parseJson("-9223372036854775808")), std::numeric_limits<qint64>::min());
    EXPECT_THROW(int64Value(parseJson("9223372036854775808")), DecodeError);
    EXPECT_THROW(intValue(parseJson("2147483648")), DecodeError);
    EXPECT_EQ(intValue(parseJson("-2147483648")), std::numeric_limits<int>::min());
}

TEST(Json, OptionalMembersTreatNullAsMissingButNotWrongTypes)
{
    const QJsonObject o = object(R"({"a":null,"b":"x","c":3})");
    EXPECT_EQ(optionalString(o, "a"), std::nullopt);
    EXPECT_EQ(optionalString(o, "missing"), std::nullopt);
    EXPECT_EQ(optionalString(o, "b"), QStringLiteral("x"));
    EXPECT_THROW(optionalString(o, "c"), DecodeError);
    EXPECT_EQ(fieldOr<int>(o, "a", 7), 7);
}

TEST(Json, ErrorsNameWhereTheyHappened)
{
    const QJsonObject o = object(R"({"outer":{"list":[1,"two"]}})");
    try {
        requireField<QMap<QString, QList<int>>>(o, "outer");
        FAIL();
    } catch (const DecodeError &error) {
        EXPECT_EQ(error.path(), QStringLiteral("outer.list[1]"));
        EXPECT_EQ(error.description(), QStringLiteral("expected number, found string"));
    }
    try {
        requireString(o, "gone");
        FAIL();
    } catch (const DecodeError &error) {
        EXPECT_EQ(error.path(), QStringLiteral("gone"));
    }
}

TEST(Json, DatesAreSecondsSinceTwoThousandOne)
{
    const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    EXPECT_EQ(encodeJson(QJsonArray { dateJson(reference) }), QByteArray("[0]"));
    EXPECT_EQ(encodeJson(QJsonArray { dateJson(QDateTime::fromSecsSinceEpoch(0, Qt::UTC)) }),
        QByteArray("[-978307200]"));
    const QDateTime withFraction = reference.addMSecs(1500);
    EXPECT_EQ(dateJson(withFraction).toDouble(), 1.5);
    EXPECT_EQ(dateValue(dateJson(withFraction)), withFraction);
    EXPECT_EQ(dateValue(QJsonValue(0)), reference);
    EXPECT_THROW(dateValue(QJsonValue(QStringLiteral("2001-01-01T00:00:00Z"))), DecodeError);
    EXPECT_THROW(dateValue(QJsonValue(1e300)), DecodeError);
}

TEST(Json, LossyListsAndMapsDropOnlyTheBadEntries)
{
    using Codec = JsonCodec<QList<int>>;
    EXPECT_EQ(Codec::decodeLossy(parseJson("[1,\"x\",3,2.5]")), (QList<int> { 1, 3 }));
    EXPECT_THROW(Codec::decode(parseJson("[1,\"x\"]")), DecodeError);
    EXPECT_THROW(Codec::decodeLossy(parseJson("{}")), DecodeError);
    using MapCodec = JsonCodec<std::map<QString, bool>>;
    const auto map = MapCodec::decodeLossy(parseJson(R"({"a":true,"b":1,"c":false})"));
    EXPECT_EQ(map,
        (std::map<QString, bool> {
            { QStringLiteral("a"), true }, { QStringLiteral("c"), false } }));
}
