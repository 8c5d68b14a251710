/*
 * Checks ProfileLook as a plain value: how it is read from JSON and written back, how two looks
 * compare, and how a bio is cleaned. JSON text goes through one helper that parses and decodes it,
 * so a test sees either a look or the thrown error. The bio rule is driven by a table whose rows
 * each become a test of their own. Cleaning is a separate step that decoding does not run, so the
 * coding tests and the bio tests hold different promises.
 */
#include "core/profile_look.h"

#include "printers.h"

#include <gtest/gtest.h>

using namespace core;

namespace {

// Parsing and decoding happen in one call, so an error thrown by either step reaches the caller's
// EXPECT_THROW.
ProfileLook decode(const char *json)
{
    return fromJson<ProfileLook>(parseJson(QByteArray(json)));
}

struct BioCase
{
    // Becomes the end of the test's name, so it must be unique in the table and made of letters,
    // digits or underscores, as GoogleTest requires.
    const char *name;
    const char *bio; // UTF-8
    const char *expected; // nullptr: absent
};

void PrintTo(const BioCase &row, std::ostream *out)
{
    *out << row.name;
}

class CleanBio : public ::testing::TestWithParam<BioCase>
{
};

} // namespace

TEST(ProfileLook, DefaultsAndEncoding)
{
    EXPECT_EQ(decode("{}"), ProfileLook::defaultLook());
    // A null counts as an absent field even for the list, and an unknown key is ignored.
    EXPECT_EQ(
        decode(R"({"avatarColor":null,"showcase":null,"other":5})"), ProfileLook::defaultLook());
    // The comparison is on exact bytes: keys come out sorted, an empty showcase is still written,
    // and the absent title, bio and image version are left out rather than written as null.
    EXPECT_EQ(encodeJson(toJson(ProfileLook::defaultLook())),
        QByteArray(
            R"({"avatarColor":"tangerine","avatarFrame":"none","avatarSticker":"pencil","banner":"wash","showcase":[]})"));

    // Each value set below differs from the default, so a field lost while writing or reading
    // makes the comparison fail.
    ProfileLook full;
    full.avatarSticker = QStringLiteral("star");
    full.avatarColor = Tint::iris;
    full.avatarFrame = AvatarFrame::holo;
    full.avatarImageVersion = QStringLiteral("v3");
    full.title = QStringLiteral("habit");
    full.showcase = { QStringLiteral("star"), QStringLiteral("pencil") };
    full.banner = ProfileBanner::sunset;
    // Cleaning would trim this to "kept as it is"; its return unchanged shows that coding leaves
    // the bio alone.
    full.bio = QStringLiteral("  kept as it is\n");
    EXPECT_EQ(fromJson<ProfileLook>(parseJson(encodeJson(toJson(full)))), full);
}

TEST(ProfileLook, WrongTypesAndUnknownCasesFailTheLook)
{
    // One bad field fails the whole look instead of falling back to that field's default.
    // "Tangerine" fails on its capital alone, as names are matched by case.
    for (const char *bad : { R"({"avatarColor":"teal"})", R"({"avatarColor":"Tangerine"})",
             R"({"showcase":[1]})", R"({"showcase":"star"})", R"({"avatarSticker":3})",
             R"({"bio":false})", R"({"avatarFrame":"Gold"})", R"({"banner":"plaid"})",
             R"({"title":["solver"]})", R"({"avatarImageVersion":2})", "[]" })
        EXPECT_THROW(decode(bad), DecodeError) << bad;
}

TEST(ProfileLook, EqualityIsFieldByField)
{
    ProfileLook a, b;
    a.showcase = { QStringLiteral("star"), QStringLiteral("grid") };
    b.showcase = { QStringLiteral("grid"), QStringLiteral("star") };
    EXPECT_NE(a, b);
    ProfileLook empty;
    // A null QString put in the optional is still a present title, so it differs from no title.
    empty.title = QString();
    EXPECT_NE(empty, ProfileLook::defaultLook());
}

TEST_P(CleanBio, CleansAsTheRuleSays)
{
    const auto cleaned = ProfileLook::cleanBio(QString::fromUtf8(GetParam().bio));
    // A null pointer must be told apart here: fromUtf8 would turn it into a present, empty string,
    // which is not the same as an absent bio.
    if (GetParam().expected)
        EXPECT_EQ(cleaned, QString::fromUtf8(GetParam().expected));
    else
        EXPECT_EQ(cleaned, std::nullopt);
}

// Each break or tab becomes one space and runs are not merged, so CR LF gives two. Trimming comes
// before the cut and is not repeated: 79 digits, a space and a 9 make 81 characters, and the 80
// kept end in that space. Length is counted in characters as seen, not in code units: 20 flags and
// 70 digits are 90, so the flags and 60 digits stay.
INSTANTIATE_TEST_SUITE_P(Bios, CleanBio,
    ::testing::Values(BioCase { "breaksAndTabsBecomeSpaces", "a\n\nb\tc", "a  b c" },
        BioCase { "crlfIsTwoSpaces", "one\r\ntwo", "one  two" },
        BioCase { "otherBreaks", "a\v\f\u0085\u2028\u2029b", "a     b" },
        BioCase { "onlyWhiteSpace", " \t\n\r\u00a0\u3000 ", nullptr },
        BioCase { "empty", "", nullptr }, BioCase { "trimmed", "  hello there  ", "hello there" },
        BioCase { "eightyOneKeepsEighty",
            "123456789012345678901234567890123456789012345678901234567890123456789012345678901",
            "12345678901234567890123456789012345678901234567890123456789012345678901234567890" },
        BioCase { "cutEndsInASpace",
            "1234567890123456789012345678901234567890123456789012345678901234567890123456789 9",
            "1234567890123456789012345678901234567890123456789012345678901234567890123456789 " },
        // 79 letters and a family (man, ZWJ, woman, ZWJ, girl) is 80 characters: kept whole.
        BioCase { "emojiSequenceCountsOnce",
            "1234567890123456789012345678901234567890123456789012345678901234567890123456789"
            "\U0001F468\u200D\U0001F469\u200D\U0001F467",
            "1234567890123456789012345678901234567890123456789012345678901234567890123456789"
            "\U0001F468\u200D\U0001F469\u200D\U0001F467" },
        BioCase { "flagsCountOnceEach",
            "\U0001F1EB\U0001F1F7\U0001F1EB\U0001F1F7\U0001F1EB\U0001F1F7\U0001F1EB\U0001F1F7"
            "\U0001F1EB\U0001F1F7\U0001F1EB\U0001F1F7\U0001F1EB\U0001F1F7\U0001F1EB\U0001F1F7"
            "\U0001F1EB\U0001F1F7\U0001F1EB\U0001F1F7"
            "\U0001F1EB\U0001F1F7\U0001F1EB\U0001F1F7\U0001F1EB\U0001F1F7\U0001F1EB\U0001F1F7"
            "\U0001F1EB\U0001F1F7\U0001F1EB\U0001F1F7\U0001F1EB\U0001F1F7\U0001F1EB\U0001F1F7"
            "\U0001F1EB\U0001F1F7\U0001F1EB\U0001F1F7"
            "1234567890123456789012345678901234567890123456789012345678901234567890",
            "\U0001F1EB\U0001F1F7\U0001F1EB\U0001F1F7\U0001F1EB\U0001F1F7\U0001F1EB\U0001F1F7"
            "\U0001F1EB\U0001F1F7\U0001F1EB\U0001F1F7\U0001F1EB\U0001F1F7\U0001F1EB\U0001F1F7"
            "\U0001F1EB\U0001F1F7\U0001F1EB\U0001F1F7"
            "\U0001F1EB\U0001F1F7\U0001F1EB\U0001F1F7\U0001F1EB\U0001F1F7\U0001F1EB\U0001F1F7"
            "\U0001F1EB\U0001F1F7\U0001F1EB\U0001F1F7\U0001F1EB\U0001F1F7\U0001F1EB\U0001F1F7"
            "\U0001F1EB\U0001F1F7\U0001F1EB\U0001F1F7"
            "123456789012345678901234567890123456789012345678901234567890" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ProfileLook, AbsentBioStaysAbsent)
{
    EXPECT_EQ(ProfileLook::cleanBio(std::nullopt), std::nullopt);
}
