/*
 * Checks how parameters are shared out among buffers of a given capacity, counted in words. Plan
 * fills an address table for the newest version and builds the batch from it, in that order, since
 * the batch is laid out from the finished table. The tests then look each parameter up again by
 * its key and add up what every buffer would hold.
 */
#include "transport/worker/param_batch.h"

#include <gmock/gmock.h>

namespace qxdsp {
namespace {

using testing::ElementsAre;

struct Plan {
    explicit Plan(int32_t capacity) : Batch(capacity, nullptr) {
        Table.Init(kNewestModuleVersion);
        Table.GenerateAddresses(nullptr, L"");
        Batch.Build(Table);
    }

    const CParamBuffer* BufferOf(ParamId id) const {
        return Batch.Find(ParamKey::Of(id, WordsOf(id), Table.PriorityOf(id)));
    }

    // Ids come out in ascending order, whatever their order within the buffer.
    std::vector<int32_t> IdsIn(uint32_t index) const {
        std::vector<int32_t> ids;
        for (ParamId id{}; id < kParamCount; id = id + 1) {
            if (BufferOf(id) && BufferOf(id)->Index == index) ids.push_back(id);
        }
        return ids;
    }

    ParamAddressTable Table;
    ParamBatch Batch;
};

TEST(ParamBatch, TheDefaultSizeTakesFourBuffers) {
    const Plan plan(4088 / 4);
    const auto& buffers = plan.Batch.Buffers();
    ASSERT_EQ(buffers.size(), 4u);
    EXPECT_EQ(plan.IdsIn(0).size(), 215u);
    EXPECT_EQ(buffers[0]->UsedWords, 1018);
    EXPECT_THAT(plan.IdsIn(2), ElementsAre(ParamId_SCalFirTapsL));
    // The 512 taps and two words of header, which leave no parameter beside them here.
    EXPECT_EQ(buffers[2]->UsedWords, 514);
    for (const auto& buffer : buffers) EXPECT_FALSE(buffer->Headerless);
}

TEST(ParamBatch, TheSmallSizeTakesSevenOfWhichTheFirTapsFillTwo) {
    // This gives 512 words, two too few for taps with a header, so each set of taps fills a buffer
    // without one.
    const Plan plan(2048 / 4);
    ASSERT_EQ(plan.Batch.Buffers().size(), 7u);
    std::vector<std::vector<int32_t>> headerless;
    for (const auto& buffer : plan.Batch.Buffers()) {
        if (buffer->Headerless) headerless.push_back(plan.IdsIn(buffer->Index));
    }
    EXPECT_THAT(headerless, ElementsAre(ElementsAre(17), ElementsAre(18)));
}

TEST(ParamBatch, AtAnySizeWhatFitsHasAPlaceAndNoBufferCanOverflow) {
    for (const int32_t capacity : {0, 1, 2, 3, 9, 10, 239, 240, 241, 242, 511, 512, 513, 514, 32768}) {
        const Plan plan(capacity);
        std::map<const CParamBuffer*, int32_t> fullSize;
        for (ParamId id{}; id < kParamCount; id = id + 1) {
            // The header is not counted, because a parameter that only just fits gets a headerless
            // buffer.
            const bool fits = static_cast<int32_t>(plan.Table.SizeWords[RowOf(id)]) <= capacity;
            const CParamBuffer* const buffer = plan.BufferOf(id);
            ASSERT_EQ(buffer != nullptr, fits && plan.Table.AddressOf(id) != 0) << capacity << ", " << id;
            if (!buffer) continue;
            if (buffer->Headerless) {
                // A headerless buffer has room for one parameter only. This must be checked before
                // the sum below, which adds the buffer to the map.
                ASSERT_FALSE(fullSize.contains(buffer)) << capacity << ", " << id;
            }
            fullSize[buffer] += WordsOf(id) + (buffer->Headerless ? 0 : 2);
            ASSERT_LE(fullSize[buffer], capacity) << id;
        }
    }
}

}  // namespace
}  // namespace qxdsp
