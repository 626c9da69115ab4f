// Stands in for platform/machine.h. Link `fake_machine`, and the library sees the machine described here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qxdsp::fakes {

// Describes the machine for as long as it lives. Without one, the defaults below hold.
struct FakeMachine {
    static constexpr const char* kIntel = "GenuineIntel";
    static constexpr const char* kAmd = "AuthenticAMD";
    static constexpr uint32_t kOrdinaryProduct = 0x30;
    static constexpr uint32_t kDeviceRegistryProduct = 189;

    static constexpr uint32_t kDeviceNode = 7;
    static constexpr uint32_t kNoProductTypeError = 87;
    static constexpr uint32_t kNoSuchDeviceError = 13;
    static constexpr uint32_t kAccessDeniedError = 51;

    FakeMachine();
    ~FakeMachine();
    FakeMachine(const FakeMachine&) = delete;
    FakeMachine& operator=(const FakeMachine&) = delete;

    std::string Vendor = kIntel;
    std::optional<uint32_t> ProductType = kOrdinaryProduct;  // of Windows 10.0.19045

    // The machine's one device. Its software key is played by a real key below the local machine's.
    std::wstring DeviceInstanceId;
    std::wstring DeviceKeyPath;
    bool GrantsFullAccess = true;
    bool GrantsReadAccess = true;

private:
    const FakeMachine* Previous;
};

}  // namespace qxdsp::fakes
