// Parameters in generated header text: their names, their tagged sections and the values in them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "pvault/types.h"

namespace pvault {

// Section kinds.
inline constexpr int kValueLines = 0;      // 12, // gain
inline constexpr int kBraceListLines = 1;  // {1,2,3}, // curve
inline constexpr int kCommentSection = 2;  // not parsed
inline constexpr int kAltValueLines = 5;   // read like kValueLines

// The body of a section is the text between `begin` and `end`; splitByMarkers finds it.
struct SectionTag {
    std::string name;
    std::string tag;
    std::string begin;
    std::string end;
    int kind = kValueLines;
};

// The name, id, comment and value sections, in this order.
using SectionSpec = std::array<SectionTag, 4>;

SectionSpec makeSectionSpec(const std::string& structName, const std::string& paramName);

// Maps the names in a section body to their values; a repeated name takes its last value.
// Every name is hashed into `seed` in text order, so equal seeds mean equal layouts.
StrMap parseHeaderText(int kind, std::string text, std::uint64_t& seed);

// "Ltm_Gain_Param" to "Ltm" and "Gain", and back. A name with fewer than two underscores changes nothing.
void splitParamName(std::string_view name, std::string& first, std::string& second);
void makeParamName(const std::string& first, const std::string& second, std::string& name);

// The column type for a field of C type `typeName`: "TEXT" unless `numeric` is 1, and empty for a kind
// that holds no values.
std::string sqlTypeFor(int kind, std::string_view typeName, int numeric);

}  // namespace pvault
