// The two records that the API, the effects and the parameterization thread share about the DSP.
#pragma once

#include <qxdsp/qxdsp.h>

#include <array>
#include <compare>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "params/address_table.h"
#include "params/audio_dsp_comm.h"
#include "platform/library.h"
#include "platform/sync.h"
#include "platform/thread.h"
#include "util/shared_word.h"

namespace qxdsp {

enum HiFi2Platform : uint32_t { HiFi2Platform_RTKUSB = 0, HiFi2Platform_iSST = 1 };

// Orders parameters as they are sent: higher priority first, then fewer words, then the smaller id.
struct ParamKey {
    static constexpr ParamKey Of(qxdsp::ParamId id, size_t wordCount, uint32_t priority) {
        return {static_cast<int32_t>(INT32_MAX - priority), static_cast<int32_t>(wordCount), id};
    }
    constexpr auto operator<=>(const ParamKey&) const = default;

    int32_t PriorityKey;
    int32_t WordCount;
    qxdsp::ParamId ParamId;
};

// Never changed once queued, so whoever holds a reference reads them without the lock.
using ParamWords = std::shared_ptr<const std::vector<uint32_t>>;
using ParamValues = std::map<ParamKey, ParamWords>;

struct RegisterEntry {
    static constexpr uint32_t kWidthOfWord = 2;

    uint32_t Value;
    uint32_t Width;
    uint32_t Priority;
};

struct HiFi2BoardContext {
    // Guards Pending, Registers, the address table and the changes of the last two events.
    platform::CriticalSection Lock;
    platform::Event ExitEvent;
    platform::Event SetParamEvent;    // set by every queued parameter
    platform::Event IdleEvent{true};  // set only while nothing is pending

    ParamValues Pending;                          // HiFi2Platform_iSST
    std::map<uint32_t, RegisterEntry> Registers;  // HiFi2Platform_RTKUSB, by DSP address

    // HostType_PresetManager; control side only.
    std::array<std::vector<uint32_t>, kParamCount> StoredValues;
    std::array<std::string, kParamCount> StoredNames;

    platform::Library UsbLibrary;
    int32_t (*_RTKUSB_IsReady)() = nullptr;
    void (*_RTKUSB_Free)() = nullptr;
    void (*_RTKUSB_ReadUInt32)(uint32_t address, uint32_t* value) = nullptr;
    void (*_RTKUSB_WriteUInt32)(uint32_t address, uint32_t value) = nullptr;

    Setting<uint32_t> ThreadId = 0;
    Setting<bool> Busy = false;  // the thread is draining
    platform::Thread Thread;
};

struct HiFi2HardwareThreadProcParam;

struct HiFi2BoardData {
    using GuidText = std::array<wchar_t, 256>;

    uint32_t HostType = 0;
    HiFi2Platform Platform = HiFi2Platform_RTKUSB;
    bool Hardware = false;
    bool Simulate = false;
    bool HardwareOnly = false;
    std::array<uint32_t, 2> VersionReadResult{};
    HiFi2HardwareThreadProcParam* ThreadParam = nullptr;  // owned by the thread
    GuidText OverrideISSTModuleGUID{};                    // tried first, when not empty
    GuidText OverrideACPModuleGUID{};
    std::unique_ptr<IAudioDspCommEx> Transport;
    ParamAddressTable* AddressTable = nullptr;
    bool Initialized = false;  // nothing is queued or read without it

    Setting<double> SendSeconds = 0.0;  // a quarter of the time of the thread's latest send step
    double SendRate = 0.0;
    double SmoothedSendRate = 0.0;
    uint32_t BytesQueued = 0;
    uint32_t BytesRead = 0;

    std::unique_ptr<HiFi2BoardContext> Context;
    TraceTargetPtr Trace;
};

}  // namespace qxdsp
