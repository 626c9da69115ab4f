// The buffer plan for modules from 1.1.20.1 on: each parameter always travels in the same buffer.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "params/board_data.h"

namespace qxdsp {

// A group of parameters that is sent as a whole.
struct CParamBuffer {
    explicit CParamBuffer(uint32_t index) : Index(index) {}

    ParamValues Members;  // those that have been queued so far, with their latest words
    uint32_t Index;
    int32_t MaxKey = INT32_MIN;  // the range of its parameters' priority keys
    int32_t MinKey = INT32_MAX;
    int32_t UsedWords = 0;
    bool Headerless = false;  // its only parameter fits only without a record header
};

class ParamBatch {
public:
    // `capacity` is the size of a buffer in words.
    ParamBatch(int32_t capacity, TraceRef log) : Capacity(capacity), Log(log) {}

    // Fills buffers with the available parameters in sending order, so buffer 0 holds the highest priorities.
    void Build(const ParamAddressTable& table);

    // Null unless the key has the word count and the priority that the parameter was planned with.
    CParamBuffer* Find(const ParamKey& key) const;

    const std::vector<std::unique_ptr<CParamBuffer>>& Buffers() const { return AllBuffers; }

private:
    void Assign(const ParamKey& key);
    CParamBuffer* Candidate(const ParamKey& key) const;
    void Register(const ParamKey& key, CParamBuffer& buffer);

    int32_t Capacity;
    TraceRef Log;
    std::vector<std::unique_ptr<CParamBuffer>> AllBuffers;  // by Index
    std::map<ParamKey, CParamBuffer*> Assignment;
};

}  // namespace qxdsp
