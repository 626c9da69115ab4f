// The property set through which the AMD driver exposes the modules of its audio co-processor.
#pragma once

#include "transport/comm/driver_control.h"

namespace qxdsp {

inline constexpr platform::Guid kAcpPropertySet{
    0x8207FCBD, 0xC81A, 0x441B, {0x96, 0xB5, 0x4A, 0x0C, 0xF0, 0x86, 0x65, 0xAD}};

enum AcpProperty : uint32_t {
    AcpProperty_ParameterData = 0,  // AcpParamRequest, AcpParamDataBlock
    AcpProperty_Status = 1,         // AcpParamRequest with parameter 0, u64
};

struct AcpParamRequest {
    AcpParamRequest(AcpProperty property, KsFlags flags, const platform::Guid& moduleId, uint32_t paramId)
        : Header{kAcpPropertySet, property, flags}, ModuleId(moduleId), ParamId(paramId) {}

    KsPropertyHeader Header;
    platform::Guid ModuleId;
    uint32_t Constant = 2;
    uint32_t ParamId;
};
static_assert(sizeof(AcpParamRequest) == 48 && offsetof(AcpParamRequest, ModuleId) == 24 &&
              offsetof(AcpParamRequest, Constant) == 40 && offsetof(AcpParamRequest, ParamId) == 44);

// The most bytes that one request carries.
inline constexpr uint32_t kMaxAcpParamBytes = 4092;

struct AcpParamDataBlock {
    uint32_t Size;
    uint8_t Data[kMaxAcpParamBytes] = {};
};
static_assert(sizeof(AcpParamDataBlock) == 4096 && offsetof(AcpParamDataBlock, Data) == 4);

}  // namespace qxdsp
