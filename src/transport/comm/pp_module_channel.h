// Speaks the PP API to one DSP module on one pin of the Intel SST driver's filter.
#pragma once

#include <ostream>
#include <string>

#include "transport/comm/dsp_location.h"
#include "transport/comm/pp_api_records.h"

namespace qxdsp {

// The driver's results are passed on unchanged. The channel takes no lock.
class PPModuleChannel {
public:
    static constexpr HResult kAlreadyOpen = static_cast<HResult>(0x800401FC);

    struct FlagAnswer {
        HResult Result;
        uint8_t Value;  // 0 after a failure
    };

    // Throws std::runtime_error when the device search does not find the module.
    PPModuleChannel(const DspQuery& query, std::ostream& log);
    ~PPModuleChannel();
    PPModuleChannel(const PPModuleChannel&) = delete;
    PPModuleChannel& operator=(const PPModuleChannel&) = delete;

    // More than kMaxPpParamBytes give DspResult_DataTooBig.
    HResult SetParameter(uint32_t id, const void* data, uint32_t bytes, uint8_t selector, std::ostream& log);
    HResult GetParameter(PpParamDataBlock& block, uint32_t id, uint8_t selector);

    // False also when the driver does not answer.
    bool IsInstantiated();

    // The channel remembers the handle that it opened, even past Close, and closes it when it is destroyed.
    HResult Open(uint64_t handle);
    HResult Close(uint64_t handle);

    FlagAnswer GetFlag(uint8_t selector);
    HResult SetFlag(uint8_t value, uint8_t selector);

private:
    PPModuleChannel(const platform::Guid& moduleId, DspLocation location);

    PpApiRequest Request(PpApiProperty property, KsFlags flags) const;

    std::unique_ptr<IDriverControl> KsControl;
    uint32_t PinId;
    platform::Guid ModuleId;
    uint32_t ModuleType;
    uint64_t OpenHandle = 0;
    platform::Guid StreamId;
    std::string ModuleIdText;
};

}  // namespace qxdsp
