// GUIDs and their braced text, "{D46F9D72-81A4-47FD-B301-8E39D17C0981}".
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace qxdsp::platform {

// Laid out like the system's GUID; std::bit_cast converts between the two. Guid{} is the null GUID.
struct Guid {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];

    bool operator==(const Guid&) const = default;
};
static_assert(sizeof(Guid) == 16);

inline constexpr size_t kGuidTextLength = 38;

// Accepts the braced text, in either case, and nothing else.
std::optional<Guid> ParseGuid(std::wstring_view text);

// The braced, upper-case text of a GUID; empty when there was no memory for it.
class CCoTaskMemString {
public:
    explicit CCoTaskMemString(const Guid& guid);
    ~CCoTaskMemString();
    CCoTaskMemString(const CCoTaskMemString&) = delete;
    CCoTaskMemString& operator=(const CCoTaskMemString&) = delete;

    const wchar_t* Get() const { return Text ? Text : L""; }

private:
    wchar_t* Text = nullptr;
};

}  // namespace qxdsp::platform
