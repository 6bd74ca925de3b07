#include "pvault/text.h"

#include <cxxabi.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "string_tools.h"

namespace pvault {
namespace {

std::string_view trim(std::string_view text, std::string_view characters) {
    const size_t first = text.find_first_not_of(characters);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(characters) - first + 1);
}

int currentYear() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    return localtime_r(&now, &local) ? local.tm_year + 1900 : 0;
}

}  // namespace

void stringToInt(const std::string& text, int& out) {
    out = static_cast<int>(std::clamp<long long>(std::strtoll(text.c_str(), nullptr, 10), INT_MIN, INT_MAX));
}

void intToString(int value, std::string& out) {
    out = std::to_string(value);
}

std::string indent(int n) {
    return n > 0 ? std::string(size_t{4} * n, ' ') : std::string();
}

std::string lastNameComponent(std::string_view text) {
    const size_t separator = text.find_last_of(" :");
    return std::string(separator == std::string_view::npos ? text : text.substr(separator + 1));
}

std::string shortTypeName(const char* mangled) {
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                           &std::free);
    return status == 0 ? lastNameComponent(name.get()) : mangled;
}

void trimInPlace(std::string& text) {
    text = std::string(trim(text, "\t\r\n "));
}

std::string trimmed(std::string_view text) {
    return std::string(trim(text, kWhiteSpace));
}

bool isAscii(std::string_view text) {
    return std::ranges::all_of(text, [](unsigned char byte) { return byte < 0x80; });
}

void hashCombine(std::string_view text, std::uint64_t& seed) {
    constexpr std::uint64_t kFnvOffsetBasis = 0xcbf29ce484222325;
    constexpr std::uint64_t kFnvPrime = 0x100000001b3;
    std::uint64_t hash = kFnvOffsetBasis;
    for (const unsigned char byte : text) hash = (hash * kFnvPrime) ^ byte;
    seed = hash ^ std::rotl(seed, 1);
}

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines = splitAt('\n', text);
    if (lines.back().empty()) lines.pop_back();
    return lines;
}

std::string joinLines(const std::vector<std::string>& lines) {
    return lines.empty() ? std::string() : joinWith("\n", lines) + '\n';
}

void splitByMarkers(std::string_view begin, std::string_view end, std::string_view text, std::string& head,
                    std::string& body, std::string& tail) {
    if (begin.empty() || end.empty()) return;
    const size_t beginAt = text.find(begin);
    if (beginAt == std::string_view::npos) return;
    const size_t bodyAt = beginAt + begin.size();
    const size_t endAt = text.find(end, beginAt + 1);
    if (endAt == std::string_view::npos || endAt < bodyAt) return;

    const std::string whole(text);  // `text` may be one of the outputs, as when cutting a tail further
    head = whole.substr(0, bodyAt);
    body = whole.substr(bodyAt, endAt - bodyAt);
    tail = whole.substr(endAt);
}

void extendFrom(std::string_view source, std::string& target) {
    if (!target.empty() && target.size() < source.size()) target += source.substr(target.size());
}

std::string generatedHeader() {
    return "// Generated from the parameter database in " + std::to_string(currentYear()) +
           ".\n// Changes made here are lost when it is generated again.\n";
}

}  // namespace pvault
