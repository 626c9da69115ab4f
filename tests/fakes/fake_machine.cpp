#include "fakes/fake_machine.h"

#include <utility>

#include "platform/machine.h"

namespace qxdsp {

using fakes::FakeMachine;

namespace {

const FakeMachine* Current = nullptr;
const FakeMachine kDefaultMachine;

}  // namespace

FakeMachine::FakeMachine() : Previous(std::exchange(Current, this)) {}
FakeMachine::~FakeMachine() { Current = Previous; }

namespace platform {

VendorText ProcessorVendor() {
    VendorText vendor{};
    Current->Vendor.copy(vendor.data(), vendor.size() - 1);
    return vendor;
}

Answer<ModuleHandle> FindNtdll() { return {&Current}; }

Answer<WindowsVersion> ReadWindowsVersion(ModuleHandle) { return {WindowsVersion{10, 0, 19045, 0, 0}}; }

Answer<uint32_t> ReadProductType(const WindowsVersion&) {
    return {Current->ProductType, Current->ProductType ? 0 : FakeMachine::kNoProductTypeError};
}

Answer<DeviceNode> LocateDevice(const wchar_t* deviceInstanceId) {
    if (Current->DeviceInstanceId.empty() || Current->DeviceInstanceId != deviceInstanceId) {
        return {std::nullopt, FakeMachine::kNoSuchDeviceError};
    }
    return {FakeMachine::kDeviceNode};
}

Answer<RegistryKey> OpenDeviceSoftwareKey(DeviceNode device, KeyAccess access) {
    if (device != FakeMachine::kDeviceNode) return {std::nullopt, FakeMachine::kNoSuchDeviceError};
    if (!(access == KeyAccess::Full ? Current->GrantsFullAccess : Current->GrantsReadAccess)) {
        return {std::nullopt, FakeMachine::kAccessDeniedError};
    }
    return {RegistryKey::LocalMachine().Open(Current->DeviceKeyPath.c_str())};
}

}  // namespace platform
}  // namespace qxdsp
