/*
 * Checks that a payload is split into typed fields, and that Take() calls its handler only when
 * all the fields are there and valid. The reply cursor is tested against the reader by writing
 * numbers and reading them back.
 */
#include "util/byte_cursor.h"

#include <gmock/gmock.h>

#include <vector>

namespace qxdsp {
namespace {

TEST(ByteCursor, TakesUnalignedFieldsInOrder) {
    const uint8_t bytes[] = {7, 0x01, 0x02, 0x03, 0x04, 0x00, 0x00, 0x80, 0x3F, 0xFE, 0xFF, 0xAA};
    ByteCursor payload(bytes, sizeof bytes);
    std::tuple<bool, uint32_t, float, int16_t> got;
    payload.Take([&](bool a, uint32_t b, float c, int16_t d) { got = {a, b, c, d}; });
    // Any byte but zero should read as true, here 7. The fields take 1 + 4 + 4 + 2 = 11 bytes, and
    // the last byte stays unread.
    EXPECT_EQ(got, std::make_tuple(true, 0x04030201u, 1.0f, int16_t{-2}));
    EXPECT_EQ(payload.Consumed(), 11u);
}

TEST(ByteCursor, RefusesAShortPayloadWhole) {
    // The two fields need five bytes. Even where the first would fit, nothing is consumed, and a
    // negative size counts as too short.
    for (int size = -1; size < 5; ++size) {
        const std::vector<uint8_t> bytes(std::max(size, 0));
        ByteCursor payload(bytes.data(), size);
        payload.Take([&](uint8_t, float) { ADD_FAILURE() << "handled " << size << " bytes"; });
        EXPECT_EQ(payload.Consumed(), 0u);
    }
}

TEST(ByteCursor, RefusesAnIndexOutOfRange) {
    for (const int index : {-1, 0, 1, 2}) {
        // As a byte, -1 becomes 255, so it is refused as too large.
        const auto byte = static_cast<uint8_t>(index);
        ByteCursor payload(&byte, 1);
        bool handled = false;
        payload.Take([&](IndexField<2, int8_t>) { handled = true; });
        EXPECT_EQ(handled, index == 0 || index == 1) << index;
    }
}

TEST(ByteCursor, WritesAndReadsBothByteOrders) {
    uint8_t bytes[16] = {};
    ReplyCursor reply(bytes);
    ByteCursor_WriteF32(1.0f, reply);
    ByteCursor_WriteF32BE(1.0f, reply);
    ByteCursor_WriteF64BE(-2.0, reply);
    EXPECT_EQ(reply.Written(), 16u);
    EXPECT_THAT(bytes, testing::ElementsAre(0, 0, 0x80, 0x3F, 0x3F, 0x80, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0));

    ByteCursor payload(bytes, sizeof bytes);
    EXPECT_EQ(ByteCursor_ReadF32(payload), 1.0f);
    EXPECT_EQ(ByteCursor_ReadF32BE(payload), 1.0f);
    EXPECT_EQ(ByteCursor_ReadF64BE(payload), -2.0);
}

}  // namespace
}  // namespace qxdsp
