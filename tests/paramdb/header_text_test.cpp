#include "pvault/header_text.h"

#include <random>
#include <regex>

#include "fixtures.h"
#include "pvault/accessors.h"
#include "pvault/text.h"

namespace pvault {
namespace {

constexpr std::uint64_t kSeed = 77;

void expectParse(int kind, const std::string& text, const StrMap& values, const Strings& hashedNames) {
    std::uint64_t expectedSeed = kSeed;
    for (const std::string& name : hashedNames) hashCombine(name, expectedSeed);
    std::uint64_t seed = kSeed;
    EXPECT_EQ(parseHeaderText(kind, text, seed), values) << text.substr(0, 100);
    EXPECT_EQ(seed, expectedSeed) << text.substr(0, 100);
}

TEST(HeaderText, ReadsValueLines) {
    for (const int kind : {0, 5}) {
        expectParse(kind, "12 , // gain\n-1.5f,//bias in dB\n34, // gain\n", {{"gain", "34"}, {"bias", "-1.5f"}},
                    {"gain", "bias", "gain"});
    }
}

TEST(HeaderText, ValueLinesAreTheMatchesOfTheirPattern) {
    const std::regex pattern(R"((\S+)\s*,\s*//\s*(\S+))");
    const Strings pieces = {"a", "1", ",", ",", "/", "//", ",//", " ", "\n", "\v"};
    std::mt19937 random(1);
    for (int round = 0; round < 2000 && !HasFailure(); ++round) {
        std::string text;
        for (int i = 0; i < round % 24; ++i) text += pieces[random() % pieces.size()];
        StrMap values;
        Strings names;
        for (std::sregex_iterator match(text.begin(), text.end(), pattern), end; match != end; ++match) {
            values[match->str(2)] = match->str(1);
            names.push_back(match->str(2));
        }
        expectParse(kValueLines, text, values, names);
    }
}

TEST(HeaderText, CopesWithMegabyteRuns) {
    const std::string commas(1 << 20, ',');
    const std::string blanks(1 << 20, ' ');
    expectParse(kValueLines, commas + blanks + "," + blanks + "/", {}, {});
    expectParse(kValueLines, commas + ",//name", {{"name", commas}}, {"name"});
    expectParse(kBraceListLines, "{" + commas + "}, // name", {{"name", blanks}}, {"name"});
}

TEST(HeaderText, ReadsBraceListsWithoutBlanks) {
    expectParse(1, "{9}, // curve\n  {4},\t// knee more\r\n{1,2,3}, // curve", {{"curve", "1 2 3"}, {"knee", "4"}},
                {"curve", "knee", "curve"});
    for (const char* text : {"{1, 2}, // a", "{}, // a", "{12} // a", "12}, // a", "{1}, //a b", "{1}, //\na"}) {
        expectParse(1, text, {}, {});
    }
}

TEST(HeaderText, OtherKindsAreNotParsed) {
    for (const int kind : {2, 3, -1}) expectParse(kind, "{1}, // a\n", {}, {});
}

TEST(HeaderText, TagsTheFourSections) {
    Rows sections;
    for (const SectionTag& s : makeSectionSpec("A_B_Param", "Y")) {
        sections.push_back({s.name, s.tag, s.begin, s.end, std::to_string(s.kind)});
    }
    const Rows expected = {
        {"A_B_ParamName", "A_B_Param_A_B_ParamName", "/* A_B_Param_A_B_ParamName+++\n",
         "\nA_B_Param_A_B_ParamName--- */\n", "1"},
        {"A_all_ParamID", "A_B_Param_A_all_ParamID", "/* A_B_Param_A_all_ParamID+++\n",
         "\nA_B_Param_A_all_ParamID--- */\n", "1"},
        {"YComment", "A_B_Param_YComment", "/* A_B_Param_YComment+++\n", "\nA_B_Param_YComment--- */\n", "2"},
        {"Y", "A_B_Param_Y", "{ // A_B_Param_Y+++\n", "}, // A_B_Param_Y---\n", "0"},
    };
    EXPECT_EQ(sections, expected);
    EXPECT_EQ(makeSectionSpec("A_B", "Y")[1].name, "_all_ParamID");
}

TEST(HeaderText, MakesAndSplitsParameterNames) {
    std::string name;
    makeParamName("Ltm", "Gain", name);
    EXPECT_EQ(name, "Ltm_Gain_Param");

    std::string first;
    std::string second;
    splitParamName(name, first, second);
    splitParamName("Other_Param", first, second);
    splitParamName("Other", first, second);
    EXPECT_EQ(first, "Ltm");
    EXPECT_EQ(second, "Gain");
}

TEST(HeaderText, ChoosesColumnTypes) {
    EXPECT_EQ(sqlTypeFor(1, "float", 1), "REAL");
    EXPECT_EQ(sqlTypeFor(5, "double", 1), "REAL");
    EXPECT_EQ(sqlTypeFor(0, "int", 1), "INTEGER");
    EXPECT_EQ(sqlTypeFor(5, "char", 0), "TEXT");
    EXPECT_EQ(sqlTypeFor(0, "float", 2), "TEXT");
    EXPECT_EQ(sqlTypeFor(2, "int", 1), "");
}

TEST(Accessors, MoveValuesThroughAnOptionalConverter) {
    std::string gain;
    const AccessorMap accessors = {
        {"gain", {[&](const std::string& in) { gain = in; }, [&](std::string& out) { out += gain; }}}};
    const Converter bracket = [](const std::string& in, std::string& out) { out += "[" + in + "]"; };

    StrMap values = {{"gain", "1"}, {"unbound", "2"}};
    applyValues(values, accessors, {});
    EXPECT_EQ(gain, "1");
    applyValues(values, accessors, bracket);
    EXPECT_EQ(gain, "[1]");

    collectValues(accessors, values, {});
    EXPECT_EQ(values, (StrMap{{"gain", "[1]"}}));
    collectValues(accessors, values, bracket);
    EXPECT_EQ(values, (StrMap{{"gain", "[[1]]"}}));

    EXPECT_THROW(applyValues(values, {{"gain", {}}}, {}), std::bad_function_call);
}

}  // namespace
}  // namespace pvault
