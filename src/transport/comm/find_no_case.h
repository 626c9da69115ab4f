// Substring search that ignores the case of ASCII letters.
#pragma once

#include <algorithm>
#include <string_view>

namespace qxdsp {

// The first occurrence of `pattern` in `text`, or null. An empty pattern occurs at the start.
constexpr const char* FindNoCase(std::string_view text, std::string_view pattern) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
    const auto match = std::search(text.begin(), text.end(), pattern.begin(), pattern.end(),
                                   [&](char a, char b) { return lower(a) == lower(b); });
    if (match == text.end() && !pattern.empty()) return nullptr;
    return text.data() + (match - text.begin());
}

}  // namespace qxdsp
