// Typed access to the unaligned byte payloads that the host passes in and gets back.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <type_traits>

namespace qxdsp {

namespace detail {

// Converts between a value's bytes in memory and its bytes in a payload; the step is its own inverse.
template <std::endian Order, size_t Size>
constexpr std::array<uint8_t, Size> InByteOrder(std::array<uint8_t, Size> bytes) {
    if constexpr (Order != std::endian::native) std::reverse(bytes.begin(), bytes.end());
    return bytes;
}

}  // namespace detail

// Reads a payload, and never past its end. A payload that turns out too short, or to hold a value that
// cannot be served, is refused: further reads give 0 and it counts as not consumed at all.
class ByteCursor {
public:
    ByteCursor(const uint8_t* data, int64_t size) : Data(data), Size(data && size > 0 ? size : 0) {}

    // Reads one value for each parameter of `handler`, in order, and calls it unless the payload was
    // refused. Nothing can be stored before everything is read, so a payload counts whole or not at all:
    //
    //     payload.Take([&](float frequency, float q, bool enable) { ... });
    template <class Handler>
    void Take(const Handler& handler) {
        TakeArguments(handler, &Handler::operator());
    }

    // T is a number, a bool (one byte), or a type with a `static T Read(ByteCursor&)`.
    template <class T, std::endian Order = std::endian::little>
    T Read() {
        if constexpr (std::is_same_v<T, bool>) {
            return Read<uint8_t>() != 0;
        } else if constexpr (std::is_arithmetic_v<T>) {
            RefuseUnless(Remaining() >= sizeof(T));
            if (IsRefused) return T{};
            std::array<uint8_t, sizeof(T)> bytes;
            std::memcpy(bytes.data(), Data + Position, sizeof(T));
            Position += sizeof(T);
            return std::bit_cast<T>(detail::InByteOrder<Order>(bytes));
        } else {
            return T::Read(*this);
        }
    }

    void RefuseUnless(bool acceptable) { IsRefused = IsRefused || !acceptable; }
    bool Exists() const { return Data != nullptr; }
    bool Refused() const { return IsRefused; }
    size_t Remaining() const { return Size - Position; }
    uint32_t Consumed() const { return IsRefused ? 0 : static_cast<uint32_t>(Position); }

private:
    template <class Handler, class... Args>
    void TakeArguments(const Handler& handler, void (Handler::*)(Args...) const) {
        // Braces evaluate from left to right.
        const std::tuple<std::decay_t<Args>...> values{Read<std::decay_t<Args>>()...};
        if (!IsRefused) std::apply(handler, values);
    }

    const uint8_t* Data;
    size_t Size;
    size_t Position = 0;
    bool IsRefused = false;
};

// A payload field of type T that selects one of Count things; any other value refuses the payload.
template <size_t Count, class T = uint8_t>
struct IndexField {
    static IndexField Read(ByteCursor& cursor) {
        const auto index = static_cast<size_t>(cursor.Read<T>());
        cursor.RefuseUnless(index < Count);
        return {index};
    }
    operator size_t() const { return Value; }

    size_t Value;
};

// Writes an answer. The host gives no size: it knows from the request how much room the answer takes.
// Without a buffer nothing is written.
class ReplyCursor {
public:
    explicit ReplyCursor(uint8_t* data) : Data(data) {}

    template <class T, std::endian Order = std::endian::little>
    requires std::is_arithmetic_v<T>
    void Write(T value) {
        const auto bytes = detail::InByteOrder<Order>(std::bit_cast<std::array<uint8_t, sizeof(T)>>(value));
        WriteBytes(bytes.data(), sizeof(T));
    }

    // A negative count copies nothing and moves the cursor back.
    void WriteBytes(const void* source, ptrdiff_t count) {
        if (!Data) return;
        if (count > 0) std::memcpy(Data + Position, source, count);
        Position += count;
    }

    uint32_t Written() const { return static_cast<uint32_t>(Position); }

private:
    uint8_t* Data;
    ptrdiff_t Position = 0;
};

// The payload types by name. "BE" is big-endian; all others are little-endian.
inline uint32_t ByteCursor_ReadU8(ByteCursor& in) { return in.Read<uint8_t>(); }
inline uint16_t ByteCursor_ReadU16(ByteCursor& in) { return in.Read<uint16_t>(); }
inline uint32_t ByteCursor_ReadU32(ByteCursor& in) { return in.Read<uint32_t>(); }
inline uint64_t ByteCursor_ReadU64(ByteCursor& in) { return in.Read<uint64_t>(); }
inline float ByteCursor_ReadF32(ByteCursor& in) { return in.Read<float>(); }
inline double ByteCursor_ReadF64(ByteCursor& in) { return in.Read<double>(); }
inline float ByteCursor_ReadF32BE(ByteCursor& in) { return in.Read<float, std::endian::big>(); }
inline double ByteCursor_ReadF64BE(ByteCursor& in) { return in.Read<double, std::endian::big>(); }

inline void ByteCursor_WriteU8(uint8_t value, ReplyCursor& out) { out.Write(value); }
inline void ByteCursor_WriteU32(uint32_t value, ReplyCursor& out) { out.Write(value); }
inline void ByteCursor_WriteU64(uint64_t value, ReplyCursor& out) { out.Write(value); }
inline void ByteCursor_WriteF32(float value, ReplyCursor& out) { out.Write(value); }
inline void ByteCursor_WriteF64(double value, ReplyCursor& out) { out.Write(value); }
inline void ByteCursor_WriteF32BE(float value, ReplyCursor& out) {
    out.Write<float, std::endian::big>(value);
}
inline void ByteCursor_WriteF64BE(double value, ReplyCursor& out) {
    out.Write<double, std::endian::big>(value);
}
inline void ByteCursor_WriteBytes(const uint8_t* source, ReplyCursor& out, int32_t count) {
    out.WriteBytes(source, count);
}

}  // namespace qxdsp
