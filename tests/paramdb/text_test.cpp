#include "pvault/text.h"

#include <climits>
#include <ctime>
#include <typeinfo>

#include "fixtures.h"

namespace pvault {
namespace {

TEST(Text, ConvertsBetweenIntsAndDecimalText) {
    const std::pair<const char*, int> cases[] = {
        {" 42abc", 42},
        {"\n+7", 7},
        {"-5", -5},
        {"010", 10},
        {"0x10", 0},
        {"", 0},
        {"- 1", 0},
        {"2147483648", INT_MAX},
        {"-99999999999999999999999", INT_MIN},
    };
    for (const auto& [text, expected] : cases) {
        int value = -1;
        stringToInt(text, value);
        EXPECT_EQ(value, expected) << text;
    }
    std::string text = "old";
    intToString(-5, text);
    EXPECT_EQ(text, "-5");
}

TEST(Text, ShortensTypeNames) {
    EXPECT_EQ(lastNameComponent("const a::b"), "b");
    EXPECT_EQ(lastNameComponent("a::b c"), "c");
    EXPECT_EQ(lastNameComponent("plain"), "plain");
    EXPECT_EQ(shortTypeName(typeid(unsigned int).name()), "int");
    EXPECT_EQ(shortTypeName(typeid(ColumnDef).name()), "ColumnDef");
    EXPECT_EQ(shortTypeName("?not a::name"), "?not a::name");
}

TEST(Text, OnlyTrimmedRemovesVerticalTabsAndFormFeeds) {
    std::string text = " \t\va b\f\r\n";
    EXPECT_EQ(trimmed(text), "a b");
    trimInPlace(text);
    EXPECT_EQ(text, "\va b\f");
    EXPECT_EQ(trimmed(" \n"), "");
}

TEST(Text, IndentsAndRecognisesAscii) {
    EXPECT_EQ(indent(2), "        ");
    EXPECT_EQ(indent(-1), "");
    EXPECT_TRUE(isAscii(""));
    EXPECT_TRUE(isAscii("a\x7f"));
    EXPECT_FALSE(isAscii("a\x80"));
}

TEST(Text, HashIsFnv1OverARotatedSeed) {
    const auto hash = [](std::string_view text, std::uint64_t seed) {
        hashCombine(text, seed);
        return seed;
    };
    EXPECT_EQ(hash("foobar", 0), 0x340d8765a4dda9c2u);  // a published FNV-1 vector
    EXPECT_EQ(hash("\xff", 0), hash(std::string(1, '\0'), 0) ^ 0xff);
    EXPECT_EQ(hash("", 0x8000000000000001), 0xcbf29ce484222325 ^ 3);
    EXPECT_NE(hash("a", hash("b", 0)), hash("b", hash("a", 0)));
}

TEST(Text, SplitsAndJoinsLines) {
    EXPECT_EQ(splitLines(""), Strings{});
    EXPECT_EQ(splitLines("a\r\n\nb"), (Strings{"a\r", "", "b"}));
    EXPECT_EQ(splitLines("a\n\n"), (Strings{"a", ""}));
    EXPECT_EQ(joinLines({"a", ""}), "a\n\n");
    EXPECT_EQ(joinLines({}), "");
}

TEST(Text, SplitsByMarkersOrChangesNothing) {
    const auto split = [](const char* begin, const char* end, const char* text) {
        Strings parts(3, "old");
        splitByMarkers(begin, end, text, parts[0], parts[1], parts[2]);
        return parts;
    };
    EXPECT_EQ(split("<<", ">>", ">>a<<b>>c>>"), (Strings{">>a<<", "b", ">>c>>"}));
    EXPECT_EQ(split("|", "|", "a||b"), (Strings{"a|", "", "|b"}));

    const Strings unchanged(3, "old");
    EXPECT_EQ(split("ab", "bc", "abc bc"), unchanged);  // the first end marker overlaps the begin marker
    EXPECT_EQ(split("<", ">", "a<b"), unchanged);
    EXPECT_EQ(split("<", ">", "a>b"), unchanged);
    EXPECT_EQ(split("", ">", "a>b"), unchanged);
    EXPECT_EQ(split("<", "", "a<b"), unchanged);
}

TEST(Text, ExtendsOnlyAShortNonEmptyTarget) {
    for (auto [target, expected] : StrMap{{"XY", "XYcd"}, {"", ""}, {"VWXYZ", "VWXYZ"}}) {
        std::string text = target;
        extendFrom("abcd", text);
        EXPECT_EQ(text, expected);
    }
}

TEST(Text, GeneratedHeaderIsTwoCommentLinesWithTheYear) {
    const std::time_t now = std::time(nullptr);
    const std::string header = generatedHeader();
    EXPECT_NE(header.find(std::to_string(std::localtime(&now)->tm_year + 1900)), std::string::npos);
    EXPECT_TRUE(header.ends_with('\n'));
    const Strings lines = splitLines(header);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].starts_with("//") && lines[1].starts_with("//"));
}

}  // namespace
}  // namespace pvault
