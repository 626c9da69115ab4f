#include "fakes/fake_dsp_driver.h"

#include <gtest/gtest.h>

#include <cstring>

namespace qxdsp::fakes {
namespace {

constexpr const char* kAudioEngineSet = "{3A2F82DC-886F-4BAA-9EB4-082B9025C536}";
constexpr const char* kPpApiSet = "{BAE9CE37-AA99-4BC7-9BDF-4CBF3D23E1B9}";
constexpr const char* kAcpSet = "{8207FCBD-C81A-441B-96B5-4A0CF08665AD}";
constexpr const char* kRenderStream = "{C18E2F7E-933D-4965-B7D1-1EEF228D2AF3}";
constexpr const char* kCaptureStream = "{AA7DABF9-0DC6-4530-ABFD-B6DED13C2009}";
constexpr uint32_t kGet = 1;
constexpr uint32_t kSet = 2;

Bytes GuidBytes(const std::string& text) {
    constexpr size_t kDigitsOfByte[] = {7, 5, 3, 1, 12, 10, 17, 15, 20, 22, 25, 27, 29, 31, 33, 35};
    Bytes bytes;
    for (const size_t at : kDigitsOfByte) {
        bytes.push_back(static_cast<uint8_t>(std::stoi(text.substr(at, 2), nullptr, 16)));
    }
    return bytes;
}

// A field that lies beyond the bytes reads as 0; the length is judged elsewhere.
template <class T>
T FieldAt(std::span<const uint8_t> bytes, size_t offset) {
    T value = 0;
    if (offset + sizeof value <= bytes.size()) std::memcpy(&value, &bytes[offset], sizeof value);
    return value;
}

template <class Source>
void Put(std::span<uint8_t> bytes, size_t offset, const Source& source) {
    std::copy_n(source.begin(), std::min(source.size(), bytes.size() - offset), bytes.begin() + offset);
}

Bytes ListOf(const std::vector<PpModule>& modules) {
    const auto count = static_cast<uint32_t>(modules.size());
    Bytes list = WordBytes({8 + 148 * count, count});
    for (const PpModule& module : modules) {
        Bytes entry(148);
        Put(entry, 0, WordBytes({module.Type}));
        Put(entry, 4, GuidBytes(module.Id));
        Put(entry, 20, module.Name);
        Put(entry, 84, module.Version);
        list.insert(list.end(), entry.begin(), entry.end());
    }
    return list;
}

}  // namespace

Bytes WordBytes(const std::vector<uint32_t>& words) {
    Bytes bytes;
    for (const uint32_t word : words) {
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(word >> shift));
    }
    return bytes;
}

struct FakeDspDriver::Request {
    uint32_t Word(size_t offset) const { return FieldAt<uint32_t>(Record, offset); }
    uint8_t Byte(size_t offset) const { return FieldAt<uint8_t>(Record, offset); }
    uint32_t Property() const { return Word(16); }
    uint32_t Flags() const { return Word(20); }

    bool HasGuid(size_t offset, const std::string& text) const {
        const Bytes guid = GuidBytes(text);
        return offset + guid.size() <= Record.size() && std::equal(guid.begin(), guid.end(), &Record[offset]);
    }

    int32_t Answer(const Bytes& answer, uint32_t flags = kGet) {
        EXPECT_EQ(Flags(), flags);
        Put(Data, 0, answer);
        BytesReturned = static_cast<uint32_t>(answer.size());
        return 0;
    }

    std::span<const uint8_t> Record;
    std::span<uint8_t> Data;
    uint32_t& BytesReturned;
};

int32_t FakeDspDriver::KsProperty(std::span<const uint8_t> record, std::span<uint8_t> data,
                                  uint32_t& bytesReturned) {
    const std::lock_guard lock(Mutex);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(record.data()) % 8, 0u);
    Request request{record, data, bytesReturned};
    if (request.HasGuid(0, kAudioEngineSet)) return AudioEngine(request);
    if (request.HasGuid(0, kPpApiSet)) return PpApi(request);
    if (request.HasGuid(0, kAcpSet)) return Acp(request);
    ADD_FAILURE() << "unknown property set";
    return kNotFound;
}

std::vector<SentParameter> FakeDspDriver::TakeSent() { return WaitForSends(0); }

std::vector<SentParameter> FakeDspDriver::WaitForSends(size_t count) {
    std::unique_lock lock(Mutex);
    Arrival.wait_for(lock, std::chrono::seconds(30), [&] { return Sent.size() >= count; });
    return std::exchange(Sent, {});
}

// A failing call leaves rubbish in the buffer, which the library must not take for an answer.
bool FakeDspDriver::Accepts(Request& request, const char* call, size_t requestSize, size_t dataSize) {
    EXPECT_EQ(request.Record.size(), requestSize) << call;
    EXPECT_EQ(request.Data.size(), dataSize) << call;
    if (!Calls.Fails(call) && request.Data.size() == dataSize) return true;
    std::fill(request.Data.begin(), request.Data.end(), 1);
    return false;
}

int32_t FakeDspDriver::AudioEngine(Request& request) {
    if (!Accepts(request, "engine descriptor", 32, 12)) return CallLog::kFailure;
    EXPECT_EQ(request.Property(), 6u);
    EXPECT_EQ(request.Word(28), 0u);
    const auto node = OffloadPinOfNode.find(request.Word(24));
    if (node == OffloadPinOfNode.end()) return kNotFound;
    return request.Answer(WordBytes({/*host*/ 90, node->second, /*loopback*/ 91}), 0x10000001);
}

int32_t FakeDspDriver::PpApi(Request& request) {
    EXPECT_EQ(request.Word(28), 0u);
    const auto found = PpPins.find(request.Word(24));
    const PpPin* pin = found != PpPins.end() ? &found->second : nullptr;

    if (request.Property() == 0) {
        if (!Accepts(request, "PP version", 32, 5)) return CallLog::kFailure;
        return pin ? request.Answer({pin->InterfaceVersion, 9, 9, 9, 9}) : kNotFound;
    }
    if (request.Property() == 1) return PpModuleList(request, pin);
    return pin ? PpModuleRequest(request, *pin) : kNotFound;
}

int32_t FakeDspDriver::PpModuleList(Request& request, const PpPin* pin) {
    const bool asksSize = request.Data.data() == nullptr;
    if (!Accepts(request, asksSize ? "PP list size" : "PP list", 48, request.Data.size())) {
        return CallLog::kFailure;
    }
    EXPECT_TRUE(request.HasGuid(32, kRenderStream));
    if (!pin) return kNotFound;

    Bytes list = ListOf(pin->Modules);
    auto claimed = static_cast<uint32_t>(list.size());
    if (pin->Corrupt) pin->Corrupt(list, claimed);
    request.Answer(list);
    request.BytesReturned = claimed;
    return 0;
}

int32_t FakeDspDriver::PpModuleRequest(Request& request, const PpPin& pin) {
    EXPECT_TRUE(request.HasGuid(32, Capture ? kCaptureStream : kRenderStream));
    const bool listed = std::any_of(pin.Modules.begin(), pin.Modules.end(), [&](const PpModule& module) {
        return request.Word(48) == module.Type && request.HasGuid(52, module.Id);
    });
    if (!listed) return kNotFound;

    const bool isSet = request.Flags() == kSet;
    switch (request.Property()) {
    case 2:
        if (!Accepts(request, "PP flag", 69, 1)) return CallLog::kFailure;
        if (!isSet) return request.Answer({Flags[request.Byte(68)]});
        Flags[request.Byte(68)] = request.Data[0];
        return 0;
    case 3:
        if (!Accepts(request, isSet ? "send" : "read", 73, 64004)) return CallLog::kFailure;
        EXPECT_EQ(request.Byte(72), 0);
        return Transfer(request, request.Word(68));
    case 4:
        if (!Accepts(request, "PP open", 68, 8)) return CallLog::kFailure;
        return isSet && OpenHandles.insert(FieldAt<uint64_t>(request.Data, 0)).second ? 0 : kNotFound;
    case 5:
        if (!Accepts(request, "PP close", 68, 8)) return CallLog::kFailure;
        return isSet && OpenHandles.erase(FieldAt<uint64_t>(request.Data, 0)) ? 0 : kNotFound;
    case 6:
        if (!Accepts(request, "PP instantiated", 68, 1)) return CallLog::kFailure;
        return request.Answer({Instantiated ? uint8_t{0x80} : uint8_t{0}});
    default: ADD_FAILURE() << "unknown PP property"; return kNotFound;
    }
}

int32_t FakeDspDriver::Acp(Request& request) {
    EXPECT_EQ(request.Word(40), 2u);
    const bool loaded = std::any_of(AcpModules.begin(), AcpModules.end(),
                                    [&](const std::string& id) { return request.HasGuid(24, id); });
    if (request.Property() == 1) {
        if (!Accepts(request, "ACP status", 48, 8)) return CallLog::kFailure;
        EXPECT_EQ(request.Word(44), 0u);
        return loaded ? request.Answer(WordBytes({1, 0})) : kNotFound;
    }
    EXPECT_EQ(request.Property(), 0u);
    if (!Accepts(request, request.Flags() == kSet ? "send" : "read", 48, 4096)) return CallLog::kFailure;
    return loaded ? Transfer(request, request.Word(44)) : kNotFound;
}

// Both drivers' blocks are a size followed by the bytes, with zeros in all the rest.
int32_t FakeDspDriver::Transfer(Request& request, uint32_t id) {
    const auto size = FieldAt<uint32_t>(request.Data, 0);
    const auto area = request.Data.subspan(4);
    EXPECT_LE(size, area.size());
    const bool isSet = request.Flags() == kSet;
    const auto rest = area.begin() + (isSet ? std::min<size_t>(size, area.size()) : 0);
    EXPECT_EQ(std::count(rest, area.end(), 0), area.end() - rest);

    if (isSet) {
        Sent.push_back({id, Bytes(area.begin(), rest)});
        Arrival.notify_all();
        return 0;
    }
    EXPECT_GT(size, 0u);
    const auto answer = Answers.find(id);
    if (answer == Answers.end()) return kNotFound;
    Put(area, 0, answer->second);
    return request.Answer(WordBytes({static_cast<uint32_t>(answer->second.size())}));
}

}  // namespace qxdsp::fakes
