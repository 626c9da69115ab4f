// Shows a registry value as text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace qxdsp {

// By the registry's own numbers.
enum class RegValueType : uint32_t { Text = 1, Binary = 3, Dword = 4, TextList = 7, Qword = 11 };

// At most 1023 characters; the rest is dropped. Nothing is read beyond `data`.
std::wstring DBG_TRACE_FormatRegValue(RegValueType type, std::span<const std::byte> data);

}  // namespace qxdsp
