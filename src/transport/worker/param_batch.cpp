#include "transport/worker/param_batch.h"

#include <algorithm>
#include <set>

#include "params/packed_record.h"

namespace qxdsp {

void ParamBatch::Build(const ParamAddressTable& table) {
    std::set<ParamKey> keys;
    for (ParamId id{}; id < kParamCount; id = id + 1) {
        if (table.Address[id] != 0) keys.insert(ParamKey::Of(id, table.SizeWords[id], table.Priority[id]));
    }
    for (const ParamKey& key : keys) Assign(key);
}

CParamBuffer* ParamBatch::Find(const ParamKey& key) const {
    const auto found = Assignment.find(key);
    return found == Assignment.end() ? nullptr : found->second;
}

void ParamBatch::Assign(const ParamKey& key) {
    const int32_t withHeader = key.WordCount + PackedParamRecord::kHeaderWords;
    CParamBuffer* buffer = Candidate(key);
    if (!buffer || buffer->UsedWords + withHeader > Capacity) {
        const auto index = static_cast<uint32_t>(AllBuffers.size());
        buffer = AllBuffers.emplace_back(std::make_unique<CParamBuffer>(index)).get();
    }

    if (withHeader <= Capacity) {
        buffer->UsedWords += withHeader;
        Register(key, *buffer);
    } else if (key.WordCount <= Capacity) {
        buffer->UsedWords = key.WordCount;
        // The size of a curve-fit row already includes the headers of its records.
        buffer->Headerless = !IsCurveFitFilter(key.ParamId);
        Register(key, *buffer);
    } else {
        Trace(Log, L"Parameter #%i of %i words does not fit into buffer #%i.\n", key.ParamId, key.WordCount,
              buffer->Index);
    }
    buffer->MaxKey = std::max(buffer->MaxKey, key.PriorityKey);
    buffer->MinKey = std::min(buffer->MinKey, key.PriorityKey);
}

// The last buffer that would not send the key after a parameter of lower priority.
CParamBuffer* ParamBatch::Candidate(const ParamKey& key) const {
    CParamBuffer* candidate = nullptr;
    for (const auto& buffer : AllBuffers) {
        if (buffer->MinKey > key.PriorityKey) break;
        candidate = buffer.get();
    }
    return candidate;
}

void ParamBatch::Register(const ParamKey& key, CParamBuffer& buffer) {
    if (!IsCurveFitFilter(key.ParamId)) {
        Assignment[key] = &buffer;
        return;
    }
    for (int32_t i = 0; i < kCurveFitFilters; ++i) {
        Assignment[{key.PriorityKey, kCurveFitFilterWords, key.ParamId + i}] = &buffer;
    }
}

}  // namespace qxdsp
