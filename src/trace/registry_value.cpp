#include "trace/registry_value.h"

#include <algorithm>

#include "trace/format.h"

namespace qxdsp {
namespace {

constexpr size_t kTextSize = 1024;

// Bytes that are missing count as 0, which also terminates a text.
template <class T>
T Take(std::span<const std::byte>& data) {
    T value{};
    const size_t size = std::min(sizeof value, data.size());
    std::copy_n(data.begin(), size, reinterpret_cast<std::byte*>(&value));
    data = data.subspan(size);
    return value;
}

// False when the text is empty, which is how a list of texts ends.
bool TakeText(std::span<const std::byte>& data, TextWriter& out) {
    bool any = false;
    while (const auto character = Take<wchar_t>(data)) {
        out.Append({&character, 1});
        any = true;
    }
    return any;
}

}  // namespace

std::wstring DBG_TRACE_FormatRegValue(RegValueType type, std::span<const std::byte> data) {
    wchar_t buffer[kTextSize];
    TextWriter out(buffer);
    switch (type) {
    case RegValueType::Text: TakeText(data, out); break;
    case RegValueType::TextList:
        while (TakeText(data, out)) continue;
        break;
    case RegValueType::Binary:
        out.Append(L"[ ");
        for (const std::byte byte : data) out.Format(L"0x%02X ", byte);
        out.Append(L"]\n");
        break;
    case RegValueType::Dword: out.Format(L"0x%04X\n", Take<uint32_t>(data)); break;
    case RegValueType::Qword: out.Format(L"0x%08llX\n", Take<uint64_t>(data)); break;
    default: out.Append(L"<unsupported data type>\n"); break;
    }
    return std::wstring(out.View());
}

}  // namespace qxdsp
