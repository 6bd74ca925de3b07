// Feeds arbitrary text to the header-text parser as value lines and as brace lists.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>

#include "pvault/header_text.h"
#include "pvault/text.h"

namespace {

// Beyond this std::regex is too slow, and recurses too deeply, to serve as the reference.
constexpr size_t kMaxReferenceSize = 128;

void require(bool condition) {
    if (!condition) std::abort();
}

void checkValueLines(const std::string& text) {
    std::uint64_t seed = 0;
    const pvault::StrMap values = pvault::parseHeaderText(pvault::kValueLines, text, seed);
    if (text.size() > kMaxReferenceSize) return;

    static const std::regex pattern(R"((\S+)\s*,\s*//\s*(\S+))");
    pvault::StrMap expected;
    std::uint64_t expectedSeed = 0;
    for (std::sregex_iterator match(text.begin(), text.end(), pattern), end; match != end; ++match) {
        pvault::hashCombine(match->str(2), expectedSeed);
        expected[match->str(2)] = match->str(1);
    }
    require(values == expected && seed == expectedSeed);
}

void checkBraceLists(const std::string& text) {
    std::uint64_t seed = 0;
    for (const auto& [name, value] : pvault::parseHeaderText(pvault::kBraceListLines, text, seed)) {
        require(!name.empty() && text.find(name) != std::string::npos);
        require(!value.empty() && value.find(',') == std::string::npos);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string text(data, data + size);
    checkValueLines(text);
    checkBraceLists(text);
    return 0;
}
