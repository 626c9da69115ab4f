// The fixture of the tests that hold each AVX2 kernel to its plain twin.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <vector>

#include "dsp/kernels.h"
#include "dsp/stereo_block.h"
#include "support/signals.h"

namespace qxdsp::test {

// Its planes are exactly as long as the block, so that AddressSanitizer sees any access beyond them.
class TwinTest : public testing::Test {
protected:
    void SetUp() override {
        if (!ProcessorHasAvx2()) GTEST_SKIP() << "This processor has no AVX2.";
    }

    int32_t Between(int32_t lowest, int32_t highest) {
        return static_cast<int32_t>(lowest +
                                    static_cast<int64_t>(Random() % (int64_t{highest} - lowest + 1)));
    }
    bool OneIn(int32_t n) { return Between(1, n) == 1; }
    int32_t OneOf(std::initializer_list<int32_t> choices) {
        return choices.begin()[Random() % choices.size()];
    }

    Q23Word ExtremeWord() {
        return OneOf({INT32_MIN, INT32_MIN + 0x100, -0x100, -1, 0, 0x100, kFullScaleWord, INT32_MAX});
    }

    // Of any size, with the low 8 bits in use.
    Q23Word AnyWord() {
        return OneIn(4) ? ExtremeWord() : static_cast<Q23Word>(Random()) >> OneOf({0, 0, 3, 8, 20});
    }
    int32_t AnyValue() { return ValueOf(AnyWord()); }

    int32_t AnyLength() { return OneOf({Between(0, 40), Between(0, kMaxBlockFrames), 480, kMaxBlockFrames}); }

    // Noise at some level, extremes, a constant, or bursts between silences.
    Samples AnySignal(int32_t n) {
        const int32_t kind = Between(0, 3);
        const int32_t level = OneOf({0, 3, 6, 12, 22});
        const Q23Word constant = AnyWord();
        Samples samples(n);
        for (int32_t i = 0; i < n; ++i) {
            const Q23Word noise = static_cast<Q23Word>(Random()) >> level;
            samples[i] = kind == 0      ? noise
                         : kind == 1    ? ExtremeWord()
                         : kind == 2    ? constant
                         : i % 100 < 10 ? noise
                                        : 0;
        }
        return samples;
    }

    std::vector<Samples> AnySignals(int32_t count, int32_t n) {
        std::vector<Samples> planes;
        while (std::ssize(planes) < count) planes.push_back(AnySignal(n));
        return planes;
    }

private:
    std::mt19937 Random;
};

}  // namespace qxdsp::test
