// The property set through which the Intel SST driver exposes the DSP's post-processing modules.
#pragma once

#include <memory>
#include <new>

#include "transport/comm/driver_control.h"

namespace qxdsp {

inline constexpr platform::Guid kPpApiPropertySet{
    0xBAE9CE37, 0xAA99, 0x4BC7, {0x9B, 0xDF, 0x4C, 0xBF, 0x3D, 0x23, 0xE1, 0xB9}};

enum PpApiProperty : uint32_t {
    PpApiProperty_Version = 0,        // PpVersionRequest, PpVersionAnswer
    PpApiProperty_ModuleList = 1,     // PpModuleListRequest, PpModuleList
    PpApiProperty_Flag = 2,           // PpFlagRequest, u8
    PpApiProperty_ParameterData = 3,  // PpParamRequest, PpParamDataBlock
    PpApiProperty_Open = 4,           // PpApiRequest, u64 handle
    PpApiProperty_Close = 5,          // PpApiRequest, u64 handle
    PpApiProperty_Instantiated = 6,   // PpApiRequest, u8
};

inline constexpr platform::Guid kPpRenderStreamGuid{
    0xC18E2F7E, 0x933D, 0x4965, {0xB7, 0xD1, 0x1E, 0xEF, 0x22, 0x8D, 0x2A, 0xF3}};
inline constexpr platform::Guid kPpCaptureStreamGuid{
    0xAA7DABF9, 0x0DC6, 0x4530, {0xAB, 0xFD, 0xB6, 0xDE, 0xD1, 0x3C, 0x20, 0x09}};

enum PpModuleType : uint32_t { PpModuleType_SFX = 0, PpModuleType_MFX = 1, PpModuleType_EFX = 2 };

// The start of every request of the set.
struct PpPinRequest {
    PpPinRequest(PpApiProperty property, KsFlags flags, uint32_t pinId)
        : Header{kPpApiPropertySet, property, flags}, PinId(pinId) {}

    KsPropertyHeader Header;
    uint32_t PinId;
    uint32_t Zero = 0;
};
static_assert(sizeof(PpPinRequest) == 32 && offsetof(PpPinRequest, PinId) == 24);

using PpVersionRequest = PpPinRequest;

struct PpVersionAnswer {
    static constexpr uint8_t kSupported = 1;

    uint8_t InterfaceVersion;
    uint8_t Unused[4];
};
static_assert(sizeof(PpVersionAnswer) == 5);

struct PpModuleListRequest {
    PpPinRequest Pin;
    platform::Guid StreamId = kPpRenderStreamGuid;  // on a capture endpoint too
};
static_assert(sizeof(PpModuleListRequest) == 48 && offsetof(PpModuleListRequest, StreamId) == 32);

// The head of the list; its entries follow.
struct PpModuleList {
    uint32_t Size;  // in bytes
    uint32_t Count;
};
static_assert(sizeof(PpModuleList) == 8);

struct PpModuleListEntry {
    uint32_t ModuleType;
    platform::Guid ModuleId;
    char Name[64];
    char Version[64];
};
static_assert(sizeof(PpModuleListEntry) == 148 && offsetof(PpModuleListEntry, ModuleId) == 4 &&
              offsetof(PpModuleListEntry, Name) == 20 && offsetof(PpModuleListEntry, Version) == 84);

// Addresses one module.
struct PpApiRequest {
    PpPinRequest Pin;
    platform::Guid StreamId;
    uint32_t ModuleType;
    platform::Guid ModuleId;
};
static_assert(sizeof(PpApiRequest) == 68 && offsetof(PpApiRequest, StreamId) == 32 &&
              offsetof(PpApiRequest, ModuleType) == 48 && offsetof(PpApiRequest, ModuleId) == 52);

#pragma pack(push, 1)
struct PpFlagRequest {
    PpApiRequest Module;
    uint8_t Selector;
};

struct PpParamRequest {
    PpApiRequest Module;
    uint32_t ParamId;
    uint8_t Selector;
};
#pragma pack(pop)
static_assert(sizeof(PpFlagRequest) == 69 && offsetof(PpFlagRequest, Selector) == 68);
static_assert(sizeof(PpParamRequest) == 73 && offsetof(PpParamRequest, ParamId) == 68 &&
              offsetof(PpParamRequest, Selector) == 72);

// The most bytes that one request carries.
inline constexpr uint32_t kMaxPpParamBytes = 64000;

// A read gives the bytes wanted in Size, and gets the bytes delivered back in it.
struct PpParamDataBlock {
    // Zero-filled, and on the heap because the stack is the host's. Null when memory runs out.
    static std::unique_ptr<PpParamDataBlock> Allocate(uint32_t size) {
        std::unique_ptr<PpParamDataBlock> block(new (std::nothrow) PpParamDataBlock());
        if (block) block->Size = size;
        return block;
    }

    uint32_t Size;
    uint8_t Data[kMaxPpParamBytes];
};
static_assert(sizeof(PpParamDataBlock) == 64004 && offsetof(PpParamDataBlock, Data) == 4);

}  // namespace qxdsp
