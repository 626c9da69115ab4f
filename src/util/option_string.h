// Looks values up in an option string such as "oepid:{...} presetver:1048584".
#pragma once

#include <string>
#include <string_view>

namespace qxdsp {

// The text between the first occurrence of `key`, which includes its colon, and the next blank.
// Empty when the key is absent. The key need not begin a word.
std::string GetOptionValueA(std::string_view options, std::string_view key);
std::wstring GetOptionValueW(std::wstring_view options, std::wstring_view key);

}  // namespace qxdsp
