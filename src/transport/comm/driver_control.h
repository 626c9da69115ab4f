// Kernel-streaming property requests to the audio driver, without the system's headers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "platform/guid.h"

namespace qxdsp {

// Negative for a failure.
using HResult = int32_t;

enum KsFlags : uint32_t { KsFlag_Get = 1, KsFlag_Set = 2, KsFlag_Topology = 0x10000000 };

// The start of every request record. Like all the records, it is little-endian.
struct KsPropertyHeader {
    platform::Guid Set;
    uint32_t Id;
    uint32_t Flags;
};
static_assert(sizeof(KsPropertyHeader) == 24 && offsetof(KsPropertyHeader, Id) == 16 &&
              offsetof(KsPropertyHeader, Flags) == 20);

struct KsReply {
    bool Failed() const { return Result < 0; }

    HResult Result;
    uint32_t BytesReturned;
};

// A record as the driver sees it. It must have no padding, whose bytes would be anybody's guess.
template <class Record>
requires std::has_unique_object_representations_v<Record>
auto BytesOf(Record& record) { return std::as_writable_bytes(std::span(&record, 1)); }

// The control of the driver's wave filter.
class IDriverControl {
public:
    virtual ~IDriverControl() = default;

    // A get request fills `data` and a set request sends it.
    template <class Request>
    KsReply Send(const Request& request, std::span<std::byte> data) {
        // The system expects a request at an 8-byte boundary, whatever its length.
        alignas(uint64_t) Request aligned = request;
        return KsProperty(BytesOf(aligned), data);
    }

    // Of the system's own object, by which a log reader tells the controls apart.
    virtual const void* Address() const = 0;

private:
    virtual KsReply KsProperty(std::span<std::byte> request, std::span<std::byte> data) = 0;
};

}  // namespace qxdsp
