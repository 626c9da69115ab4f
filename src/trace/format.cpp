#include "trace/format.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>

#include "util/utf8.h"

namespace qxdsp {
namespace {

constexpr int kDecimals = 6;

struct Placeholder {
    size_t Length;  // in the format, from the percent sign to the letter
    size_t Width;
    bool Hexadecimal;
    bool Is64Bit;
};

std::optional<Placeholder> ParsePlaceholder(std::wstring_view format) {
    if (!format.starts_with(L'%')) return std::nullopt;
    size_t at = 1;
    size_t width = 0;
    for (; at < format.size() && format[at] >= L'0' && format[at] <= L'9'; ++at) {
        width = width * 10 + static_cast<size_t>(format[at] - L'0');
    }
    const bool is64Bit = format.substr(at).starts_with(L"ll");
    if (is64Bit) at += 2;
    if (format.find_first_of(L"siXf", at) != at) return std::nullopt;
    return Placeholder{at + 1, width, format[at] == L'X', is64Bit};
}

// Shows each kind of argument.
struct ArgumentWriter {
    void operator()(std::wstring_view text) const { Out.Append(text); }
    void operator()(std::string_view text) const { Out.AppendUtf8(text); }

    void operator()(uint64_t bits) const {
        char digits[24];
        char* end = nullptr;
        if (Form.Hexadecimal) {
            end =
                std::to_chars(digits, std::end(digits), Form.Is64Bit ? bits : static_cast<uint32_t>(bits), 16)
                    .ptr;
            std::transform(digits, end, digits,
                           [](char c) { return c >= 'a' ? static_cast<char>(c - 'a' + 'A') : c; });
        } else {
            end = std::to_chars(digits, std::end(digits), static_cast<int32_t>(bits)).ptr;
        }
        const std::string_view number(digits, end);
        if (Form.Hexadecimal && Form.Width > number.size())
            Out.AppendRepeated(L'0', Form.Width - number.size());
        Out.AppendUtf8(number);
    }

    void operator()(double real) const {
        // The sign, the digits of the largest double, the point and the decimals.
        char digits[1 + (std::numeric_limits<double>::max_exponent10 + 1) + 1 + kDecimals];
        Out.AppendUtf8(
            {digits, std::to_chars(digits, std::end(digits), real, std::chars_format::fixed, kDecimals).ptr});
    }

    TextWriter& Out;
    Placeholder Form;
};

}  // namespace

void TextWriter::Append(std::wstring_view text) {
    const size_t copied = text.copy(Buffer.data() + Length, Buffer.size() - 1 - Length);
    Length += copied;
    Buffer[Length] = L'\0';
    Cut = Cut || copied < text.size();
}

void TextWriter::AppendUtf8(std::string_view text) {
    while (!text.empty() && !Cut) Append(TakeCodePoint(text).View());
}

void TextWriter::AppendRepeated(wchar_t character, size_t count) {
    for (size_t i = 0; i < count && !Cut; ++i) Append({&character, 1});
}

void TextWriter::FormatV(std::wstring_view format, std::span<const FormatArg> args) {
    while (!format.empty() && !args.empty()) {
        if (const auto placeholder = ParsePlaceholder(format)) {
            std::visit(ArgumentWriter{*this, *placeholder}, args.front().Value);
            args = args.subspan(1);
            format.remove_prefix(placeholder->Length);
        } else {
            Append(format.substr(0, 1));
            format.remove_prefix(1);
        }
    }
    Append(format);
}

void TextWriter::MarkIfCut(std::wstring_view mark) {
    if (!Cut) return;
    Length -= std::min(Length, mark.size());
    Append(mark);
}

}  // namespace qxdsp
