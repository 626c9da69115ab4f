// Answers property requests as an Intel or AMD audio driver does, with a DSP module behind it.
// It knows the records only by their byte offsets, and fails the test when a request is malformed.
#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <set>
#include <span>

#include "fakes/call_log.h"

namespace qxdsp::fakes {

using Bytes = std::vector<uint8_t>;

// The words in little-endian order.
Bytes WordBytes(const std::vector<uint32_t>& words);

inline constexpr const char* kIntelModule = "{D46F9D72-81A4-47FD-B301-8E39D17C0981}";
inline constexpr const char* kAmdModule = "{2C7DB080-64DF-428C-9A56-9EBAB64FCAA2}";
inline constexpr const char* kOtherModule = "{0000000A-000B-000C-0D0E-0F0001020304}";

struct PpModule {
    std::string Id;
    uint32_t Type = 2;
    std::string Name = "Effects";
    std::string Version = "1.0";
};

struct PpPin {
    std::vector<PpModule> Modules;
    uint8_t InterfaceVersion = 1;

    // A faulty driver: it may change the list, and the number of bytes that it claims to have delivered.
    std::function<void(Bytes& list, uint32_t& bytesClaimed)> Corrupt = nullptr;
};

struct SentParameter {
    bool operator==(const SentParameter&) const = default;

    uint32_t Id;
    Bytes Data;
};

// Set the fields before the library calls. The requests may then come from any thread.
class FakeDspDriver {
public:
    static constexpr int32_t kNotFound = static_cast<int32_t>(0x80070490);

    explicit FakeDspDriver(CallLog& calls) : Calls(calls) {}

    int32_t KsProperty(std::span<const uint8_t> request, std::span<uint8_t> data, uint32_t& bytesReturned);

    // What has arrived since the last call. WaitForSends gives up after half a minute.
    std::vector<SentParameter> TakeSent();
    std::vector<SentParameter> WaitForSends(size_t count);

    std::map<uint32_t, uint32_t> OffloadPinOfNode;
    std::map<uint32_t, PpPin> PpPins;
    std::set<std::string> AcpModules;
    bool Capture = false;  // decides the stream that a request to a PP module must name

    std::map<uint32_t, Bytes> Answers;  // by parameter id; any other read fails
    bool Instantiated = true;
    std::map<uint8_t, uint8_t> Flags;  // by selector
    std::set<uint64_t> OpenHandles;

private:
    struct Request;

    bool Accepts(Request& request, const char* call, size_t requestSize, size_t dataSize);
    int32_t AudioEngine(Request& request);
    int32_t PpApi(Request& request);
    int32_t PpModuleList(Request& request, const PpPin* pin);
    int32_t PpModuleRequest(Request& request, const PpPin& pin);
    int32_t Acp(Request& request);
    int32_t Transfer(Request& request, uint32_t id);

    CallLog& Calls;
    std::mutex Mutex;
    std::condition_variable Arrival;
    std::vector<SentParameter> Sent;
};

}  // namespace qxdsp::fakes
