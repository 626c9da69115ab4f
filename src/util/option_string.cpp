#include "util/option_string.h"

#include <algorithm>

namespace qxdsp {
namespace {

template <class Char>
std::basic_string<Char> GetOptionValue(std::basic_string_view<Char> options,
                                       std::basic_string_view<Char> key) {
    const size_t position = options.find(key);
    if (position == options.npos) return {};
    const auto rest = options.substr(position + key.size());
    return {rest.begin(), std::find_if(rest.begin(), rest.end(), [](Char c) { return c == ' ' || c == 0; })};
}

}  // namespace

std::string GetOptionValueA(std::string_view options, std::string_view key) {
    return GetOptionValue(options, key);
}

std::wstring GetOptionValueW(std::wstring_view options, std::wstring_view key) {
    return GetOptionValue(options, key);
}

}  // namespace qxdsp
