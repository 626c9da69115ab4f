// Packs parameters into records and hands them to the board's transport. A failed send is traced, no more.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "params/board_data.h"
#include "transport/worker/thread_param.h"

namespace qxdsp {

class ParamSender {
public:
    explicit ParamSender(const HiFi2HardwareThreadProcParam& param);

    // One record for each parameter, under the id of a buffer.
    void SendRecords(uint32_t id, const ParamValues& parameters);

    // The bare words of a parameter, under its own id, unless they exceed the capacity.
    void SendHeaderless(ParamId id, std::span<const uint32_t> words);

private:
    void Pack(const ParamValues& parameters);
    void Transmit(uint32_t id, std::span<const uint32_t> words);

    IAudioDspCommEx* Transport;  // without one, nothing is sent
    TraceRef Log;
    size_t Capacity;
    std::vector<uint32_t> StagingArea;
};

}  // namespace qxdsp
