/*
 * Checks how an IoFormat is rewritten in place, by the support queries that turn it into stereo
 * and by the functions that derive the speaker tables from a channel mask.
 */
#include <gmock/gmock.h>

#include "api/io_format.h"
#include "support/host.h"

namespace qxdsp::test {
namespace {

using testing::ElementsAre;

TEST(Formats, EverythingButTwoChannelsIsRewrittenToStereo) {
    Host host;
    const IoFormat surround{6, 0x60F, 441, 44100, {0, 1, 2, 3, 6, 7}, {1, 2, 3, 4, 0, 0, 10, 11}};
    const IoFormat stereo{2, 0x3, 441, 44100, {0, 1}, {1, 2}}, sides{2, 0x600, 0, 1, {}, {}};
    for (const auto& [query, rewritten] :
         {std::pair{&QXDSPAPI_IsInputFormatSupported, 1}, {&QXDSPAPI_IsOutputFormatSupported, 2}}) {
        IoFormat format = surround;
        EXPECT_EQ(query(host.Instance, &format), rewritten);
        EXPECT_EQ(Pack(format), Pack(stereo));
        // Two channels are accepted as they stand, even with an unusual mask and a rate of 1.
        format = sides;
        EXPECT_EQ(query(host.Instance, &format), 0);
        EXPECT_EQ(Pack(format), Pack(sides));
    }
}

TEST(Formats, AMaskMapsItsLowestEightSpeakers) {
    IoFormat format{};
    IoFormat_Set(format, 6, 0x60F, 0, 0);
    EXPECT_THAT(format.ChannelSlot, ElementsAre(0, 1, 2, 3, 6, 7, 0, 0));
    EXPECT_THAT(format.SpeakerNumber, ElementsAre(1, 2, 3, 4, 0, 0, 10, 11));

    IoFormat_SetChannelMask(format, 0xFFFFF900);
    // The eight lowest bits are 8 and 11 to 17. Bits 8, 11, 13 and 16 all map to slot 2, where the
    // last one stays, as number 16 + 1 = 17.
    EXPECT_THAT(format.ChannelSlot, ElementsAre(2, 2, 0, 2, 1, 4, 2, 5));
    EXPECT_THAT(format.SpeakerNumber, ElementsAre(13, 15, 17, 0, 16, 18, 0, 0));

    // This mask has 22 bits for six channels and is replaced; 0x30 below has two for two and is
    // kept.
    IoFormat_ApplyDefaultChannelMask(format);
    EXPECT_EQ(format.ChannelMask, 0x60Fu);
    IoFormat_Set(format, 2, 0x30, 0, 0);
    IoFormat_ApplyDefaultChannelMask(format);
    EXPECT_EQ(format.ChannelMask, 0x30u);
}

}  // namespace
}  // namespace qxdsp::test
