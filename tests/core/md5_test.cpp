/*
 * Checks md5_hex against known lowercase 32-character hex digests for short texts, for lengths
 * around the 64-byte block boundary, for one million bytes, for every byte value and for a
 * multibyte text. Each table is looped over with SCOPED_TRACE, so a failure reports which input
 * caused it.
 */
#include "core/md5.h"

#include <gtest/gtest.h>

#include <string>

namespace korvane {
namespace {

// Holds the input bytes and the expected hex digest.
struct Md5Case {
    std::string bytes;
    const char* expected;
};

TEST(Md5, MatchesTheReferenceTestSuite) {
    const Md5Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Md5Case& c : cases) {
        // Attaches the input to any failure that follows, because the loop body alone does not say
        // which case failed.
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(md5_hex(c.bytes), c.expected);
    }
}

// Lengths where the padding takes one or two extra blocks.
TEST(Md5, PadsCorrectlyAroundBlockBoundaries) {
    // A length of 55 is the largest that fits one block: 55 data bytes, one padding byte and an
    // 8-byte length make 64. At 56 the total would be 65, so a second block is needed; 119 and 120
    // sit on the same edge for two blocks.
    const struct {
        std::size_t length;
        const char* expected;
    } cases[] = {
        {55, "ef1772b6dff9a122358552954ad0df65"},  {56, "3b0c8ac703f828b04c6c197006d17218"},
        {57, "652b906d60af96844ebd21b674f35e93"},  {63, "b06521f39153d618550606be297466d5"},
        {64, "014842d480b571495a4a0363793f7367"},  {65, "c743a45e0d2e6a95cb859adae0248435"},
        {119, "8a7bd0732ed6a28ce75f6dabc90e1613"}, {120, "5f61c0ccad4cac44c75ff505e1f1e537"},
        {128, "e510683b3f5ffe4093d021808bc6ff70"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        EXPECT_EQ(md5_hex(std::string(c.length, 'a')), c.expected);
    }
}

TEST(Md5, HashesLongAndBinaryInput) {
    EXPECT_EQ(md5_hex(std::string(1000000, 'a')), "7707d6ae4e027c70eea2a935c2296f21");
    std::string all_bytes;
    for (int i = 0; i < 256; ++i) {
        // Values from 128 to 255 become negative where char is signed, yet the expected digest is
        // that of bytes 0 to 255, so md5_hex must read each char as an unsigned byte.
        all_bytes.push_back(static_cast<char>(i));
    }
    EXPECT_EQ(md5_hex(all_bytes), "e2c865db4162bed963bfaa9ef6ac18f0");
    // The text is hashed as the bytes its literal compiles to, so the expected digest depends on
    // the source's character encoding.
    EXPECT_EQ(md5_hex("每年每月每日8时30分#$#2 3 4 5 6 #$#开会#$##*#"), "b6b3bbdd85009603082fa6efecb9b942");
}

} // namespace
} // namespace korvane
