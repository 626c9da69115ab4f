// The DSP module inside the library, with as much of the DSP's framework around it as it needs.
#pragma once

#include "module/audio_module.h"

namespace qxdsp {

class SimulatedModule {
public:
    // Throws std::bad_alloc.
    SimulatedModule();
    ~SimulatedModule();
    SimulatedModule(const SimulatedModule&) = delete;
    SimulatedModule& operator=(const SimulatedModule&) = delete;

    uint32_t Send(uint32_t id, const void* data, uint32_t bytes);

    // Writes one word at the most.
    void Receive(uint32_t id, uint8_t* data, uint32_t bytes);

    uint32_t Process(const int32_t* in, int32_t* out, uint32_t frames);

private:
    intel_adsp::mvaudio::MVAudioModule& Module();

    intel_adsp::mvaudio::ModuleMemory Memory;
};

}  // namespace qxdsp
