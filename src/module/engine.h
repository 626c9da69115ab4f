// The engine of the DSP module: runs the six effects on the memory image, and moves parameter words in and
// out.
//
// Process, SetConfiguration and GetConfiguration may each have a thread of their own. Nothing is locked, so a
// block may see a parameter of several words half written, as on the DSP.
#pragma once

#include <memory>
#include <span>

#include "module/module_memory.h"

namespace qxdsp {

class DspModuleEngine {
public:
    // A mask has one bit per effect, by component type.
    static constexpr uint32_t kAllEffects = 0x3F;

    // Builds a new image. Throws std::bad_alloc.
    void Init();

    // One block. The soft mute reads the input again at the end, so `out` must have planes of its own.
    void Process(const StereoBlock& in, const StereoBlock& out);

    // Takes one fragment of a transfer, which may be cut anywhere. An id below ParamBufferIdBase is one
    // parameter of `size` bytes; any other is a buffer of packed records. Words without storage are skipped.
    void SetConfiguration(uint32_t configId, const uint8_t* data, uint32_t size, uint32_t fragmentSize,
                          bool newTransfer);

    // Hands out the next word of a parameter of `size` bytes, if it has storage.
    void GetConfiguration(uint32_t paramId, uint8_t* data, uint32_t size, uint32_t fragmentSize,
                          bool newTransfer);

    // Null for a parameter that is not stored.
    Setting<uint32_t>* GetParamAddress(uint32_t paramId) const;
    void WriteParamWord(uint32_t paramId, uint32_t index, uint32_t word);

    void SetProcessingMode(uint32_t mode) { Memory().IsEnabled = mode == 0; }

    // The first clears the effects' histories now and must not overlap Process; the others leave it to that.
    void ResetEffects(uint32_t mask);
    void RequestReset(uint32_t mask);
    void RequestResetAll() { RequestReset(kAllEffects); }

    bool AnyEffectActive() const;
    DspModuleMemory& Memory() const { return Storage->Image; }

    // The low word of the clock that all timing words are taken from.
    static uint32_t Clock();

private:
    struct ModuleStorage {
        // Aligned so that it cannot straddle a multiple of 4 GB, and one AddressHigh serves all of it.
        static void* operator new(size_t size);
        static void operator delete(void* storage);

        DspModuleMemory Image;
        PerChannel<Plane> Scratch;
    };

    struct WriteTransfer {
        // Collects a value's bytes across fragments. True once it has them all.
        template <class T>
        bool Gather(ByteCursor& fragment, T& value);

        uint32_t ParamId;
        uint32_t WordCount;
        uint32_t WordIndex;
        uint16_t RecordsLeft;  // this one included; 0 once the transfer is over
        bool IsPacked;
        bool NeedsHeader;
        uint8_t GatheredCount;
        std::array<uint8_t, 8> Gathered;
    };

    struct ReadTransfer {
        uint32_t ParamId;
        uint32_t WordIndex;
        uint32_t WordCount;
    };

    void Setup();
    void ApplyEffectsOrBulkCut(const StereoBlock& block);
    void RunEffectChain(const StereoBlock& block, bool enabled);
    bool BeginRecord(ByteCursor& fragment);
    void StoreWords(ByteCursor& fragment);
    std::span<Setting<uint32_t>> StorageOf(uint32_t paramId) const;

    std::unique_ptr<ModuleStorage> Storage;
    WriteTransfer Write{};
    ReadTransfer Read{};
};

}  // namespace qxdsp
