// The engine's parameter side. No count or header that it is sent is trusted.
#include <cstring>

#include "module/engine.h"
#include "params/packed_record.h"

namespace qxdsp {
namespace {

constexpr uint32_t kWordBytes = sizeof(uint32_t);

// FetchAdd returns the count from before the addition. If 8 bytes and then 4 arrive, the first
// call sees 0 and stamps ClockStart, the second sees 8 and stamps ClockEnd.
void Count(TransferCounter& counter, uint32_t bytes) {
    (counter.Bytes.FetchAdd(bytes) == 0 ? counter.ClockStart : counter.ClockEnd) = DspModuleEngine::Clock();
}

}  // namespace

Setting<uint32_t>* DspModuleEngine::GetParamAddress(uint32_t paramId) const {
    DspModuleMemory& memory = Memory();
    if (paramId >= kParamCount || memory.AddressLow[paramId] == 0) return nullptr;
    const uintptr_t address = uintptr_t{memory.AddressHigh} << 32 | memory.AddressLow[paramId];
    // Goes through the offset so that the pointer derives from the image itself. With the image at
    // 0x500080000, AddressHigh is 5; a low word of 0x8086C gives offset 0x86C, or 2156, which is
    // IsEnabled.
    return WordsAt(reinterpret_cast<std::byte*>(&memory) + (address - reinterpret_cast<uintptr_t>(&memory)));
}

std::span<Setting<uint32_t>> DspModuleEngine::StorageOf(uint32_t paramId) const {
    Setting<uint32_t>* const words = GetParamAddress(paramId);
    // WordsOf indexes the map unchecked, so it is asked only after GetParamAddress has accepted
    // the id.
    return {words, words ? WordsOf(static_cast<ParamId>(paramId)) : 0};
}

void DspModuleEngine::WriteParamWord(uint32_t paramId, uint32_t index, uint32_t word) {
    if (const auto storage = StorageOf(paramId); index < storage.size()) storage[index] = word;
}

template <class T>
bool DspModuleEngine::WriteTransfer::Gather(ByteCursor& fragment, T& value) {
    static_assert(sizeof value <= sizeof Gathered);
    // A word cut 3 + 1 leaves GatheredCount at 3 and returns false; the next fragment supplies the
    // last byte. Until then the caller must keep asking for the same type.
    while (GatheredCount < sizeof value && fragment.Remaining() > 0)
        Gathered[GatheredCount++] = fragment.Read<uint8_t>();
    if (GatheredCount < sizeof value) return false;
    std::memcpy(&value, Gathered.data(), sizeof value);
    GatheredCount = 0;
    return true;
}

// False when the fragment ends inside the header, or the header ends the transfer.
bool DspModuleEngine::BeginRecord(ByteCursor& fragment) {
    PackedParamRecord header;
    if (!Write.Gather(fragment, header)) return false;
    Write.ParamId = header.Id;
    Write.RecordsLeft = header.RecordsRemaining;
    Write.WordCount = header.WordCount;
    Write.NeedsHeader = false;
    return Write.RecordsLeft > 0;
}

void DspModuleEngine::StoreWords(ByteCursor& fragment) {
    const uint32_t first = Write.WordIndex;
    // The index is tested before Gather, so that no byte of the next record is consumed.
    for (uint32_t word = 0; Write.WordIndex < Write.WordCount && Write.Gather(fragment, word);
         ++Write.WordIndex) {
        WriteParamWord(Write.ParamId, Write.WordIndex, word);
    }
    Count(Memory().ParamBytesReceived, (Write.WordIndex - first) * kWordBytes);
}

void DspModuleEngine::SetConfiguration(uint32_t configId, const uint8_t* data, uint32_t size,
                                       uint32_t fragmentSize, bool newTransfer) {
    if (newTransfer) {
        Write = {};
        Write.ParamId = configId;
        Write.WordCount = size / kWordBytes;
        Write.RecordsLeft = 1;
        Write.IsPacked = Write.NeedsHeader = configId >= ParamBufferIdBase;
    }
    if (!data) return;

    ByteCursor fragment(data, fragmentSize);
    while (Write.RecordsLeft > 0) {
        if (Write.NeedsHeader && !BeginRecord(fragment)) return;
        StoreWords(fragment);
        if (Write.WordIndex < Write.WordCount) return;

        // As long as there is data, another record follows; a single parameter starts over with it.
        const bool moreData = fragment.Remaining() > 0 && (Write.IsPacked || Write.WordCount > 0);
        // Two records in one fragment: the first header sets RecordsLeft to 2, data remains, and
        // the second header sets it to 1; then the data ends and it drops to 0. The WordCount test
        // above keeps a single parameter of no words from looping forever, as it would consume
        // nothing.
        if (!moreData) --Write.RecordsLeft;
        Write.NeedsHeader = Write.IsPacked;
        Write.WordIndex = 0;
    }
}

void DspModuleEngine::GetConfiguration(uint32_t paramId, uint8_t* data, uint32_t size, uint32_t fragmentSize,
                                       bool newTransfer) {
    if (newTransfer) Read = {paramId, 0, size / kWordBytes};

    const auto storage = StorageOf(Read.ParamId);
    uint32_t words = std::min(fragmentSize / kWordBytes, Read.WordCount - Read.WordIndex);
    // With storage, one word goes out per call, however large the fragment. Otherwise nothing is
    // written, and the index moves past all the words that would have fitted.
    if (data && words > 0 && Read.WordIndex < storage.size()) {
        ReplyCursor(data).Write(storage[Read.WordIndex].Load());
        words = 1;
    }
    Read.WordIndex += words;
    Count(Memory().ParamBytesSent, words * kWordBytes);
}

}  // namespace qxdsp
