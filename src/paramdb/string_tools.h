// Small string helpers. Patterns are matched by hand with them, because std::regex needs quadratic time on a long
// word and a stack frame for each of its characters.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace pvault {

inline constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

inline void skipWhiteSpace(std::string_view& text) {
    text.remove_prefix(std::min(text.find_first_not_of(kWhiteSpace), text.size()));
}

// Consumes white space and the word after it. Empty when no word is left.
inline std::string_view takeWord(std::string_view& text) {
    skipWhiteSpace(text);
    const std::string_view word = text.substr(0, text.find_first_of(kWhiteSpace));
    text.remove_prefix(word.size());
    return word;
}

// Consumes white space and, if it comes next, `token`.
inline bool takeToken(std::string_view& text, std::string_view token) {
    skipWhiteSpace(text);
    if (!text.starts_with(token)) return false;
    text.remove_prefix(token.size());
    return true;
}

// Always one piece more than there are separators.
inline std::vector<std::string> splitAt(char separator, std::string_view text) {
    std::vector<std::string> pieces;
    for (size_t end = 0; (end = text.find(separator)) != std::string_view::npos; text.remove_prefix(end + 1)) {
        pieces.emplace_back(text.substr(0, end));
    }
    pieces.emplace_back(text);
    return pieces;
}

inline std::string joinWith(std::string_view separator, const std::vector<std::string>& pieces) {
    std::string text;
    for (const std::string& piece : pieces) {
        if (&piece != &pieces.front()) text += separator;
        text += piece;
    }
    return text;
}

// Unlike std::isalnum, the same in every locale.
inline bool isLetterOrDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace pvault
