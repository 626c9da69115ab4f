// Formats wide text without the heap, and without the C runtimes, which disagree on what %s means.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>
#include <variant>

namespace qxdsp {

// One argument of a format: an integer, a floating-point number, wide text or UTF-8 text.
// It refers to a text and does not own it.
struct FormatArg {
    template <class T>
    requires std::is_integral_v<T> || std::is_enum_v<T> FormatArg(T integer)
        : Value(static_cast<uint64_t>(integer)) {}
    FormatArg(double real) : Value(real) {}
    FormatArg(std::wstring_view text) : Value(text) {}
    FormatArg(std::string_view text) : Value(text) {}
    FormatArg(const wchar_t* text) : Value(std::wstring_view(text ? text : L"")) {}
    FormatArg(const char* text) : Value(std::string_view(text ? text : "")) {}

    std::variant<uint64_t, double, std::wstring_view, std::string_view> Value;
};

// Builds a terminated text in the caller's buffer. What does not fit is dropped.
class TextWriter {
public:
    explicit TextWriter(std::span<wchar_t> buffer) : Buffer(buffer) { Buffer[0] = L'\0'; }

    void Append(std::wstring_view text);
    void AppendUtf8(std::string_view text);
    void AppendRepeated(wchar_t character, size_t count);

    // %s    text                %i    signed 32-bit decimal      %f    six decimals
    // %X    32-bit hexadecimal  %llX  64-bit hexadecimal         %08X  padded with zeros to eight digits
    //
    // An argument is always shown as what it is, so a wrong letter cannot misread it. A placeholder for which
    // no argument is left stays as it is; a format without arguments is therefore taken verbatim.
    void FormatV(std::wstring_view format, std::span<const FormatArg> args);

    template <class... Args>
    void Format(std::wstring_view format, const Args&... args) {
        FormatV(format, std::array<FormatArg, sizeof...(Args)>{FormatArg(args)...});
    }

    // When something was dropped, overwrites the end of the text with `mark`.
    void MarkIfCut(std::wstring_view mark);

    std::wstring_view View() const { return {Buffer.data(), Length}; }

private:
    std::span<wchar_t> Buffer;
    size_t Length = 0;
    bool Cut = false;
};

}  // namespace qxdsp
