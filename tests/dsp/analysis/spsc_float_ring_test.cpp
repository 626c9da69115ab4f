/*
 * Pushes counted numbers into small rings and checks which of them a read returns and how many fit
 * afterwards. A read gives the newest samples, oldest of them first, and makes room again. The
 * tests run on one thread, so they check the index arithmetic and not the sharing.
 */
#include "dsp/analysis/spsc_float_ring.h"

#include <gmock/gmock.h>

#include <vector>

namespace qxdsp {
namespace {

using testing::ElementsAre;

std::vector<float> Latest(SpscFloatRing& ring, size_t count) {
    std::vector<std::complex<float>> out(count);
    // PopLatest may write fewer samples than asked for, so the rest is cut off. The samples are in
    // the real parts.
    out.resize(ring.PopLatest(out));
    std::vector<float> samples;
    for (const auto& sample : out) samples.push_back(sample.real());
    return samples;
}

// Pushes `next` and the numbers after it until the ring is full, and returns how many it took.
int Fill(SpscFloatRing& ring, float next) {
    int taken = 0;
    for (; ring.Push(next); ++next) ++taken;
    return taken;
}

TEST(SpscFloatRing, DropsSamplesWhenFullAndResumesAfterARead) {
    SpscFloatRing ring(6);
    EXPECT_EQ(Fill(ring, 1), 4);
    EXPECT_THAT(Latest(ring, 2), ElementsAre(3, 4));
    // The read fetched two samples but freed the unread ones too. The ring now takes five, one
    // more than when it was new.
    EXPECT_EQ(Fill(ring, 5), 5);
    EXPECT_THAT(Latest(ring, 5), ElementsAre(5, 6, 7, 8, 9));
}

TEST(SpscFloatRing, GivesTheNewestSamplesWhetherReadOrNot) {
    SpscFloatRing ring(4);
    ring.Push(1);
    // Slots that were not yet written read as zero.
    EXPECT_THAT(Latest(ring, 3), ElementsAre(0, 0, 1));
    Fill(ring, 2);
    EXPECT_THAT(Latest(ring, 3), ElementsAre(2, 3, 4));
    EXPECT_THAT(Latest(ring, 2), ElementsAre(3, 4));
}

// Stepping back by the whole ring lands on the write index, where copying stops.
TEST(SpscFloatRing, CountsNoWholeRoundsOfTheRing) {
    SpscFloatRing ring(4);
    Fill(ring, 1);
    EXPECT_THAT(Latest(ring, 4), ElementsAre());
    // The count works modulo the capacity: 9 on four slots leaves 1, and 6 leaves 2.
    EXPECT_THAT(Latest(ring, 9), ElementsAre(2));
    EXPECT_THAT(Latest(ring, 6), ElementsAre(1, 2));
    EXPECT_EQ(Fill(ring, 3), 3);
}

TEST(SpscFloatRing, ClearingMakesNoRoom) {
    SpscFloatRing ring(4);
    Fill(ring, 1);
    ring.Clear();
    // Clearing sets the samples to zero but leaves the ring full. Only a read makes room.
    EXPECT_FALSE(ring.Push(1));
    EXPECT_THAT(Latest(ring, 2), ElementsAre(0, 0));
}

TEST(SpscFloatRing, TinyRingsAreAlwaysFull) {
    for (const uint32_t capacity : {0, 1}) {
        SpscFloatRing ring(capacity);
        EXPECT_FALSE(ring.Push(1));
        EXPECT_THAT(Latest(ring, 2), ElementsAre());
        EXPECT_FALSE(ring.Push(1));
    }
}

}  // namespace
}  // namespace qxdsp
