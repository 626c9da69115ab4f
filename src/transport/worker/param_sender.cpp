#include "transport/worker/param_sender.h"

#include <array>
#include <bit>
#include <new>

#include "params/packed_record.h"

namespace qxdsp {
namespace {

// The first few items for a trace line; 0 for those that are not there.
template <size_t Count, class T>
std::array<T, Count> Head(std::span<const T> items) {
    std::array<T, Count> head{};
    std::copy_n(items.begin(), std::min(Count, items.size()), head.begin());
    return head;
}

const wchar_t* Ellipsis(bool more) { return more ? L", ..." : L""; }

void TraceBareCall(TraceRef log, const wchar_t* verb, ParamId id, std::span<const uint32_t> words) {
    const auto bytes = Head<4>(std::as_bytes(words));
    Trace(log,
          L"%s AudioDsp->SetParameters(ParamId = %i, Values = [0x%02X, 0x%02X, 0x%02X, 0x%02X%s], ParamSize "
          L"= %i).\n",
          verb, id, bytes[0], bytes[1], bytes[2], bytes[3], Ellipsis(words.size_bytes() > bytes.size()),
          words.size_bytes());
}

}  // namespace

ParamSender::ParamSender(const HiFi2HardwareThreadProcParam& param)
    : Transport(param.Board.Transport.get()), Log(param.Trace), Capacity(param.Capacity()) {
    StagingArea.reserve(kStagingAreaBytes / sizeof(uint32_t));
}

void ParamSender::SendRecords(uint32_t id, const ParamValues& parameters) {
    Pack(parameters);
    if (!Transport) return;

    const std::span<const uint32_t> packed = StagingArea;
    const auto words = Head<3>(packed);
    Trace(Log,
          L"Calling AudioDsp->SetParameters(ParamId = %i, Values = [0x%08X, 0x%08X, 0x%08X%s], ParamSize = "
          L"%i).\n",
          id, words[0], words[1], words[2], Ellipsis(packed.size() > words.size()), packed.size_bytes());
    Transmit(id, packed);
}

void ParamSender::SendHeaderless(ParamId id, std::span<const uint32_t> words) {
    if (!Transport) return;
    if (words.size() > Capacity) {
        Trace(Log, L"Failed to fit parameter data of size %i into buffer of size %i.\n", words.size_bytes(),
              Capacity * sizeof(uint32_t));
        TraceBareCall(Log, L"Skipping", id, words);
        return;
    }
    TraceBareCall(Log, L"Calling", id, words);
    Transmit(id, words);
}

void ParamSender::Pack(const ParamValues& parameters) {
    StagingArea.clear();
    auto remaining = static_cast<uint16_t>(parameters.size());
    for (const auto& [key, words] : parameters) {
        const PackedParamRecord record{static_cast<uint16_t>(key.ParamId), remaining--,
                                       static_cast<uint32_t>(words->size())};
        const auto header = std::bit_cast<std::array<uint32_t, PackedParamRecord::kHeaderWords>>(record);
        StagingArea.insert(StagingArea.end(), header.begin(), header.end());
        StagingArea.insert(StagingArea.end(), words->begin(), words->end());
    }
}

void ParamSender::Transmit(uint32_t id, std::span<const uint32_t> words) {
    uint32_t result = 0;
    try {
        result = Transport->SetParameters(id, words.data(), static_cast<uint32_t>(words.size_bytes()));
    } catch (const std::bad_alloc&) {
        result = DspResult_OutOfMemory;
    }
    if (result != 0) Trace(Log, L"iSST SetModuleParameter failed with code 0x%X.\n", result);
}

}  // namespace qxdsp
