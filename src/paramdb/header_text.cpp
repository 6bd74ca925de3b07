#include "pvault/header_text.h"

#include <algorithm>
#include <optional>

#include "pvault/text.h"
#include "string_tools.h"

namespace pvault {
namespace {

struct Entry {
    std::string_view name;
    std::string value;
};

// Consumes ", // name", with any white space between the three, and returns the name. Empty when that is not next.
std::string_view takeNameComment(std::string_view& text) {
    return takeToken(text, ",") && takeToken(text, "//") ? takeWord(text) : std::string_view();
}

// Consumes up to the end of the next match of "(\S+)\s*,\s*//\s*(\S+)".
std::optional<Entry> takeValueEntry(std::string_view& text) {
    for (skipWhiteSpace(text); !text.empty(); skipWhiteSpace(text)) {
        const std::string_view fromWord = text;
        // The value is greedy: it is the longest start of the word that a name comment follows.
        for (size_t length = takeWord(text).size(); length > 0; --length) {
            std::string_view rest = fromWord.substr(length);
            const std::string_view name = takeNameComment(rest);
            if (name.empty()) continue;
            text = rest;
            return Entry{name, std::string(fromWord.substr(0, length))};
        }
    }
    return std::nullopt;
}

std::optional<Entry> parseBraceListLine(std::string_view line) {
    const std::string_view list = takeWord(line);
    const std::string_view slashes = takeWord(line);
    const std::string_view name = takeWord(line);
    const bool isList = list.size() > 3 && list.starts_with('{') && list.ends_with("},");
    if (!isList || slashes != "//" || name.empty()) return std::nullopt;

    std::string value(list.substr(1, list.size() - 3));
    std::ranges::replace(value, ',', ' ');
    return Entry{name, std::move(value)};
}

}  // namespace

// NOLINTNEXTLINE(performance-unnecessary-value-param): the signature is public.
StrMap parseHeaderText(int kind, std::string text, std::uint64_t& seed) {
    StrMap values;
    const auto add = [&](const Entry& entry) {
        hashCombine(entry.name, seed);
        values[std::string(entry.name)] = entry.value;
    };

    if (kind == kValueLines || kind == kAltValueLines) {
        std::string_view rest = text;
        while (const auto entry = takeValueEntry(rest)) add(*entry);
    } else if (kind == kBraceListLines) {
        for (const std::string& line : splitLines(text)) {
            if (const auto entry = parseBraceListLine(line)) add(*entry);
        }
    }
    return values;
}

}  // namespace pvault
