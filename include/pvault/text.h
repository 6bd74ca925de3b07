// Text shaping, number conversion and the name hash.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pvault {

// Reads a leading decimal number, held to the int range. Anything else gives 0.
void stringToInt(const std::string& text, int& out);
void intToString(int value, std::string& out);

// Four blanks per level.
std::string indent(int n);

// What follows the last blank and the last colon: "unsigned int" gives "int", "a::b" gives "b".
std::string lastNameComponent(std::string_view text);

// The last component of the demangled name, or `mangled` itself when it cannot be demangled.
std::string shortTypeName(const char* mangled);

// trimInPlace keeps vertical tabs and form feeds; trimmed removes them too.
void trimInPlace(std::string& text);
std::string trimmed(std::string_view text);

bool isAscii(std::string_view text);

// seed = FNV-1(text) XOR (seed rotated left by one bit), so the order of the texts matters.
void hashCombine(std::string_view text, std::uint64_t& seed);

// A final newline starts no further line; joinLines ends every line with one.
std::vector<std::string> splitLines(std::string_view text);
std::string joinLines(const std::vector<std::string>& lines);

// Cuts `text` so that head + body + tail == text, head ends with `begin` and tail starts with `end`.
// The outputs stay as they are when a marker is missing or the two overlap.
void splitByMarkers(std::string_view begin, std::string_view end, std::string_view text, std::string& head,
                    std::string& body, std::string& tail);

// Fills a short target up with the rest of `source`. An empty target stays empty.
void extendFrom(std::string_view source, std::string& target);

// A comment of two lines, with the current year, for the top of a generated file.
std::string generatedHeader();

}  // namespace pvault
