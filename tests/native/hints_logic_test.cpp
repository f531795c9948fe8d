// The STW hint: which types and bits set it.
#include <gtest/gtest.h>
#include "hints_logic.h"

TEST(StwHint, OnlyTheStwTypeWithAWBit)
{
    static const struct { GrHint_t type; FxU32 hints; FxBool expected; } cases[] = {
        {GR_HINT_STWHINT, 0x00, 0}, {GR_HINT_STWHINT, 0x02, 1}, {GR_HINT_STWHINT, 0x04, 0},
        {GR_HINT_STWHINT, 0x08, 1}, {GR_HINT_STWHINT, 0x10, 0}, {GR_HINT_STWHINT, 0x20, 1},
        {GR_HINT_STWHINT, 0x22, 1}, {GR_HINT_STWHINT, 0x2A, 1},
        // Every bit but the three.
        {GR_HINT_STWHINT, 0xFFFFFFD5, 0}, {GR_HINT_STWHINT, 0xFFFFFFFF, 1},
        // Any other type clears the hint, whatever the bits.
        {1, 0x02, 0}, {1, 0x2A, 0}, {-1, 0xFFFFFFFF, 0}, {0x7FFFFFFF, 0x08, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(stwHintFor(c.type, c.hints), c.expected) << "type " << c.type << " hints 0x" << std::hex << c.hints;
}
