// The wire format of a parameter buffer: records one after the other, each a header and the parameter's
// words.
#pragma once

#include <cstdint>

namespace qxdsp {

// A transfer under an id below this carries the bare words of that parameter; from here on, records.
inline constexpr uint32_t ParamBufferIdBase = 4096;

struct PackedParamRecord {
    static constexpr int32_t kHeaderWords = 2;

    uint16_t Id;
    uint16_t RecordsRemaining;  // this one included, so the last record carries 1
    uint32_t WordCount;
};
static_assert(sizeof(PackedParamRecord) == PackedParamRecord::kHeaderWords * sizeof(uint32_t));

}  // namespace qxdsp
